/* Running sums of readings through pointers; a function bound by reference
   to the grand total walks the readings and the sums with two PTR locals,
   reading one and storing through the other. */
:LONG data[1000] {}
:LONG sums[1000] {}
:LONG grand 0
:LONG seed 12345
:LONG i 0
:LONG t 0
:FCT integrate { :LONG &total
  ::PTR p 0
  ::PTR q 0
  ::LONG run 0
  ::LONG j 1
  1000 NLOOP
    data j PICK &p =
    sums j PICK &q =
    run p + &run =
    run &q =
    total run + &total =
    j 1 + &j =
  ENDLOOP }
:FCT main {
  GETMS &t =
  1000 data SETREADY 1000 sums SETREADY
  1 &i =
  1000 NLOOP
    seed 1103515245 * 12345 + 2147483647 BINAND &seed =
    seed 65536 / 1001 MOD 500 - data i PICK =
    i 1 + &i =
  ENDLOOP
  @M@ NLOOP &grand integrate ENDLOOP
  1 &i =
  1000 NLOOP grand sums i PICK VAL i * + &grand = i 1 + &i = ENDLOOP
  GETMS t - "ms %ld\n" PRINT grand "result %ld\n" PRINT GETKEY DROP }
