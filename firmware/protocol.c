/* SPDX-License-Identifier: GPL-3.0-or-later */
#include "protocol.h"

#include "icsp.h"
#include "pic16f88.h"
#include "pins.h"
#include "uart.h"

#include <stdbool.h>
#include <stdint.h>

#define FRAME_WORDS 8u
#define FRAME_BYTES 18u       /* after the letter: address (2), 8 words (16) */
#define CONFIG_AREA_WORDS 16u /* 2000-200F, the two blocks of "B" */

/* Program-memory frames on their way: received (and acknowledged), then
 * programmed, then read back. A frame's slot is free again once it was
 * read back. */
#define SLOTS 16u

/* How long the bytes of a frame handled on its own (configuration area)
 * may keep us waiting: the front end gives up on its answer after 1 s. */
#define FRAME_BYTE_WAIT_US 1000000UL

struct frame {
    uint16_t address;
    uint16_t words[FRAME_WORDS];
};

enum area { AREA_PROGRAM, AREA_CONFIG };

/* From "S" to "F": the chip is in programming mode. */
static struct {
    bool open;
    enum area area;
    bool failed;     /* a frame since "S" was not written or not read back */
    bool unreported; /* ... and no answer has refused anything for it yet */
} session;

static struct frame slots[SLOTS];
static uint8_t received, programmed, verified; /* counts; slot = count % SLOTS */

/* The "W" frame coming in while the chip is busy. */
static bool frame_open;
static uint8_t frame_fill;
static uint8_t frame_bytes[FRAME_BYTES];

static void busy(bool on) {
    if (on)
        ICSP_PORT |= BUSY_LED;
    else
        ICSP_PORT &= (uint8_t)~BUSY_LED;
}

/* Blocks of "R" and "B" carry each word low byte first. */
static void put_word(uint16_t word) {
    uart_put((uint8_t)(word & 0xFFu));
    uart_put((uint8_t)(word >> 8));
}

/* Address high byte first, then each word high byte first, kept to the
 * chip's 14 bits. */
static void decode_frame(const uint8_t bytes[FRAME_BYTES], struct frame* frame) {
    frame->address = (uint16_t)((uint16_t)bytes[0] << 8 | bytes[1]);
    for (uint8_t j = 0; j < FRAME_WORDS; ++j) {
        const uint16_t word = (uint16_t)((uint16_t)bytes[2 + 2 * j] << 8 | bytes[3 + 2 * j]);
        frame->words[j] = word & 0x3FFFu;
    }
}

static bool blank_row(const uint16_t* words) {
    for (uint8_t i = 0; i < PIC_ROW_WORDS; ++i)
        if (words[i] != PIC_BLANK)
            return false;
    return true;
}

/* ---------------------------------------------------------------------
 * Program memory: frames acknowledged as they come, programmed and read
 * back behind them. */

static bool in_program_area(void) {
    return session.open && session.area == AREA_PROGRAM;
}

/* A frame is acknowledged as soon as its address is in, so that the front
 * end has the next frame on its way before this one has finished coming:
 * the line never waits for an answer, and the frame is programmed while
 * the next one comes in. What the read-back finds comes later: the first
 * answer after it refuses, and "F" does. An address that is not a block of
 * program memory is refused at once, and its frame dropped. */
static bool frame_wanted;

static void acknowledge(uint16_t address) {
    frame_wanted = address % FRAME_WORDS == 0 && address < PIC_PROGRAM_WORDS;
    if (!frame_wanted) {
        session.failed = true;
        uart_put(REFUSED);
    } else if (session.unreported) {
        session.unreported = false;
        uart_put(REFUSED);
    } else {
        uart_put('W');
    }
}

static void frame_complete(void) {
    if (!frame_wanted)
        return;
    decode_frame(frame_bytes, &slots[received % SLOTS]);
    ++received;
}

/* The idle handler: takes the bytes of "W" frames while the chip works,
 * as long as a slot is free for the frame. Any other byte waits for the
 * main loop. */
