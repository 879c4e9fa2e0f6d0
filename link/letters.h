/* SPDX-License-Identifier: GPL-3.0-or-later */
#ifndef VALDRIX_LINK_LETTERS_H
#define VALDRIX_LINK_LETTERS_H

/* The letters of the programmer's protocol, the one place they are written:
 * the front end (link/protocol.h, C++) sends them and the firmware
 * (firmware/, C for avr-gcc) answers them. Plain C, nothing else. Each
 * command is one byte; the programmer answers a command with its letter. */

#define VALDRIX_LETTER_ERASE 'E'       /* erase the chip */
#define VALDRIX_LETTER_START 'S'       /* start programming program memory */
#define VALDRIX_LETTER_WRITE 'W'       /* address high, address low, 16 block bytes */
#define VALDRIX_LETTER_CONFIG 'C'      /* move to the configuration area */
#define VALDRIX_LETTER_FINISH 'F'      /* finish; the answer is the overall result */
#define VALDRIX_LETTER_READ 'R'        /* send the 512 program-memory blocks */
#define VALDRIX_LETTER_READ_CONFIG 'B' /* answer "B", then send the 2 configuration blocks */

/* Our own firmware's extension, sent only to a programmer that announced
 * itself (or when the user says so); the original programmer ignores them. */
#define VALDRIX_LETTER_AGREE 'V'        /* answer 'V', version, capabilities */
#define VALDRIX_LETTER_RATE 'U'         /* rate index; answered at the old rate */
#define VALDRIX_LETTER_WRITE_EEPROM 'D' /* address, count (1-16), the bytes */
#define VALDRIX_LETTER_READ_EEPROM 'G'  /* answer 'G', then the 256 data bytes */

#endif
