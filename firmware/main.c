/* SPDX-License-Identifier: GPL-3.0-or-later */
/* Valdrix's programmer: an Arduino Uno or Nano that programs a PIC16F88
 * through its in-circuit serial programming pins, driven by Valdrix over
 * the board's USB serial line. */

#include "icsp.h"
#include "protocol.h"
#include "uart.h"

#include <avr/interrupt.h>

int main(void) {
    icsp_init();
    uart_init();
    sei();
    protocol_run();
}
