/* SPDX-License-Identifier: GPL-3.0-or-later */
#ifndef VALDRIX_FIRMWARE_PINS_H
#define VALDRIX_FIRMWARE_PINS_H

/* Where the PIC hangs on the ATmega328P of an Arduino Uno or Nano: every
 * line on port B, so that one instruction (sbi/cbi, atomic) moves any of
 * them. docs/programmer-hardware.md draws the circuit; the simulated board
 * (valdrix-board) watches the same pins.
 *
 *   PB0 (D8)   ICSPCLK -> PIC RB6 (PGC)             output
 *   PB1 (D9)   ICSPDAT <-> PIC RB7 (PGD)            output; input while the PIC answers
 *   PB2 (D10)  VPP switch: 1 = about 13 V on MCLR,  0 = MCLR at 0 V
 *   PB3 (D11)  VDD switch: 1 = 5 V on the PIC's VDD, 0 = PIC unpowered
 *   PB4 (D12)  PGM -> PIC RB3: held at 0 for high-voltage entry
 *   PB5 (D13)  LED (the board's own): 1 while a command runs
 */

#include <avr/io.h>

#define ICSP_PORT PORTB
#define ICSP_DDR DDRB
#define ICSP_PIN PINB

#define ICSP_CLK _BV(PB0)
#define ICSP_DAT _BV(PB1)
#define ICSP_VPP _BV(PB2)
#define ICSP_VDD _BV(PB3)
#define ICSP_PGM _BV(PB4)
#define BUSY_LED _BV(PB5)

#endif
