; blink: a LED on RB0 (pin 6) blinks once a second, on the internal
; oscillator at 4 MHz: no crystal is needed.
;
; The half-period is read at start-up from the data EEPROM (byte 0, in tens
; of milliseconds): 50, so the LED is on for half a second and off for half
; a second.
;
; Wiring: RB0 -- 330 ohm -- LED -- ground; RA5/MCLR (pin 4) to +5 V through
; 10 kohm; VDD pin 14, VSS pin 5.
;
; Assembled in samples/ with gputils:
;   gpasm -o blink.hex blink.asm                          (INHX32, LF)
;   gpasm -a inhx8m -n -o blink-inhx8m.hex blink.asm      (INHX8M, CR LF)

        processor 16f88
        errorlevel -302         ; banks are selected with banksel
        #include <p16f88.inc>

        __CONFIG _CONFIG1, _INTRC_IO & _WDT_OFF & _PWRTE_ON & _MCLR_ON & _BODEN_ON & _LVP_OFF & _CPD_OFF & _WRT_PROTECT_OFF & _DEBUG_OFF & _CCP1_RB0 & _CP_OFF
        __CONFIG _CONFIG2, _FCMEN_OFF & _IESO_OFF
        __IDLOCS h'0001'        ; version 1

        cblock  0x20            ; bank 0
            half_period         ; tens of milliseconds, from the EEPROM
            tens                ; counters of the delay loops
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
        bcf     TRISB, 0        ; RB0 drives the LED
        banksel PORTB
        clrf    PORTB

        ; Half-period from data EEPROM byte 0.
        banksel EEADR
        clrf    EEADR
        banksel EECON1
        bcf     EECON1, EEPGD   ; data memory, not program memory
        bsf     EECON1, RD
        banksel EEDATA
        movf    EEDATA, W
        banksel half_period
        movwf   half_period

loop:
        movlw   b'00000001'
        xorwf   PORTB, F        ; LED on, LED off
        call    wait
        goto    loop

; Waits half_period times 10 ms (a byte 0 waits 256 times).
wait:
        movf    half_period, W
        movwf   tens
wait_ten:
        movlw   d'10'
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
        decfsz  tens, F
        goto    wait_ten
        return

        org     0x2100          ; data EEPROM, one byte a word
        de      d'50'           ; half-period: 50 x 10 ms
        de      "Valdrix blink", 0

        end
