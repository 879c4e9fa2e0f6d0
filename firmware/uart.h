/* SPDX-License-Identifier: GPL-3.0-or-later */
#ifndef VALDRIX_FIRMWARE_UART_H
#define VALDRIX_FIRMWARE_UART_H

/* USART0 (PD0 receive, PD1 transmit: the Arduino's USB serial bridge) at
 * 19200 baud, 8 data bits, no parity, 1 stop bit. Both directions go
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

#endif
