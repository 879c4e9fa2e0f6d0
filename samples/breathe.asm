; breathe: a LED on RB0 (pin 6) fades in and out like breathing, on the
; internal oscillator at 8 MHz. The brightness of each step comes from a
; table of 3584 words (0x0100 to 0x0EFF), seven breaths of 512 steps: the
; program fills seven eighths of program memory, which makes it the sample
; for checking a programmer on (nearly) every row.
;
; The LED is driven by software pulse-width modulation, 256 steps a period;
; each brightness is held for as many periods as data EEPROM byte 0 says (2).
;
; Wiring: RB0 -- 330 ohm -- LED -- ground; RA5/MCLR (pin 4) to +5 V through
; 10 kohm; VDD pin 14, VSS pin 5.
;
; Assembled in samples/ with gputils:
;   gpasm -o breathe.hex breathe.asm                      (INHX32, LF)
;   gpasm -a inhx8m -n -o breathe-inhx8m.hex breathe.asm  (INHX8M, CR LF)

        processor 16f88
        errorlevel -302         ; banks are selected with banksel
        #include <p16f88.inc>

        __CONFIG _CONFIG1, _INTRC_IO & _WDT_OFF & _PWRTE_ON & _MCLR_ON & _BODEN_ON & _LVP_OFF & _CPD_OFF & _WRT_PROTECT_OFF & _DEBUG_OFF & _CCP1_RB0 & _CP_OFF
        __CONFIG _CONFIG2, _FCMEN_ON & _IESO_OFF
        __IDLOCS h'0002'        ; version 2

TABLE_START     equ     0x0100
TABLE_LENGTH    equ     0x0E00  ; 3584 steps
BREATH          equ     0x0200  ; 512 steps a breath: 256 up, 256 down

        cblock  0x20            ; bank 0
            index_lo            ; step in the table, 0 to TABLE_LENGTH - 1
            index_hi
            address_lo          ; its program address, low byte
            duty                ; brightness of the step, 0 to 255
            periods             ; periods a step, from the EEPROM
            period              ; periods left in this step
            slot                ; position in the period, 0 to 255
        endc

        org     0x0000          ; reset vector
        goto    start

        org     0x0004          ; interrupt vector: no interrupt is enabled
        retfie

start:
        banksel OSCCON
        movlw   b'01110000'     ; IRCF = 111: 8 MHz
        movwf   OSCCON
        clrf    ANSEL           ; RA0-RA4 digital
        bcf     TRISB, 0        ; RB0 drives the LED
        banksel PORTB
        clrf    PORTB

        ; Periods a step from data EEPROM byte 0.
        banksel EEADR
        clrf    EEADR
        banksel EECON1
        bcf     EECON1, EEPGD   ; data memory, not program memory
        bsf     EECON1, RD
        banksel EEDATA
        movf    EEDATA, W
        banksel periods
        movwf   periods

restart:
        clrf    index_lo
        clrf    index_hi
next_step:
        call    lookup
        clrf    PCLATH          ; back to page 0 before the next goto
        movwf   duty
        movf    periods, W
        movwf   period
pwm_period:
        clrf    slot
pwm_slot:                       ; LED on while slot < duty
        movf    duty, W
        subwf   slot, W         ; carry set when slot >= duty
        btfss   STATUS, C
        bsf     PORTB, 0
        btfsc   STATUS, C
        bcf     PORTB, 0
        incfsz  slot, F
        goto    pwm_slot
        decfsz  period, F
        goto    pwm_period

        incf    index_lo, F     ; next step, back to the first after the last
        btfsc   STATUS, Z
        incf    index_hi, F
        movlw   high TABLE_LENGTH
        xorwf   index_hi, W
        btfss   STATUS, Z
        goto    next_step
        movlw   low TABLE_LENGTH
        xorwf   index_lo, W
        btfss   STATUS, Z
        goto    next_step
        goto    restart

; W := brightness of step index_hi:index_lo. A computed jump into the table,
; whose retlw returns to the caller; PCLATH is left pointing at the table.
lookup:
        movlw   low TABLE_START
        addwf   index_lo, W
        movwf   address_lo
        movlw   high TABLE_START
        btfsc   STATUS, C
        addlw   1
        addwf   index_hi, W
        movwf   PCLATH
        movf    address_lo, W
        movwf   PCL

; The table: 14 half-breaths of 256 steps, in and out in turn. Brightness
; grows with the square of the step, which the eye sees as an even fade.
; (gpasm repeats a while loop at most 256 times, hence the two loops.)
        org     TABLE_START
        variable half = 0
        while half < TABLE_LENGTH / (BREATH / 2)
        variable step = 0
        while step < BREATH / 2
        variable level = step
        if half % 2
level = BREATH / 2 - 1 - step   ; breathing out
        endif
        retlw   (level * level) >> 8
step = step + 1
        endw
half = half + 1
        endw

        org     0x2100          ; data EEPROM, one byte a word
        de      d'2'            ; periods a step
        de      "Valdrix breathe", 0

        end
