/* SPDX-License-Identifier: GPL-3.0-or-later */
#include "icsp.h"

#include "pins.h"
#include "timing.h"

#include <avr/io.h>
#include <stddef.h>

/* Half a clock period in CPU cycles: 4 cycles, 250 ns at 16 MHz (the PIC's
 * clock high and low times, data set-up and hold times are 100 ns
 * minimum). The loop's own instructions make each half longer still. */
#define HALF_CLOCK_CYCLES 4

static void (*idle_handler)(void);

void icsp_set_idle_handler(void (*handler)(void)) {
    idle_handler = handler;
}

void icsp_serve(void) {
    if (idle_handler != NULL)
        idle_handler();
}

/* Timer 1 counts freely at F_CPU / 8: two ticks a microsecond. */
void icsp_init(void) {
    ICSP_PORT &= (uint8_t) ~(ICSP_CLK | ICSP_DAT | ICSP_VPP | ICSP_VDD | ICSP_PGM | BUSY_LED);
    ICSP_DDR |= ICSP_CLK | ICSP_DAT | ICSP_VPP | ICSP_VDD | ICSP_PGM | BUSY_LED;
    TCCR1A = 0;
    TCCR1B = _BV(CS11);
}

static uint16_t timer_start;

void icsp_start_timer(void) {
    timer_start = TCNT1;
}

uint16_t icsp_ticks(void) {
    return TCNT1;
}

uint16_t icsp_elapsed_us(void) {
    return (uint16_t)(TCNT1 - timer_start) / 2u;
}

/* In pieces of at most 30 ms, each timed from its own start, so that the
 * 16-bit timer never wraps within one. */
void icsp_wait_us(uint32_t us) {
    while (us > 0) {
        const uint16_t piece = us > 30000u ? 30000u : (uint16_t)us;
        const uint16_t start = TCNT1;
        const uint16_t ticks = (uint16_t)(2u * piece + 1u);
        while ((uint16_t)(TCNT1 - start) < ticks)
            icsp_serve();
        us -= piece;
    }
}

static void lines_low(void) {
    ICSP_PORT &= (uint8_t) ~(ICSP_CLK | ICSP_DAT);
    ICSP_DDR |= ICSP_CLK | ICSP_DAT;
}

#if VALDRIX_LOW_VOLTAGE
/* Low voltage: VDD, then PGM high, then MCLR raised to VDD (the VPP line
 * drives MCLR at logic level in this build). Works only while the chip's
 * LVP bit is set. */
static void raise_mclr(void) {
    ICSP_PORT |= ICSP_PGM;
    icsp_wait_us(T_PGM_SETUP_US);
    ICSP_PORT |= ICSP_VPP;
}
/* MCLR and PGM fall together: a chip in low-voltage programming mode
 * leaves it only when PGM falls (MCLR pulsed alone, PGM still high, it
 * keeps its address). */
static void drop_mclr(void) {
    ICSP_PORT &= (uint8_t) ~(ICSP_VPP | ICSP_PGM);
}
#else
/* High voltage: PGM stays low, MCLR goes from 0 V to VPP (about 13 V). */
static void raise_mclr(void) {
    ICSP_PORT |= ICSP_VPP;
}
static void drop_mclr(void) {
    ICSP_PORT &= (uint8_t)~ICSP_VPP;
}
#endif

void icsp_power_on(enum icsp_entry order) {
    lines_low();
    ICSP_PORT &= (uint8_t) ~(ICSP_VPP | ICSP_PGM);
#if !VALDRIX_LOW_VOLTAGE
    if (order == ICSP_VPP_FIRST) {
        /* MCLR at VIHH before the chip has any supply: it comes up in
         * programming mode and never runs its own program. */
        ICSP_PORT |= ICSP_VPP;
        icsp_wait_us(T_VDD_SETTLE_US);
        ICSP_PORT |= ICSP_VDD;
        icsp_wait_us(T_ENTRY_HOLD_US);
        return;
    }
#else
    (void)order; /* MCLR must never be above VDD at logic level */
#endif
    ICSP_PORT |= ICSP_VDD;
    icsp_wait_us(T_VDD_SETTLE_US);
    raise_mclr();
    icsp_wait_us(T_ENTRY_HOLD_US);
}

