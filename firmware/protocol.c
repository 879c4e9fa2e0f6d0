/* SPDX-License-Identifier: GPL-3.0-or-later */
#include "protocol.h"

#include "icsp.h"
#include "pic16f88.h"
#include "pins.h"
#include "timing.h"
#include "uart.h"

#include "link/letters.h"

#include <stdbool.h>
#include <stdint.h>
#include <util/crc16.h>

/* The extension of Valdrix's own firmware (the greeting, "V", "U", "D",
 * "G", and the programming that no longer reads each frame back before its
 * answer once "V" has come). 0 builds the firmware as it was before it, for
 * the tests of a front end that meets an older build; VALDRIX_GREETING 0 a
 * firmware that does not announce itself. */
#ifndef VALDRIX_EXTENSION
#define VALDRIX_EXTENSION 1
#endif
#ifndef VALDRIX_GREETING
#define VALDRIX_GREETING VALDRIX_EXTENSION
#endif

#define FRAME_WORDS 8u
#define FRAME_BYTES 18u       /* after the letter: address (2), 8 words (16) */
#define CONFIG_AREA_WORDS 16u /* 2000-200F, the two blocks of "B" */

/* How long the line may stay silent between two bytes of a frame before the
 * frame counts as cut short (the front end killed, the cable pulled, a byte
 * lost so that the frame never fills). The front end hands each frame to
 * its port in one write, so at 19200 baud its bytes come back to back,
 * 0.52 ms apart; a USB serial adapter adds its 1 ms frames and latency
 * timer (16 ms at most), and a front end that writes a byte at a time, as
 * the original did for the block, can lose the processor between two
 * writes for a scheduler's quantum or a few (10 to 50 ms on a loaded
 * machine). 200 ms is four times that worst gap. And it is well inside the
 * 1000 ms the front end waits for the frame's answer: a front end that gave
 * up on a cut frame sends its next command after that wait, and that
 * command must find the frame already dropped, to be read as a command and
 * not as block data. */
#define FRAME_BYTE_DEADLINE_US 200000UL

/* From "S" to "F": the chip is in programming mode (unless a refusal
 * left it, once "V" has come). */
static struct {
    bool open;
    bool powered;
    enum { AREA_PROGRAM, AREA_CONFIG } area;
    bool failed; /* a frame since "S" was refused */
} session;

/* "V" came since the firmware started: the front end knows the extension,
 * and the programming of program memory goes its faster way (below). An
 * Arduino restarts at each opening of its port, so each program that opens
 * it starts with the original protocol. */
static bool agreed;

struct frame {
    uint16_t address;
    uint16_t words[FRAME_WORDS];
};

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

/* Waits for the next byte of a frame, at most the deadline from now: the
 * time this firmware spent elsewhere since the byte before is not counted,
 * so a frame is never dropped early. Timed in pieces, as the timer's count
 * wraps after 32 ms. */
#define DEADLINE_PIECE_US 20000u

static bool wait_for_byte_within(uint32_t deadline_us) {
    for (uint32_t waited = 0; waited < deadline_us; waited += DEADLINE_PIECE_US) {
        icsp_start_timer();
        while (icsp_elapsed_us() < DEADLINE_PIECE_US)
            if (uart_available() != 0)
                return true;
    }
    return false;
}

static bool wait_for_byte(void) {
    return wait_for_byte_within(FRAME_BYTE_DEADLINE_US);
}

/* The 18 bytes after the letter; false when the line fell silent first. */
static bool receive_frame(uint8_t bytes[FRAME_BYTES]) {
    for (uint8_t i = 0; i < FRAME_BYTES; ++i) {
        if (!wait_for_byte())
            return false;
        bytes[i] = uart_get();
    }
    return true;
}

/* ---------------------------------------------------------------------
 * Program memory: each frame written and read back before its answer, so
 * that the answer that refuses is that of the block that failed, the one
 * the front end names ("Erreur de programmation à l'adresse" with the
 * address of the first block refused). The front end sends a frame only
 * once the one before is answered, so nothing of the next frame can come
 * meanwhile: the line waits for the programming and the read-back of each
 * block. The price is paid where the walk up from 0000 is long (see
 * verify_frame()); docs/programmer-hardware.md gives the figures. */

/* Reads the frame's words back where the address counter is now (the
 * frame's address) and moves past them. */
static bool read_back(const struct frame* frame) {
    bool same = true;
    for (uint8_t j = 0; j < FRAME_WORDS; ++j) {
        if (pic_read() != frame->words[j])
            same = false;
        pic_increment();
    }
    return same;
}

