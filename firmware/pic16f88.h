/* SPDX-License-Identifier: GPL-3.0-or-later */
#ifndef VALDRIX_FIRMWARE_PIC16F88_H
#define VALDRIX_FIRMWARE_PIC16F88_H

/* The PIC16F88 in programming mode: its address counter, which only moves
 * forward (and back to 0000 by leaving programming mode), the reads, the
 * 4-word rows of program memory, the configuration words, the chip erase.
 * Addresses are word addresses as in the chip: program memory 0000-0FFF,
 * configuration area from 2000 (IDs 2000-2003, device ID 2006, CONFIG1 2007,
 * CONFIG2 2008). */

#include <stdbool.h>
#include <stdint.h>

#define PIC_PROGRAM_WORDS 0x1000u
#define PIC_CONFIG_BASE 0x2000u
#define PIC_DEVICE_ID 0x2006u
#define PIC_CONFIG1 0x2007u
#define PIC_CONFIG2 0x2008u
#define PIC_BLANK 0x3FFFu
#define PIC_ROW_WORDS 4u

/* The device ID word: DEV in bits 13-5, the revision in bits 4-0. */
#define PIC_DEVICE_ID_DEVICE_BITS 0x3FE0u
#define PIC_DEVICE_ID_16F87 0x0720u
#define PIC_DEVICE_ID_16F88 0x0760u

/* Powers the chip and enters programming mode at 0000. */
void pic_enter(void);
/* Leaves programming mode and removes power. */
void pic_exit(void);
/* Leaves and enters programming mode again, VDD kept: back to 0000. Only
 * while CONFIG1 is erased or has MCLR enabled, or the chip's own program
 * runs for the time MCLR is low. */
void pic_restart(void);

/* The address the next read or load goes to. */
uint16_t pic_address(void);

/* Moves to `address`: forward with increments, or from 0000 (or 2000) again
 * after a restart when it lies behind. */
void pic_move_to(uint16_t address);
void pic_increment(void);
/* Load Configuration: the address jumps to 2000 (from program memory). */
void pic_enter_config(void);

/* The word at the current address (14 bits; 0000 where code protection
 * hides program memory). */
uint16_t pic_read(void);

/* Programs the 4-word row starting at the current address (a multiple of
 * 4, in program memory or at 2000), then moves past it. */
void pic_program_row(const uint16_t words[PIC_ROW_WORDS]);
/* Programs one configuration word at the current address (2007, 2008). */
void pic_program_word(uint16_t word);

/* Data EEPROM (256 bytes): moves the counter forward to `byte` (its low 8
 * bits address the EEPROM), reads the byte there (0 on a data-protected
 * chip), programs it (erased and written, the wait included). */
void pic_move_to_data(uint8_t byte);
uint8_t pic_read_data(void);
void pic_program_data(uint8_t byte);

/* Reads the device ID (leaves the address at 2006). When it reads as no
 * chip (0000 or 3FFF), the chip is powered off and entered again with the
 * rails in the other order, and the ID read once more; the order that
 * answered is kept for the following entries. */
uint16_t pic_read_device_id(void);
/* Erases program memory, data memory, IDs and configuration words (not
 * the device ID); issued right after Load Configuration (address 2000). */
void pic_chip_erase(void);

/* A PIC16F87 or PIC16F88 of any revision: the only chips these commands
 * are meant for. */
bool pic_is_16f87_or_16f88(uint16_t device_id);

#endif
