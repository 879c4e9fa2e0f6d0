/* SPDX-License-Identifier: GPL-3.0-or-later */
#include "icsp.h"

#include "pins.h"
#include "timing.h"

#include <avr/io.h>
#include <stdbool.h>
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

/* Once VDD is off the chip stays unpowered T_POWER_OFF_US, its supply
 * discharged through the switch's bleed resistor, before it is powered
 * again. That time is not spent when the supply goes off but before the
 * next power on, if it has not passed by then: the answer of a command that
 * ends by powering the chip off, and the commands that follow without it,
 * go on meanwhile. Timed on the free-running count: after more than 32 ms
 * it has wrapped and reads less than the time that passed, which can only
 * make the wait longer than needed, never shorter (icsp_idle() keeps that
 * from happening while the firmware waits for commands). */
#define POWER_OFF_TICKS ((uint16_t)(2u * (T_POWER_OFF_US) + 1u))
_Static_assert(T_POWER_OFF_US <= 30000u, "the power-off time is timed on a 16-bit count");

static bool discharging;
static uint16_t powered_off_at;

static bool discharged(void) {
    return (uint16_t)(TCNT1 - powered_off_at) >= POWER_OFF_TICKS;
}

static void wait_discharged(void) {
    while (discharging && !discharged())
        icsp_serve();
    discharging = false;
}

void icsp_idle(void) {
    if (discharging && discharged())
        discharging = false;
}

void icsp_power_on(enum icsp_entry order) {
    wait_discharged();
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
    powered_off_at = TCNT1;
    discharging = true;
}

void icsp_restart(void) {
    lines_low();
    drop_mclr();
    icsp_wait_us(T_MCLR_LOW_US);
    raise_mclr();
    icsp_wait_us(T_ENTRY_HOLD_US);
}

/* Frames are clocked with whole-port writes (out, one cycle; sbi and cbi
 * take two), from four levels of port B read once a frame: clock and data
 * low, clock high, each with data low or high. Only the main line writes
 * port B (no interrupt touches it), so the other pins (VPP, VDD, PGM, the
 * LED) keep their levels through the frame. Each half of a clock lasts
 * HALF_CLOCK_CYCLES: the write is one of them.
 *
 * The PIC takes each bit on the falling edge. The data line changes only
 * with a rising edge, a whole half clock away from the falling edges on
 * either side of it: its set-up and hold times (100 ns each) are met with
 * room to spare. */
struct levels {
    uint8_t low;      /* clock low, data low */
    uint8_t high;     /* clock high, data low */
    uint8_t one_low;  /* clock low, data high */
    uint8_t one_high; /* clock high, data high */
};

static inline __attribute__((always_inline)) struct levels port_levels(void) {
    const uint8_t low = (uint8_t)(ICSP_PORT & (uint8_t) ~(ICSP_CLK | ICSP_DAT));
    return (struct levels){low, (uint8_t)(low | ICSP_CLK), (uint8_t)(low | ICSP_DAT),
                           (uint8_t)(low | ICSP_DAT | ICSP_CLK)};
}

#define WAIT_HALF() __builtin_avr_delay_cycles(HALF_CLOCK_CYCLES - 1)

/* One clock with the data line at `one` (0 or not), the two levels picked
 * before the rising edge. */
#define CLOCK_BIT(lv, one)                                                                         \
    do {                                                                                           \
        const uint8_t up_ = (one) ? (lv).one_high : (lv).high;                                     \
        const uint8_t down_ = (one) ? (lv).one_low : (lv).low;                                     \
        ICSP_PORT = up_;                                                                           \
        WAIT_HALF();                                                                               \
        ICSP_PORT = down_;                                                                         \
        WAIT_HALF();                                                                               \
    } while (0)

/* TDLY2: a pause between a command and its data, and between one command
 * (or frame) and the next, from the last falling edge. */
static void command_gap(void) {
    __builtin_avr_delay_cycles(T_DLY2_CYCLES);
}

/* The line is served after every command: the gap is there anyway, and
 * an acknowledgement then waits at most one data frame. */
