/* SPDX-License-Identifier: GPL-3.0-or-later */
#include "pic16f88.h"

#include "icsp.h"
#include "timing.h"

/* Commands of the 16F87/88 (DS39607), 6 bits sent LSB first. */
enum {
    CMD_LOAD_CONFIG = 0x00,      /* 000000, then a data frame */
    CMD_LOAD_PROGRAM = 0x02,     /* 000010, then a data frame */
    CMD_LOAD_DATA = 0x03,        /* 000011, then a data frame (8 bits used) */
    CMD_READ_PROGRAM = 0x04,     /* 000100, then a data frame from the chip */
    CMD_READ_DATA = 0x05,        /* 000101, then a data frame from the chip */
    CMD_INCREMENT = 0x06,        /* 000110 */
    CMD_BEGIN_ERASE_PROG = 0x08, /* 001000, internally timed (data EEPROM) */
    CMD_BULK_ERASE_PROG = 0x09,  /* 001001 (not used) */
    CMD_BULK_ERASE_DATA = 0x0B,  /* 001011 (not used) */
    CMD_END_PROGRAMMING = 0x17,  /* 010111 */
    CMD_BEGIN_PROG_ONLY = 0x18,  /* 011000, externally timed */
    CMD_CHIP_ERASE = 0x1F,       /* 011111 */
};

static uint16_t address;

/* The order of the rails that last reached a chip: VDD first until a chip
 * answers only to VPP first, then VPP first for the commands that follow
 * (the same chip needs it each time), until no chip answers either way. */
static enum icsp_entry entry_order = ICSP_VDD_FIRST;

void pic_enter(void) {
    icsp_power_on(entry_order);
    address = 0;
}

void pic_exit(void) {
    icsp_power_off();
    address = 0;
}

void pic_restart(void) {
    icsp_restart();
    address = 0;
}

uint16_t pic_address(void) {
    return address;
}

void pic_increment(void) {
    icsp_increment();
    ++address;
}

/* The data frame of Load Configuration is not written anywhere; 3FFF. */
void pic_enter_config(void) {
    icsp_command(CMD_LOAD_CONFIG);
    icsp_write_data(PIC_BLANK);
    address = PIC_CONFIG_BASE;
}

void pic_move_to(uint16_t target) {
    const bool to_config = target >= PIC_CONFIG_BASE;
    const bool in_config = address >= PIC_CONFIG_BASE;
    if (target < address || (in_config && !to_config))
        pic_restart();
    if (to_config && address < PIC_CONFIG_BASE)
        pic_enter_config();
    if (address < target) {
        icsp_increments((uint16_t)(target - address));
        address = target;
    }
}

uint16_t pic_read(void) {
    icsp_command(CMD_READ_PROGRAM);
    return icsp_read_data();
}

static void load(uint16_t word) {
    icsp_command(CMD_LOAD_PROGRAM);
    icsp_write_data(word);
}

/* The externally timed cycle: it runs from "Begin Programming Only" until
 * "End Programming", which must not come before TPROG. */
static void programming_cycle(void) {
    icsp_command(CMD_BEGIN_PROG_ONLY);
    icsp_wait_us(T_PROG_US);
    icsp_command(CMD_END_PROGRAMMING);
    icsp_wait_us(T_DIS_US);
}

/* The four latches are picked by the low two bits of the address at each
 * load; the cycle, begun at the row's last word, writes all four. */
void pic_program_row(const uint16_t words[PIC_ROW_WORDS]) {
    for (uint8_t i = 0; i < PIC_ROW_WORDS; ++i) {
        if (i != 0)
            pic_increment();
        load(words[i]);
    }
    programming_cycle();
    pic_increment();
}

void pic_program_word(uint16_t word) {
    load(word);
    programming_cycle();
}

/* The data EEPROM is addressed by the low 8 bits of the same counter: the
 * byte is reached going forward (at most 255 increments), from program
 * memory or past it; from the configuration area, after a restart. */
void pic_move_to_data(uint8_t byte) {
    if (address >= PIC_CONFIG_BASE)
        pic_restart();
    const uint8_t ahead = (uint8_t)(byte - (uint8_t)address);
    if (ahead != 0) {
        icsp_increments(ahead);
        address = (uint16_t)(address + ahead);
    }
}

uint8_t pic_read_data(void) {
    icsp_command(CMD_READ_DATA);
    return (uint8_t)icsp_read_data();
}

/* Internally timed: the chip erases the byte and writes it; no command may
 * come before its time is up. */
void pic_program_data(uint8_t byte) {
    icsp_command(CMD_LOAD_DATA);
    icsp_write_data(byte);
    icsp_command(CMD_BEGIN_ERASE_PROG);
    icsp_wait_us(T_PROG_DATA_US);
}

static uint16_t read_device_id_here(void) {
    pic_move_to(PIC_DEVICE_ID);
    return pic_read();
}

/* A chip whose own program runs from its internal oscillator with MCLR as
 * an input (MCLRE off) may start it in the microseconds between VDD and
 * VPP and keep programming mode out: it reads as no chip. It is powered
 * off and entered once more with VPP first, where it never runs. */
uint16_t pic_read_device_id(void) {
    uint16_t id = read_device_id_here();
#if !VALDRIX_LOW_VOLTAGE
    const bool no_chip = id == 0 || id == PIC_BLANK;
    if (no_chip) {
        const enum icsp_entry other =
            entry_order == ICSP_VDD_FIRST ? ICSP_VPP_FIRST : ICSP_VDD_FIRST;
        icsp_power_off();
        icsp_power_on(other);
        address = 0;
        id = read_device_id_here();
        const bool answered = id != 0 && id != PIC_BLANK;
        entry_order = answered ? other : ICSP_VDD_FIRST;
    }
#endif
    return id;
}

/* Load Configuration right before Chip Erase, whatever the address was:
 * the erase is issued in the configuration area, where it takes the code
 * protection and the configuration words too. */
void pic_chip_erase(void) {
#if CHIP_ERASE_IN_CONFIG_AREA
    pic_enter_config();
#else
    pic_restart();
#endif
    icsp_command(CMD_CHIP_ERASE);
    icsp_wait_us(T_ERASE_US);
}

bool pic_is_16f87_or_16f88(uint16_t device_id) {
    const uint16_t device = device_id & PIC_DEVICE_ID_DEVICE_BITS;
    return device == PIC_DEVICE_ID_16F87 || device == PIC_DEVICE_ID_16F88;
}