/* A row of blank words is left as the chip erase left it. A frame with
 * nothing to program is read as the counter passes its words; otherwise
 * its words can be read only after the rows are written, from 0000 again
 * (the counter only goes forward): a restart and a walk up to the frame,
 * the longer the higher the frame. Either way the counter ends past the
 * frame, where the next one goes. */
static bool program_and_verify(const struct frame* frame) {
    pic_move_to(frame->address);
    for (uint8_t row = 0; row < FRAME_WORDS; row += PIC_ROW_WORDS) {
        const uint16_t* words = &frame->words[row];
        if (blank_row(words))
            continue;
        pic_move_to((uint16_t)(frame->address + row));
        pic_program_row(words);
    }
    pic_move_to(frame->address);
    return read_back(frame);
}

/* ---------------------------------------------------------------------
 * Program memory once "V" has come: each frame is answered as soon as it
 * has arrived and its address is one of program memory, and its rows are
 * programmed while the next frame comes on the line; a check value of
 * each frame written stays in RAM. The frames are read back all at once,
 * with one walk up from 0000, when the counter has to go back anyway: at
 * the first "D", at "C", or at "F". A frame that did not read back is
 * refused there, by the answer of that command. Frames that hold nothing
 * but blank words need not be sent at all: their blocks stay as the chip
 * erase left them. */

#define PROGRAM_FRAMES (PIC_PROGRAM_WORDS / FRAME_WORDS)

static struct {
    uint8_t written[PROGRAM_FRAMES / 8]; /* a bit a frame since "S" */
    uint16_t check[PROGRAM_FRAMES];      /* the CRC of its words */
    bool unread;                         /* frames written since the last read-back */
} frames;

static void forget_frames(void) {
    for (uint8_t i = 0; i < sizeof frames.written; ++i)
        frames.written[i] = 0;
    frames.unread = false;
}

/* CRC-CCITT over the words, low byte first. */
static uint16_t words_check(const uint16_t words[FRAME_WORDS]) {
    uint16_t crc = 0xFFFFu;
    for (uint8_t j = 0; j < FRAME_WORDS; ++j) {
        crc = _crc_ccitt_update(crc, (uint8_t)(words[j] & 0xFFu));
        crc = _crc_ccitt_update(crc, (uint8_t)(words[j] >> 8));
    }
    return crc;
}

static void program_rows(const struct frame* frame) {
    for (uint8_t row = 0; row < FRAME_WORDS; row += PIC_ROW_WORDS) {
        const uint16_t* words = &frame->words[row];
        if (blank_row(words))
            continue;
        pic_move_to((uint16_t)(frame->address + row));
        pic_program_row(words);
    }
    const uint16_t index = frame->address / FRAME_WORDS;
    frames.written[index / 8] |= (uint8_t)(1u << (index % 8));
    frames.check[index] = words_check(frame->words);
    frames.unread = true;
}

/* The frames written since "S" (or the last read-back), read in address
 * order: the counter goes from 0000 (a restart) past each, with the fast
 * increments over the blocks not written. */
static bool read_back_frames(void) {
    if (!frames.unread)
        return true;
    frames.unread = false;
    for (uint16_t index = 0; index < PROGRAM_FRAMES; ++index) {
        if ((frames.written[index / 8] & (1u << (index % 8))) == 0)
            continue;
        pic_move_to((uint16_t)(index * FRAME_WORDS));
        uint16_t words[FRAME_WORDS];
        for (uint8_t j = 0; j < FRAME_WORDS; ++j) {
            words[j] = pic_read();
            pic_increment();
        }
        if (words_check(words) != frames.check[index])
            return false;
    }
    return true;
}

/* ---------------------------------------------------------------------
 * Sessions and commands */

static void close_session(void) {
    if (session.open && session.powered)
        pic_exit();
    session.open = false;
    session.powered = false;
    busy(false);
}

/* A refusal in a session. Once "V" has come, programming mode is left at
 * once (VPP off, then VDD): nothing more is written to a chip that failed,
 * and every later frame of the session is refused without touching it. */
static void fail_session(void) {
    session.failed = true;
    if (agreed && session.powered) {
        pic_exit();
        session.powered = false;
        busy(false);
    }
}

/* "E": a chip erase only for a PIC16F87 or PIC16F88. No chip, or a chip
 * not powered or not wired, reads 0000 or 3FFF as its device ID; another
 * chip has another ID, and the same commands might do something else to
 * it. Either way nothing is erased and the answer refuses. */
static void erase(void) {
    close_session();
    busy(true);
    pic_enter();
    const bool ours = pic_is_16f87_or_16f88(pic_read_device_id());
    if (ours)
        pic_chip_erase();
    pic_exit();
    busy(false);
    uart_put(ours ? VALDRIX_LETTER_ERASE : REFUSED);
}