static void serve_line(void) {
    if (!in_program_area())
        return;
    while (uart_available() != 0) {
        if (!frame_open) {
            if (uart_peek() != 'W' || (uint8_t)(received - verified) >= SLOTS)
                return;
            (void)uart_get();
            frame_open = true;
            frame_fill = 0;
            continue;
        }
        frame_bytes[frame_fill++] = uart_get();
        if (frame_fill == 2)
            acknowledge((uint16_t)((uint16_t)frame_bytes[0] << 8 | frame_bytes[1]));
        if (frame_fill == FRAME_BYTES) {
            frame_open = false;
            frame_complete();
        }
    }
}

/* Rows of blank words are left as the chip erase left them; the read-back
 * checks them all the same. */
static void program_next_frame(void) {
    const struct frame* frame = &slots[programmed % SLOTS];
    for (uint8_t row = 0; row < FRAME_WORDS; row += PIC_ROW_WORDS) {
        const uint16_t* words = &frame->words[row];
        if (blank_row(words))
            continue;
        pic_move_to((uint16_t)(frame->address + row));
        pic_program_row(words);
    }
    ++programmed;
}

/* The address only moves forward: reading back what was programmed means
 * starting from 0000 again and walking up to it. Done for every frame
 * programmed so far at once, so that the walk is paid once for them all;
 * it ends where programming goes on. */
static void read_back_programmed(void) {
    const uint8_t end = programmed;
    while (verified != end) {
        const struct frame* frame = &slots[verified % SLOTS];
        pic_move_to(frame->address);
        bool same = true;
        for (uint8_t j = 0; j < FRAME_WORDS; ++j) {
            if (pic_read() != frame->words[j])
                same = false;
            pic_increment();
        }
        if (!same) {
            session.failed = true;
            session.unreported = true;
        }
        ++verified;
    }
}

/* Programs what came, reads it back whenever nothing waits to be
 * programmed. */
static bool program_area_work(void) {
    if (!in_program_area())
        return false;
    if (programmed != received) {
        program_next_frame();
        return true;
    }
    if (verified != programmed) {
        read_back_programmed();
        return true;
    }
    return false;
}

static void flush_program_area(void) {
    while (program_area_work()) {
    }
}

/* ---------------------------------------------------------------------
 * Sessions and commands */

static void close_session(void) {
    if (session.open)
        pic_exit();
    session.open = false;
    frame_open = false;
    received = programmed = verified = 0;
    busy(false);
}

/* "E": no chip, or a chip not powered or not wired, reads 0000 or 3FFF as
 * its device ID; it is not erased and the answer refuses. */
static void erase(void) {
    close_session();
    busy(true);
    pic_enter();
    const uint16_t id = pic_read_device_id();
    const bool chip = id != 0 && id != PIC_BLANK;
    if (chip)
        pic_chip_erase();
    pic_exit();
    busy(false);
    uart_put(chip ? 'E' : REFUSED);
}

static void start(void) {
    close_session();
    busy(true);
    pic_enter();
    session.open = true;
    session.area = AREA_PROGRAM;
    session.failed = false;
    session.unreported = false;
    uart_put('S');
}

/* "C" after "S": what is left of program memory is programmed and read
 * back first. Outside a session (a read-back) there is nothing to do. */
static void config_area(void) {
    if (!session.open) {
        uart_put('C');
        return;
    }
    if (session.area == AREA_PROGRAM) {
        flush_program_area();
        pic_move_to(PIC_CONFIG_BASE);
        session.area = AREA_CONFIG;
    }
    const bool refuse = session.unreported;
    session.unreported = false;
    uart_put(refuse ? REFUSED : 'C');
}

/* The IDs 2000-2003 as one row, then CONFIG1 at 2007; 2004-2006 (reserved,
 * device ID) are never written. The IDs are read back from 2000 again
 * (a restart), which is safe before CONFIG1 is written: erased, it keeps
 * MCLR as the reset pin. CONFIG1 is read back where it was written. */
