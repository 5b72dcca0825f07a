/* Shell sort of 300 FLOAT readings, sorted afresh from the raw readings
   each pass by a function that takes the array as a reference local and
   its length, with the gaps from a table; then a weighted sum of the
   sorted readings. */
:FLOAT raw[300] {}
:FLOAT a[300] {}
:LONG gaps[6] { 132 57 23 10 4 1 }
:LONG seed 12345
:LONG i 0
:DOUBLE total 0.0
:LONG t 0
:FCT shellsort { :LONG n :FLOAT &arr[1]
  ::LONG g 0
  ::LONG k 1
  ::LONG j 0
  ::LONG m 0
  ::FLOAT v 0.0
  6 NLOOP
    gaps k PICK VAL &g =
    g 1 + &m =
    n g - NLOOP
      arr m PICK VAL &v =
      m &j =
      LOOP
        j g <= BREAKIF
        arr j g - PICK VAL v <= BREAKIF
        arr j g - PICK VAL arr j PICK =
        j g - &j =
      ENDLOOP
      v arr j PICK =
      m 1 + &m =
    ENDLOOP
    k 1 + &k =
  ENDLOOP }
:FCT main {
  GETMS &t =
  300 raw SETREADY 300 a SETREADY
  1 &i =
  300 NLOOP
    seed 1103515245 * 12345 + 2147483647 BINAND &seed =
    seed 65536 / 16001 MOD 8000 - 8.0 / raw i PICK =
    i 1 + &i =
  ENDLOOP
  @M@ NLOOP
    raw a =
    a 300 shellsort
    1 &i =
    300 NLOOP total a i PICK VAL i * + &total = i 1 + &i = ENDLOOP
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %.4lf\n" PRINT GETKEY DROP }
