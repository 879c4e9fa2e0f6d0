/* SPDX-License-Identifier: GPL-3.0-or-later */
#ifndef VALDRIX_FIRMWARE_UART_H
#define VALDRIX_FIRMWARE_UART_H

/* USART0 (PD0 receive, PD1 transmit: the Arduino's USB serial bridge) at
 * 19200 baud (500000 or 1000000 once the front end asks), 8 data bits, no
 * parity, 1 stop bit. Both directions go
 * through ring buffers filled and emptied by interrupts, so that bytes keep
 * coming in and going out while the main loop drives the PIC. */

#include <stdbool.h>
#include <stdint.h>

void uart_init(void);

/* Bytes received and not yet taken. */
uint8_t uart_available(void);
/* The oldest byte received, left in the buffer; call only when available. */
uint8_t uart_peek(void);
/* Takes the oldest byte received; call only when available. */
uint8_t uart_get(void);

/* Queues a byte for sending; waits while the send buffer is full. */
void uart_put(uint8_t byte);

/* Waits until every byte queued has left the UART, its stop bit included. */
void uart_drain(void);

/* The line's rate, a code of link/letters.h (VALDRIX_RATE_...): exact at
 * 16 MHz for all three. Bytes received before the change are kept. */
void uart_set_rate(uint8_t code);
uint8_t uart_rate(void);

/* A byte came with a framing error (a sender at another rate) since the
 * last call; the flag is cleared. */
bool uart_take_framing_error(void);

#endif