void icsp_command(uint8_t command) {
    const struct levels lv = port_levels();
    CLOCK_BIT(lv, command & 0x01u);
    CLOCK_BIT(lv, command & 0x02u);
    CLOCK_BIT(lv, command & 0x04u);
    CLOCK_BIT(lv, command & 0x08u);
    CLOCK_BIT(lv, command & 0x10u);
    CLOCK_BIT(lv, command & 0x20u);
    ICSP_PORT = lv.low;
    command_gap();
    icsp_serve();
}

/* Increment Address is 000110, sent 0, 1, 1, 0, 0, 0: a walk up to an
 * address is the slow part of a read-back (up to 4095 of them after a
 * restart), and a read-back sends one a word, so each is a fixed run of
 * writes. */
#define INCREMENT(lv)                                                                              \
    do {                                                                                           \
        CLOCK_BIT(lv, 0);                                                                          \
        CLOCK_BIT(lv, 1);                                                                          \
        CLOCK_BIT(lv, 1);                                                                          \
        CLOCK_BIT(lv, 0);                                                                          \
        CLOCK_BIT(lv, 0);                                                                          \
        CLOCK_BIT(lv, 0);                                                                          \
        command_gap();                                                                             \
    } while (0)

void icsp_increment(void) {
    const struct levels lv = port_levels();
    INCREMENT(lv);
    icsp_serve();
}

/* The line is served every 16 increments (about 80 us). */
void icsp_increments(uint16_t count) {
    const struct levels lv = port_levels();
    while (count != 0) {
        INCREMENT(lv);
        if ((--count & 0x0Fu) == 0)
            icsp_serve();
    }
}

/* Start bit, the 14 bits LSB first, stop bit (both 0). */
void icsp_write_data(uint16_t word) {
    const struct levels lv = port_levels();
    const uint16_t frame = (uint16_t)((word & 0x3FFFu) << 1);
    for (uint16_t mask = 1u; mask != 0; mask <<= 1)
        CLOCK_BIT(lv, frame & mask);
    ICSP_PORT = lv.low;
    command_gap();
}

/* The PIC drives the data line from the rising edge of the second clock
 * (after the start bit) and lets it go at the rising edge of the sixteenth;
 * each bit is valid shortly after a rising edge (TDLY3, 80 ns) and is read
 * a half clock after it, just before the falling one. The 16 clocks are
 * written out one by one, each bit going straight into its place in one of
 * the word's two bytes: a read-back clocks 4096 of these frames, and a
 * loop with a 16-bit shift took half as long again. The data line is an
 * input meanwhile, its port bit 0 (no pull-up): the levels with data low
 * keep it so. */
#define READ_BIT(lv, target, mask)                                                                 \
    do {                                                                                           \
        ICSP_PORT = (lv).high;                                                                     \
        WAIT_HALF();                                                                               \
        if (ICSP_PIN & ICSP_DAT)                                                                   \
            (target) |= (mask);                                                                    \
        ICSP_PORT = (lv).low;                                                                      \
        WAIT_HALF();                                                                               \
    } while (0)

uint16_t icsp_read_data(void) {
    ICSP_DDR &= (uint8_t)~ICSP_DAT;
    ICSP_PORT &= (uint8_t)~ICSP_DAT; /* no pull-up */
    const struct levels lv = port_levels();
    uint8_t low = 0;
    uint8_t high = 0;
    CLOCK_BIT(lv, 0); /* the start bit */
    READ_BIT(lv, low, 0x01);
    READ_BIT(lv, low, 0x02);
    READ_BIT(lv, low, 0x04);
    READ_BIT(lv, low, 0x08);
    READ_BIT(lv, low, 0x10);
    READ_BIT(lv, low, 0x20);
    READ_BIT(lv, low, 0x40);
    READ_BIT(lv, low, 0x80);
    READ_BIT(lv, high, 0x01);
    READ_BIT(lv, high, 0x02);
    READ_BIT(lv, high, 0x04);
    READ_BIT(lv, high, 0x08);
    READ_BIT(lv, high, 0x10);
    READ_BIT(lv, high, 0x20);
    CLOCK_BIT(lv, 0); /* the stop bit */
    ICSP_DDR |= ICSP_DAT;
    command_gap();
    return (uint16_t)((uint16_t)high << 8 | low);
}