static bool write_ids_and_config1(const uint16_t words[FRAME_WORDS]) {
    if (pic_address() != PIC_CONFIG_BASE)
        return false;
    if (!blank_row(words)) {
        pic_program_row(words);
        pic_move_to(PIC_CONFIG_BASE);
    }
    bool same = true;
    for (uint8_t i = 0; i < PIC_ROW_WORDS; ++i) {
        if (pic_read() != words[i])
            same = false;
        pic_increment();
    }
    const uint16_t config1 = words[PIC_CONFIG1 - PIC_CONFIG_BASE];
    pic_move_to(PIC_CONFIG1);
    if (config1 != PIC_BLANK)
        pic_program_word(config1);
    return same && pic_read() == config1;
}

/* CONFIG2 keeps two bits (FCMEN, IESO); the others read as 1. */
#define CONFIG2_BITS 0x0003u

static bool write_config2(uint16_t config2) {
    if (pic_address() > PIC_CONFIG2)
        return false;
    pic_move_to(PIC_CONFIG2);
    if ((config2 & CONFIG2_BITS) != CONFIG2_BITS)
        pic_program_word(config2);
    return ((pic_read() ^ config2) & CONFIG2_BITS) == 0;
}

static bool write_config_frame(const struct frame* frame) {
    switch (frame->address) {
    case PIC_CONFIG_BASE:
        return write_ids_and_config1(frame->words);
    case PIC_CONFIG2:
        return write_config2(frame->words[0]);
    default:
        return false;
    }
}

static bool wait_for_byte(void) {
    for (uint32_t waited = 0; waited < FRAME_BYTE_WAIT_US; waited += 30000u) {
        icsp_start_timer();
        while (icsp_elapsed_us() < 30000u)
            if (uart_available() != 0)
                return true;
    }
    return false;
}

/* A "W" outside program memory: the configuration area, written and read
 * back before the answer, or no session at all (refused). A frame cut
 * short is not answered. */
static void write_alone(void) {
    for (uint8_t i = 0; i < FRAME_BYTES; ++i) {
        if (!wait_for_byte())
            return;
        frame_bytes[i] = uart_get();
    }
    struct frame frame;
    decode_frame(frame_bytes, &frame);
    const bool written = session.open && session.area == AREA_CONFIG && write_config_frame(&frame);
    if (!written)
        session.failed = true;
    uart_put(written ? 'W' : REFUSED);
}

static void finish(void) {
    if (!session.open) {
        uart_put(REFUSED);
        return;
    }
    flush_program_area();
    const bool all_written = !session.failed && !session.unreported;
    close_session();
    uart_put(all_written ? 'F' : REFUSED);
}

/* "R": the 4096 words of program memory, low byte first, as fast as the
 * line takes them (0000 throughout on a code-protected chip). */
static void read_program_memory(void) {
    close_session();
    busy(true);
    pic_enter();
    for (uint16_t address = 0; address < PIC_PROGRAM_WORDS; ++address) {
        put_word(pic_read());
        pic_increment();
    }
    pic_exit();
    busy(false);
}

/* "B": 2000-2008 from the chip; 2009-200F hold nothing and go as 3FFF. */
static void read_config_area(void) {
    close_session();
    uart_put('B');
    busy(true);
    pic_enter();
    pic_enter_config();
    for (uint16_t address = PIC_CONFIG_BASE; address <= PIC_CONFIG2; ++address) {
        put_word(pic_read());
        pic_increment();
    }
    for (uint16_t address = PIC_CONFIG2 + 1u; address < PIC_CONFIG_BASE + CONFIG_AREA_WORDS;
         ++address)
        put_word(PIC_BLANK);
    pic_exit();
    busy(false);
}

static void run_command(uint8_t letter) {
    switch (letter) {
    case 'E':
        erase();
        break;
    case 'S':
        start();
        break;
    case 'W':
        write_alone();
        break;
    case 'C':
        config_area();
        break;
    case 'F':
        finish();
        break;
    case 'R':
        read_program_memory();
        break;
    case 'B':
        read_config_area();
        break;
    default:
        break; /* not a command: nothing answers it */
    }
}

void protocol_run(void) {
    icsp_set_idle_handler(serve_line);
    for (;;) {
        serve_line();
        if (program_area_work())
            continue;
        if (frame_open || uart_available() == 0)
            continue;
        /* A "W" that came after serve_line() looked is its own. */
        if (in_program_area() && uart_peek() == 'W')
            continue;
        run_command(uart_get());
    }
}
