/* SPDX-License-Identifier: GPL-3.0-or-later */
#include "uart.h"

#include <avr/interrupt.h>
#include <avr/io.h>

#define BAUD_RATE 19200UL
/* Normal speed (16 samples a bit): the divider 51 gives 19231 baud, 0.2 %
 * fast, well inside what a receiver takes. */
#define BAUD_DIVIDER ((F_CPU + 8UL * BAUD_RATE) / (16UL * BAUD_RATE) - 1UL)

/* Sizes are powers of two; the indices wrap on their own in a uint8_t.
 * Receive: room for several "W" frames (19 bytes each) while the PIC is
 * busy. Send: a few blocks of the read-back ahead of the line. */
#define RX_SIZE 128u
#define TX_SIZE 64u

static volatile uint8_t rx_buffer[RX_SIZE];
static volatile uint8_t rx_head; /* written by the interrupt */
static volatile uint8_t rx_tail; /* written by the main loop */

static volatile uint8_t tx_buffer[TX_SIZE];
static volatile uint8_t tx_head; /* written by the main loop */
static volatile uint8_t tx_tail; /* written by the interrupt */

void uart_init(void) {
    UBRR0 = BAUD_DIVIDER;
    UCSR0A = 0;
    UCSR0C = _BV(UCSZ01) | _BV(UCSZ00); /* 8N1 */
    UCSR0B = _BV(RXEN0) | _BV(TXEN0) | _BV(RXCIE0);
}

/* A byte that finds the buffer full is lost: the front end never sends
 * that far ahead of the acknowledgements. */
ISR(USART_RX_vect) {
    const uint8_t byte = UDR0;
    const uint8_t next = (uint8_t)(rx_head + 1u);
    if ((uint8_t)(next - rx_tail) <= RX_SIZE) {
        rx_buffer[rx_head % RX_SIZE] = byte;
        rx_head = next;
    }
}

ISR(USART_UDRE_vect) {
    if (tx_tail == tx_head) {
        UCSR0B &= (uint8_t)~_BV(UDRIE0);
        return;
    }
    UDR0 = tx_buffer[tx_tail % TX_SIZE];
    tx_tail = (uint8_t)(tx_tail + 1u);
}

uint8_t uart_available(void) {
    return (uint8_t)(rx_head - rx_tail);
}

uint8_t uart_peek(void) {
    return rx_buffer[rx_tail % RX_SIZE];
}

uint8_t uart_get(void) {
    const uint8_t byte = rx_buffer[rx_tail % RX_SIZE];
    rx_tail = (uint8_t)(rx_tail + 1u);
    return byte;
}

void uart_put(uint8_t byte) {
    while ((uint8_t)(tx_head - tx_tail) >= TX_SIZE) {
    }
    tx_buffer[tx_head % TX_SIZE] = byte;
    tx_head = (uint8_t)(tx_head + 1u);
    UCSR0B |= _BV(UDRIE0);
}
