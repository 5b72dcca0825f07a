/* Two 12 by 12 DOUBLE matrices, made by MAKE and kept in PTR variables,
   multiplied by a function of three arrays (row after row, each element a
   dot product); the product's trace and its sum are added up, and one
   element of the first matrix moves a little before the next pass. */
:PTR ma 0
:PTR mb 0
:PTR mc 0
:LONG n 12
:LONG seed 12345
:LONG i 0
:LONG pass 0
:DOUBLE total 0.0
:LONG t 0
:FCT mul { :PTR c :PTR b :PTR a
  ::LONG row 0
  ::LONG col 0
  ::LONG k 0
  ::DOUBLE s 0.0
  n NLOOP
    1 &col =
    n NLOOP
      0.0 &s =
      1 &k =
      n NLOOP
        s a row k + PICK VAL b k 1 - n * col + PICK VAL * + &s =
        k 1 + &k =
      ENDLOOP
      s c row col + PICK =
      col 1 + &col =
    ENDLOOP
    row n + &row =
  ENDLOOP }
:FCT main {
  GETMS &t =
  DOUBLE 144 MAKE DROP &ma PTRSET
  DOUBLE 144 MAKE DROP &mb PTRSET
  DOUBLE 144 MAKE DROP &mc PTRSET
  144 ma SETREADY 144 mb SETREADY 144 mc SETREADY
  1 &i =
  144 NLOOP
    seed 1103515245 * 12345 + 2147483647 BINAND &seed =
    seed 65536 / 41 MOD 20 - 4.0 / ma i PICK =
    seed 65536 / 37 MOD 18 - 8.0 / mb i PICK =
    i 1 + &i =
  ENDLOOP
  0 &pass =
  @M@ NLOOP
    ma mb mc mul
    1 &i =
    n NLOOP total mc i PICK VAL + &total = i n 1 + + &i = ENDLOOP
    1 &i =
    144 NLOOP total mc i PICK VAL 0.001 * + &total = i 1 + &i = ENDLOOP
    ma pass 144 MOD 1 + PICK VAL 0.125 + ma pass 144 MOD 1 + PICK =
    pass 7 + &pass =
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %.6lf\n" PRINT GETKEY DROP }
