; serial: reads the serial number Valdrix wrote into this chip and shows its
; low byte on PORTB (RB0-RB7, a LED each), its high byte on RA0-RA3 (its low
; four bits), on the internal oscillator at 4 MHz.
;
; The number is a table of RETLW instructions at 0F00, one byte each, most
; significant first, which this file leaves blank: program it with
;   valdrix --program serial.hex --serial 0F00,1000
; and each chip gets its own number (1000, 1001, ...). The program reads
; byte N with a table call: W = N, PCLATH = high(0F00), CALL serial_byte,
; whose ADDWF PCL jumps to the RETLW that returns the byte in W.
;
; Assembled when Valdrix is built (gputils):
;   gpasm -o serial.hex serial.asm

        processor 16f88
        errorlevel -302         ; banks are selected with banksel
        #include <p16f88.inc>

        __CONFIG _CONFIG1, _INTRC_IO & _WDT_OFF & _PWRTE_ON & _MCLR_ON & _BODEN_ON & _LVP_OFF & _CPD_OFF & _WRT_PROTECT_OFF & _DEBUG_OFF & _CCP1_RB0 & _CP_OFF
        __CONFIG _CONFIG2, _FCMEN_OFF & _IESO_OFF

SERIAL_TABLE equ 0x0F00         ; where --serial writes the number

        cblock  0x20            ; bank 0
            serial_high
            serial_low
        endc

        org     0x0000          ; reset vector
        goto    start

        org     0x0004          ; interrupt vector: no interrupt is enabled
        retfie

start:
        banksel OSCCON
        movlw   b'01100000'     ; IRCF = 110: 4 MHz
        movwf   OSCCON
        clrf    ANSEL           ; RA0-RA4 digital
        clrf    TRISB           ; RB0-RB7 drive the LEDs
        movlw   b'11110000'     ; RA0-RA3 too
        movwf   TRISA
        banksel PORTB

        movlw   high SERIAL_TABLE
        movwf   PCLATH          ; the table's page, for CALL and ADDWF PCL
        movlw   0               ; byte 0: the high byte
        call    serial_byte
        movwf   serial_high
        movlw   1               ; byte 1: the low byte
        call    serial_byte
        movwf   serial_low
        clrf    PCLATH          ; back to page 0 for the GOTOs below

        movf    serial_low, w
        movwf   PORTB
        movf    serial_high, w
        movwf   PORTA
forever:
        goto    forever

; W = the byte's index: returns with the byte in W. ADDWF PCL sits just
; before the table, so PCL (the next address's low byte, 00) plus W is the
; RETLW of that byte.
        org     SERIAL_TABLE - 1
serial_byte:
        addwf   PCL, f

        end
