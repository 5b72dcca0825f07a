/* A histogram of readings from -1000 to 1000; bins of a hundred by
   integer division (which truncates toward zero, so that the bin round 0
   takes -99 to 99), and a count of each last digit by MOD (which takes the
   sign of the reading). */
:LONG data[1000] {}
:LONG bins[21] {}
:LONG mods[19] {}
:LONG seed 12345
:LONG i 0
:LONG v 0
:LONG b 0
:LONG total 0
:LONG t 0
:FCT main {
  GETMS &t =
  1000 data SETREADY 21 bins SETREADY 19 mods SETREADY
  1 &i =
  1000 NLOOP
    seed 1103515245 * 12345 + 2147483647 BINAND &seed =
    seed 65536 / 2001 MOD 1000 - data i PICK =
    i 1 + &i =
  ENDLOOP
  @M@ NLOOP
    1 &i =
    1000 NLOOP
      data i PICK VAL &v =
      v 100 / 11 + &b =
      bins b PICK VAL 1 + bins b PICK =
      v 10 MOD 10 + &b =
      mods b PICK VAL 1 + mods b PICK =
      i 1 + &i =
    ENDLOOP
  ENDLOOP
  1 &i =
  21 NLOOP total bins i PICK VAL i * + &total = i 1 + &i = ENDLOOP
  1 &i =
  19 NLOOP total mods i PICK VAL i i * * + &total = i 1 + &i = ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %ld\n" PRINT bins 11 PICK VAL "b11 %ld\n" PRINT mods 1 PICK VAL "m1 %ld\n" PRINT GETKEY DROP }