void icsp_power_off(void) {
    lines_low();
    drop_mclr();
    icsp_wait_us(T_VPP_FALL_US);
    ICSP_PORT &= (uint8_t)~ICSP_VDD;
    icsp_wait_us(T_POWER_OFF_US);
}

void icsp_restart(void) {
    lines_low();
    drop_mclr();
    icsp_wait_us(T_MCLR_LOW_US);
    raise_mclr();
    icsp_wait_us(T_ENTRY_HOLD_US);
}

/* Each bit is put on the data line while the clock is low and taken by the
 * PIC on the falling edge. */
static void send_bits(uint16_t bits, uint8_t count) {
    do {
        if (bits & 1u)
            ICSP_PORT |= ICSP_DAT;
        else
            ICSP_PORT &= (uint8_t)~ICSP_DAT;
        ICSP_PORT |= ICSP_CLK;
        __builtin_avr_delay_cycles(HALF_CLOCK_CYCLES);
        ICSP_PORT &= (uint8_t)~ICSP_CLK;
        __builtin_avr_delay_cycles(HALF_CLOCK_CYCLES);
        bits >>= 1;
    } while (--count != 0);
    ICSP_PORT &= (uint8_t)~ICSP_DAT;
}

/* TDLY2: a pause between a command and its data, and between one command
 * (or frame) and the next. */
static void command_gap(void) {
    __builtin_avr_delay_cycles(T_DLY2_CYCLES);
}

/* The line is served after every command: the gap is there anyway, and
 * an acknowledgement then waits at most one data frame. */
void icsp_command(uint8_t command) {
    send_bits(command, 6);
    command_gap();
    icsp_serve();
}

/* One bit of a command known when compiling: the data line is set to a
 * constant, so each bit is a handful of single-cycle port instructions. */
#define CONSTANT_BIT(bit)                                                                          \
    do {                                                                                           \
        if (bit)                                                                                   \
            ICSP_PORT |= ICSP_DAT;                                                                 \
        else                                                                                       \
            ICSP_PORT &= (uint8_t)~ICSP_DAT;                                                       \
        ICSP_PORT |= ICSP_CLK;                                                                     \
        __builtin_avr_delay_cycles(HALF_CLOCK_CYCLES);                                             \
        ICSP_PORT &= (uint8_t)~ICSP_CLK;                                                           \
        __builtin_avr_delay_cycles(HALF_CLOCK_CYCLES);                                             \
    } while (0)

/* Increment Address is 000110, sent 0, 1, 1, 0, 0, 0. The line is served
 * every 16 increments (about 100 us). */
void icsp_increments(uint16_t count) {
    while (count != 0) {
        CONSTANT_BIT(0);
        CONSTANT_BIT(1);
        CONSTANT_BIT(1);
        CONSTANT_BIT(0);
        CONSTANT_BIT(0);
        CONSTANT_BIT(0);
        command_gap();
        if ((--count & 0x0Fu) == 0)
            icsp_serve();
    }
}

void icsp_write_data(uint16_t word) {
    send_bits((uint16_t)((word & 0x3FFFu) << 1), 16);
    command_gap();
}

/* The PIC drives the data line from the rising edge of the second clock
 * (after the start bit) and lets it go at the rising edge of the sixteenth;
 * each bit is valid shortly after a rising edge (TDLY3, 80 ns) and is read
 * just before the falling one. */
uint16_t icsp_read_data(void) {
    ICSP_DDR &= (uint8_t)~ICSP_DAT;
    ICSP_PORT &= (uint8_t)~ICSP_DAT; /* no pull-up */
    uint16_t frame = 0;
    for (uint8_t i = 0; i < 16; ++i) {
        ICSP_PORT |= ICSP_CLK;
        __builtin_avr_delay_cycles(HALF_CLOCK_CYCLES);
        frame >>= 1;
        if (ICSP_PIN & ICSP_DAT)
            frame |= 0x8000u;
        ICSP_PORT &= (uint8_t)~ICSP_CLK;
        __builtin_avr_delay_cycles(HALF_CLOCK_CYCLES);
    }
    ICSP_DDR |= ICSP_DAT;
    command_gap();
    return (uint16_t)((frame >> 1) & 0x3FFFu);
}
