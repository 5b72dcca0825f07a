/* The CRC-16 (polynomial 0x1021, from 0xFFFF) of a 64-byte frame, bit by
   bit, as a link check of each frame received. */
:CHAR frame[64] {}
:LONG seed 12345
:LONG i 0
:LONG crc 0
:LONG total 0
:LONG t 0
:FCT main {
  GETMS &t =
  64 frame SETREADY
  1 &i =
  64 NLOOP
    seed 1103515245 * 12345 + 2147483647 BINAND &seed =
    seed 65536 / 256 MOD frame i PICK =
    i 1 + &i =
  ENDLOOP
  @M@ NLOOP
    65535 &crc =
    1 &i =
    64 NLOOP
      crc frame i PICK VAL 255 BINAND -8 BSHIFT BINEOR &crc =
      8 NLOOP
        crc 32768 BINAND IF
          crc -1 BSHIFT 4129 BINEOR 65535 BINAND &crc =
        ELSE
          crc -1 BSHIFT 65535 BINAND &crc =
        THEN
      ENDLOOP
      i 1 + &i =
    ENDLOOP
    total crc + &total =
    crc frame 1 PICK =
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %ld\n" PRINT GETKEY DROP }
