/* SPDX-License-Identifier: GPL-3.0-or-later */
#ifndef VALDRIX_FIRMWARE_TIMING_H
#define VALDRIX_FIRMWARE_TIMING_H

/* Every wait of the programming sequence, in one place. The minimums are
 * those of Microchip's flash memory programming document for the
 * PIC16F87/88 (DS39607), from its table of timing requirements in program/verify mode
 * and its entry and programming diagrams. Each wait here is the document's
 * figure with a wide margin: a few milliseconds more cost nothing beside
 * the serial line, an Arduino's resonator and delay loops are not exact,
 * and the figures should be checked against the revision of the document
 * at hand before a real chip is trusted to them (the margins leave room
 * for a revision that asks for more).
 *
 * Any of them may be set at build time (-DT_PROG_US=...), which is how
 * the build makes a deliberately faulty firmware for the tests. */

/* Programming mode entry. VDD is raised first, then MCLR goes from VIL to
 * VIHH (12.5 V to 13.5 V) while clock and data are held low; the document
 * asks for a hold time of 5 us after VPP rises (THLD0) before the first
 * clock. VPP follows VDD after only what the switch needs to bring VDD up:
 * the PNP switch, at the hundred milliamperes or so its base drive allows,
 * charges the 100 nF at the chip to 5 V in about 5 us; 10 us here. A chip
 * whose own program runs from its internal oscillator with MCLR as an
 * input (MCLRE off) gets little time to start it and take RB6/RB7. The
 * first clock comes 100 us after VPP. The same wait separates the two
 * rails when the firmware enters with VPP first (its second try, for a
 * chip that did not answer with VDD first). */
#ifndef T_VDD_SETTLE_US
#define T_VDD_SETTLE_US 10u
#endif
#ifndef T_ENTRY_HOLD_US
#define T_ENTRY_HOLD_US 100u
#endif
/* Low-voltage entry: PGM is raised before MCLR (the document's set-up time
 * is well under a microsecond). */
#ifndef T_PGM_SETUP_US
#define T_PGM_SETUP_US 10u
#endif

/* Leaving programming mode: MCLR falls first, VDD 50 us later; the PIC then
 * stays unpowered 10 ms, so that its supply has discharged (through the
 * bleed resistor of the VDD switch) before anything enters again (the wait
 * comes before the next power on, what is left of it). A restart (MCLR
 * alone, VDD kept) holds MCLR low 100 us. */
#ifndef T_VPP_FALL_US
#define T_VPP_FALL_US 50u
#endif
#ifndef T_POWER_OFF_US
#define T_POWER_OFF_US 10000u
#endif
#ifndef T_MCLR_LOW_US
#define T_MCLR_LOW_US 100u
#endif

/* TDLY2, the delay between a command and its data frame and between
 * consecutive commands: 1 us minimum. Here 1.5 us (24 cycles at 16 MHz),
 * counted from the end of the last clock's low half, and the instructions
 * around it add to it: a walk up to an address is thousands of commands in
 * a row, each two thirds clocks and one third this gap. */
#ifndef T_DLY2_CYCLES
#define T_DLY2_CYCLES 24u
#endif

/* TPROG, a "Begin Programming Only" cycle (externally timed, ended by "End
 * Programming"): 1 ms minimum, up to 2 ms over the voltage and temperature
 * range. Here 2.5 ms, a quarter above the longest: with the extension the
 * rows are most of what a "Tout" waits for (the line carries a block in
 * 0.4 ms at 500000 baud). */
#ifndef T_PROG_US
#define T_PROG_US 2500u
#endif
/* TDIS, the time after "End Programming" for the high voltage inside the
 * flash to discharge before the next command: 100 us. Here 200 us. */
#ifndef T_DIS_US
#define T_DIS_US 200u
#endif
/* TERA, a "Chip Erase" cycle (internally timed): the document allows up to
 * 10 ms, and the programmers of other makes wait 5 to 10 ms for this chip.
 * Here 15 ms, half as long again as the longest. */
#ifndef T_ERASE_US
#define T_ERASE_US 15000u
#endif

/* A data EEPROM byte: Load Data for Data Memory, then "Begin
 * Erase/Programming", internally timed (the byte is erased, then written).
 * The chip's data sheet gives 4 ms for an EEPROM erase and write of its own;
 * the chip model asks for that (to be checked against the programming
 * document at hand). Here 6 ms. */
#ifndef T_PROG_DATA_US
#define T_PROG_DATA_US 6000u
#endif

/* Chip Erase is sent right after Load Configuration, with the address in
 * the configuration area (2000), so that it takes the code protection and
 * the configuration words with the memories. 0 builds a faulty firmware
 * for the tests, which erases at 0000 instead. */
#ifndef CHIP_ERASE_IN_CONFIG_AREA
#define CHIP_ERASE_IN_CONFIG_AREA 1
#endif

/* The line. After a change to a fast rate the firmware waits this long for
 * the front end's first byte at that rate ("V"), and goes back to 19200
 * baud when none comes; at a fast rate, a line silent for the second figure
 * (a front end gone in the middle of a command) also brings it back. */
#ifndef FAST_RATE_CONFIRM_US
#define FAST_RATE_CONFIRM_US 500000UL
#endif
#ifndef FAST_RATE_IDLE_US
#define FAST_RATE_IDLE_US 3000000UL
#endif

#endif
