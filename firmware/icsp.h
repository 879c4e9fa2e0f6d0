/* SPDX-License-Identifier: GPL-3.0-or-later */
#ifndef VALDRIX_FIRMWARE_ICSP_H
#define VALDRIX_FIRMWARE_ICSP_H

/* The bit level of in-circuit serial programming: the PIC's supplies, its
 * clock and data lines, the 6-bit commands and the 16-clock data frames,
 * and the waits between them. Nothing here knows what a command means. */

#include <stdint.h>

void icsp_init(void);

/* Called over and over while a wait runs, so that the serial line is
 * served meanwhile (it must return quickly). */
void icsp_set_idle_handler(void (*handler)(void));

/* Calls the idle handler once (the commands do it after each command). */
void icsp_serve(void);

/* Waits at least `us` microseconds (any length), calling the idle handler. */
void icsp_wait_us(uint32_t us);

/* Starts the timer of a time-out; icsp_elapsed_us() tells how long ago,
 * correct up to 32 ms (the count starts again from 0 after 32.768 ms). */
void icsp_start_timer(void);
uint16_t icsp_elapsed_us(void);
/* The free-running count behind both: two ticks a microsecond, wrapping
 * after 32.768 ms (for a clock of longer spans, read often). */
uint16_t icsp_ticks(void);

/* The order of the two rails at power on (high voltage): VDD first is
 * the documented one; VPP first keeps a chip from ever running its own
 * program. The low-voltage build always raises VDD first. */
enum icsp_entry { ICSP_VDD_FIRST, ICSP_VPP_FIRST };

/* Supplies, with clock and data held low. Power on puts the PIC into
 * programming mode (high voltage, or low voltage with PGM in that build),
 * first waiting what is left of the time the chip must stay unpowered after
 * the last power off (which returns at once). */
void icsp_power_on(enum icsp_entry order);
void icsp_power_off(void);
/* Called while the firmware has nothing else to do: notes that the chip
 * has been unpowered long enough, before the timer's count wraps. */
void icsp_idle(void);
/* MCLR low then high again, VDD kept (in the low-voltage build PGM falls
 * and rises with it): programming mode is left and entered again, which
 * brings the PIC's address back to 0000. */
void icsp_restart(void);

/* A 6-bit command, least significant bit first. */
void icsp_command(uint8_t command);
/* The Increment Address command once, or `count` times in a row, at the
 * fastest the chip takes (walking up to an address is the slow part of a
 * read-back). */
void icsp_increment(void);
void icsp_increments(uint16_t count);
/* A data frame to the PIC: start bit, 14 bits LSB first, stop bit. */
void icsp_write_data(uint16_t word);
/* A data frame from the PIC: 14 bits, the data line released meanwhile. */
uint16_t icsp_read_data(void);

#endif
