/* A DOUBLE array summed inside a function that takes it as a reference
   local, element by element. */
:DOUBLE readings[1000] {}
:LONG seed 12345
:LONG i 0
:DOUBLE total 0.0
:LONG t 0
:FCT addup { :DOUBLE &arr[1]
  ::DOUBLE s 0.0
  ::LONG j 1
  arr READY NLOOP s arr j PICK VAL + &s = j 1 + &j = ENDLOOP
  s }
:FCT main {
  GETMS &t =
  1000 readings SETREADY
  1 &i =
  1000 NLOOP
    seed 1103515245 * 12345 + 2147483647 BINAND &seed =
    seed 65536 / 10000 MOD 16.0 / readings i PICK =
    i 1 + &i =
  ENDLOOP
  @M@ NLOOP total readings addup + &total = ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %.4lf\n" PRINT GETKEY DROP }
