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

/* Valdrix's own firmware only: letters the original programmer ignores,
 * sent only to a programmer that announced itself (or when the user said
 * so). docs/programmer-hardware.md describes the exchanges. */
#define VALDRIX_LETTER_AGREE 'V'      /* answer "V", the version, the capabilities */
#define VALDRIX_LETTER_RATE 'U'       /* a rate code; "U" at the old rate, then the new one */
#define VALDRIX_LETTER_WRITE_DATA 'D' /* EEPROM address, count (1-16), the bytes */
#define VALDRIX_LETTER_READ_DATA 'G'  /* answer "G", then the 256 EEPROM bytes */

/* The line the firmware sends when it starts, at 19200 baud: the prefix,
 * the version's digit, "\r\n". */
#define VALDRIX_GREETING_PREFIX "Valdrix firmware "
#define VALDRIX_EXTENSION_VERSION 2

/* The capabilities of the answer to "V", a bit each. */
#define VALDRIX_CAP_RATE_500K 0x01u       /* takes "U" 1 */
#define VALDRIX_CAP_RATE_1M 0x02u         /* takes "U" 2 */
#define VALDRIX_CAP_EEPROM 0x04u          /* takes "D" and "G" */
#define VALDRIX_CAP_SPARSE 0x08u          /* frames may skip blocks after "S" */
#define VALDRIX_CAP_STOP_AT_FAILURE 0x10u /* the first refusal leaves programming mode */

/* The byte after "U". */
#define VALDRIX_RATE_19200 0u
#define VALDRIX_RATE_500000 1u
#define VALDRIX_RATE_1000000 2u

/* "D" carries at most this many bytes. */
#define VALDRIX_DATA_FRAME_BYTES 16u

#endif