static void start(void) {
    close_session();
    busy(true);
    pic_enter();
    session.open = true;
    session.powered = true;
    session.area = AREA_PROGRAM;
    session.failed = false;
    forget_frames();
    uart_put(VALDRIX_LETTER_START);
}

/* "C" after "S": from program memory to the configuration area. Outside a
 * session (a read-back) there is nothing to do. */
static void config_area(void) {
    if (session.open && session.area == AREA_PROGRAM) {
        if (agreed && !(session.powered && !session.failed && read_back_frames())) {
            fail_session();
            uart_put(REFUSED);
            return;
        }
        pic_move_to(PIC_CONFIG_BASE);
        session.area = AREA_CONFIG;
    }
    uart_put(VALDRIX_LETTER_CONFIG);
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

/* A block of program memory: at a multiple of 8 below 1000. */
static bool program_block(uint16_t address) {
    return address % FRAME_WORDS == 0 && address < PIC_PROGRAM_WORDS;
}

/* "W" once "V" has come: a frame of program memory is answered before its
 * rows are programmed; configuration frames as before "V". The first
 * refusal leaves programming mode. */
static void write_frame_agreed(const struct frame* frame) {
    const bool usable = session.open && session.powered && !session.failed;
    if (usable && session.area == AREA_PROGRAM && program_block(frame->address)) {
        uart_put(VALDRIX_LETTER_WRITE);
        program_rows(frame);
        return;
    }
    const bool written = usable && session.area == AREA_CONFIG && write_config_frame(frame);
    if (!written)
        fail_session();
    uart_put(written ? VALDRIX_LETTER_WRITE : REFUSED);
}

/* "W": the whole frame first, then the write and its read-back, then the
 * answer. A frame cut short is dropped unanswered with nothing of it
 * written, and programming mode is left (VPP off, then VDD): the chip is
 * not kept at 13 V for a front end that has gone, and the next byte is
 * read as a command letter again. Outside a session, or at an address
 * that is neither a block of program memory (in program memory) nor 2000
 * or 2008 (in the configuration area), the frame is refused. */
static void write_frame(void) {
    uint8_t bytes[FRAME_BYTES];
    if (!receive_frame(bytes)) {
        close_session();
        return;
    }
    struct frame frame;
    decode_frame(bytes, &frame);
    if (agreed) {
        write_frame_agreed(&frame);
        return;
    }
    bool written = false;
    if (session.open && session.area == AREA_PROGRAM)
        written = program_block(frame.address) && program_and_verify(&frame);
    else if (session.open)
        written = write_config_frame(&frame);
    if (!written)
        session.failed = true;
    uart_put(written ? VALDRIX_LETTER_WRITE : REFUSED);
}

static void finish(void) {
    if (!session.open) {
        uart_put(REFUSED);
        return;
    }
    bool all_written = !session.failed;
    if (all_written && agreed && session.area == AREA_PROGRAM)
        all_written = read_back_frames();
    close_session();
    uart_put(all_written ? VALDRIX_LETTER_FINISH : REFUSED);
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
    uart_put(VALDRIX_LETTER_READ_CONFIG);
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

#if VALDRIX_EXTENSION

/* "V": the version and what this firmware takes. */
#define CAPABILITIES                                                                               \
    (VALDRIX_CAP_RATE_500K | VALDRIX_CAP_RATE_1M | VALDRIX_CAP_EEPROM | VALDRIX_CAP_SPARSE |       \
     VALDRIX_CAP_STOP_AT_FAILURE)

static void agree(void) {
    agreed = true;
    uart_put(VALDRIX_LETTER_AGREE);
    uart_put(VALDRIX_EXTENSION_VERSION);
    uart_put(CAPABILITIES);
}

/* The first byte at a fast rate must be the front end's "V" (left for the
 * command loop to answer); nothing within the wait, a framing error or
 * another byte mean the two ends do not hear each other at that rate. */
static bool fast_rate_confirmed(void) {
    (void)uart_take_framing_error();
    if (!wait_for_byte_within(FAST_RATE_CONFIRM_US))
        return false;
    if (uart_take_framing_error() || uart_peek() != VALDRIX_LETTER_AGREE) {
        while (uart_available() != 0)
            (void)uart_get();
        return false;
    }
    return true;
}

/* "U" and a rate code: answered at the old rate, the rate changed once
 * the answer has left, and 19200 baud again unless the front end is heard
 * at the new one. */
static void change_rate(void) {
    if (!wait_for_byte())
        return;
    const uint8_t code = uart_get();
    if (code > VALDRIX_RATE_1000000) {
        uart_put(REFUSED);
        return;
    }
    uart_put(VALDRIX_LETTER_RATE);
    uart_drain();
    uart_set_rate(code);
    if (code != VALDRIX_RATE_19200 && !fast_rate_confirmed())
        uart_set_rate(VALDRIX_RATE_19200);
}

/* Each byte erased and written where the counter's low 8 bits point, then
 * read back there; the first that differs ends it. */
static bool program_data(uint8_t address, const uint8_t* bytes, uint8_t count) {
    for (uint8_t i = 0; i < count; ++i) {
        pic_move_to_data((uint8_t)(address + i));
        pic_program_data(bytes[i]);
        if (pic_read_data() != bytes[i])
            return false;
    }
    return true;
}

/* "D", an EEPROM address, a count, the bytes: in a session, before "C"
 * (CONFIG1 may then set the data protection). Every byte announced is
 * taken from the line, so that none is read as a command; a frame cut
 * short is dropped as one of "W" is. */
static void write_data(void) {
    uint8_t head[2];
    uint8_t bytes[VALDRIX_DATA_FRAME_BYTES];
    for (uint8_t i = 0; i < 2; ++i) {
        if (!wait_for_byte()) {
            close_session();
            return;
        }
        head[i] = uart_get();
    }
    const uint8_t address = head[0];
    const uint8_t count = head[1];
    for (uint8_t i = 0; i < count; ++i) {
        if (!wait_for_byte()) {
            close_session();
            return;
        }
        const uint8_t byte = uart_get();
        if (i < VALDRIX_DATA_FRAME_BYTES)
            bytes[i] = byte;
    }
    const bool fits =
        count != 0 && count <= VALDRIX_DATA_FRAME_BYTES && (uint16_t)address + count <= 0x100u;
    const bool written = session.open && session.powered && !session.failed &&
                         session.area == AREA_PROGRAM && fits && read_back_frames() &&
                         program_data(address, bytes, count);
    if (!written)
        fail_session();
    uart_put(written ? VALDRIX_LETTER_WRITE_DATA : REFUSED);
}

/* "G": "G", then the 256 EEPROM bytes (0 throughout on a data-protected
 * chip). */
static void read_data_memory(void) {
    close_session();
    uart_put(VALDRIX_LETTER_READ_DATA);
    busy(true);
    pic_enter();
    for (uint16_t address = 0; address < 0x100u; ++address) {
        uart_put(pic_read_data());
        pic_increment();
    }
    pic_exit();
    busy(false);
}

#endif

static void run_command(uint8_t letter) {
    switch (letter) {
    case VALDRIX_LETTER_ERASE:
        erase();
        break;
    case VALDRIX_LETTER_START:
        start();
        break;
    case VALDRIX_LETTER_WRITE:
        write_frame();
        break;
    case VALDRIX_LETTER_CONFIG:
        config_area();
        break;
    case VALDRIX_LETTER_FINISH:
        finish();
        break;
    case VALDRIX_LETTER_READ:
        read_program_memory();
        break;
    case VALDRIX_LETTER_READ_CONFIG:
        read_config_area();
        break;
#if VALDRIX_EXTENSION
    case VALDRIX_LETTER_AGREE:
        agree();
        break;
    case VALDRIX_LETTER_RATE:
        change_rate();
        break;
    case VALDRIX_LETTER_WRITE_DATA:
        write_data();
        break;
    case VALDRIX_LETTER_READ_DATA:
        read_data_memory();
        break;
#endif
    default:
        break; /* not a command: nothing answers it */
    }
}

static void greet(void) {
#if VALDRIX_GREETING
    for (const char* c = VALDRIX_GREETING_PREFIX; *c != '\0'; ++c)
        uart_put((uint8_t)*c);
    uart_put('0' + VALDRIX_EXTENSION_VERSION);
    uart_put('\r');
    uart_put('\n');
#endif
}

/* One command at a time: the front end waits for each answer before it
 * sends more, so the receive buffer never holds more than a frame (and
 * the next frame while the rows of one are programmed). At a fast rate,
 * the time the line stays silent is counted, in the timer's ticks. */
void protocol_run(void) {
    greet();
    uint32_t silent_ticks = 0;
    uint16_t last = icsp_ticks();
    for (;;) {
        if (uart_available() != 0) {
            run_command(uart_get());
            silent_ticks = 0;
            last = icsp_ticks();
            continue;
        }
        icsp_idle();
        const uint16_t now = icsp_ticks();
        silent_ticks += (uint16_t)(now - last);
        last = now;
        if (uart_rate() == VALDRIX_RATE_19200) {
            silent_ticks = 0;
        } else if (silent_ticks >= 2u * FAST_RATE_IDLE_US) {
            uart_set_rate(VALDRIX_RATE_19200);
            silent_ticks = 0;
        }
    }
}
