/* SPDX-License-Identifier: GPL-3.0-or-later */
#ifndef VALDRIX_FIRMWARE_PROTOCOL_H
#define VALDRIX_FIRMWARE_PROTOCOL_H

/* Valdrix's one-letter protocol, answered as the front end expects it
 * (link/protocol.h there):
 *   "E"  erase the chip: answered "E", or another byte when no chip answers
 *   "S"  start programming program memory at 0000: "S"
 *   "W"  address high, address low, 8 words high byte first: "W" if taken
 *   "C"  move to the configuration area (2000): "C"
 *   "F"  finish: "F" only if every frame since "S" was written and read back
 *   "R"  512 blocks of program memory, 16 bytes, words low byte first
 *   "B"  "B", then 2 blocks of the configuration area 2000-200F
 * A refusal is REFUSED, a byte no command letter is. */

#define REFUSED '?'

/* Never returns. */
void protocol_run(void);

#endif
