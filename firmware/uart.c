/* SPDX-License-Identifier: GPL-3.0-or-later */
#include "uart.h"

#include <avr/interrupt.h>
#include <avr/io.h>

#include "link/letters.h"

/* Normal speed (16 samples a bit) for all three rates: at 19200 baud the
 * divider 51 gives 19231 baud, 0.2 % fast, well inside what a receiver
 * takes; 500000 (divider 1) and 1000000 (divider 0) are exact. */
#define DIVIDER(rate) ((F_CPU + 8UL * (rate)) / (16UL * (rate)) - 1UL)

static const uint16_t dividers[] = {
    [VALDRIX_RATE_19200] = DIVIDER(19200UL),
    [VALDRIX_RATE_500000] = DIVIDER(500000UL),
    [VALDRIX_RATE_1000000] = DIVIDER(1000000UL),
};

static uint8_t rate = VALDRIX_RATE_19200;
static volatile bool framing_error;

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
    UBRR0 = dividers[VALDRIX_RATE_19200];
    UCSR0A = 0;
    UCSR0C = _BV(UCSZ01) | _BV(UCSZ00); /* 8N1 */
    UCSR0B = _BV(RXEN0) | _BV(TXEN0) | _BV(RXCIE0);
}

/* A byte that finds the buffer full is lost: the front end never sends
 * that far ahead of the acknowledgements. */
ISR(USART_RX_vect) {
    if (UCSR0A & _BV(FE0))
        framing_error = true;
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
    /* TXC0 cleared (by writing it 1) before each byte: set again, it tells
     * that the last byte has left. U2X0 stays 0. */
    UCSR0A = _BV(TXC0);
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

/* A byte with nothing queued before it goes straight into UDR0 when the
 * UART has room for it: a read-back that the line outpaces (at a fast
 * rate) then costs no interrupt a byte. Interrupts are off between the
 * look and the write, so that the interrupt's bytes cannot come between. */
static bool sent_at_once(uint8_t byte) {
    const uint8_t sreg = SREG;
    cli();
    const bool free = tx_head == tx_tail && (UCSR0A & _BV(UDRE0)) != 0;
    if (free) {
        UCSR0A = _BV(TXC0); /* cleared, as before each byte (below) */
        UDR0 = byte;
    }
    SREG = sreg;
    return free;
}

void uart_put(uint8_t byte) {
    if (sent_at_once(byte))
        return;
    while ((uint8_t)(tx_head - tx_tail) >= TX_SIZE) {
    }
    tx_buffer[tx_head % TX_SIZE] = byte;
    tx_head = (uint8_t)(tx_head + 1u);
    UCSR0B |= _BV(UDRIE0);
}

/* TXC0 comes a byte time after the last byte went into UDR0: about 0.5 ms
 * at 19200 baud. Bounded, so that a UART that never sets it cannot hold the
 * firmware. */
#define DRAIN_LIMIT_LOOPS 20000u

void uart_drain(void) {
    while (tx_head != tx_tail) {
    }
    for (uint16_t i = 0; i < DRAIN_LIMIT_LOOPS && !(UCSR0A & _BV(TXC0)); ++i)
        __builtin_avr_delay_cycles(16);
}

void uart_set_rate(uint8_t code) {
    if (code >= sizeof dividers / sizeof dividers[0])
        return;
    rate = code;
    UBRR0 = dividers[code];
}

uint8_t uart_rate(void) {
    return rate;
}

bool uart_take_framing_error(void) {
    const bool error = framing_error;
    framing_error = false;
    return error;
}
