; protected: eight LEDs on RB0-RB7 count in binary, four counts a second, on
; the internal oscillator at 4 MHz. The configuration protects the program
; memory (CP) and the data EEPROM (CPD), as a finished product would: a chip
; programmed with it reads back as zeros, and only erasing it whole makes it
; readable and writable again.
;
; The data EEPROM holds the serial number of the board ("VX-0001"), which
; the protection keeps from being read.
;
; Wiring: RB0-RB7 -- 330 ohm each -- LEDs -- ground; RA5/MCLR (pin 4) to
; +5 V through 10 kohm; VDD pin 14, VSS pin 5.
;
; Assembled in samples/ with gputils:
;   gpasm -o protected.hex protected.asm                       (INHX32, LF)
;   gpasm -a inhx8m -n -o protected-inhx8m.hex protected.asm   (INHX8M, CR LF)

        processor 16f88
        errorlevel -302         ; banks are selected with banksel
        #include <p16f88.inc>

        __CONFIG _CONFIG1, _INTRC_IO & _WDT_OFF & _PWRTE_ON & _MCLR_ON & _BODEN_ON & _LVP_OFF & _CPD_ON & _WRT_PROTECT_OFF & _DEBUG_OFF & _CCP1_RB0 & _CP_ALL
        __CONFIG _CONFIG2, _FCMEN_OFF & _IESO_OFF
        __IDLOCS h'0003'        ; version 3

        cblock  0x20            ; bank 0
            count
            quarters            ; counters of the delay loops
            millis
            inner
        endc

        org     0x0000          ; reset vector
        goto    start

        org     0x0004          ; interrupt vector: no interrupt is enabled
        retfie

start:
        banksel OSCCON
        movlw   b'01100000'     ; IRCF = 110: 4 MHz, one instruction a microsecond
        movwf   OSCCON
        clrf    ANSEL           ; RA0-RA4 digital
        clrf    TRISB           ; RB0-RB7 drive the LEDs
        banksel PORTB
        clrf    PORTB
        clrf    count

loop:
        incf    count, F
        movf    count, W
        movwf   PORTB
        call    wait_quarter
        goto    loop

; Waits 250 ms.
wait_quarter:
        movlw   d'250'
        movwf   millis
wait_milli:                     ; about 1 ms: 249 turns of 4 cycles
        movlw   d'249'
        movwf   inner
wait_inner:
        nop
        decfsz  inner, F
        goto    wait_inner
        decfsz  millis, F
        goto    wait_milli
        return

        org     0x2100          ; data EEPROM, one byte a word
        de      "VX-0001", 0

        end
