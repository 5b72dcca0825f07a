/* Run-length encoding of a text of letters in a char array: each len
   becomes a count and its letter, appended to a second char array (a count
   above 127 reads back negative and is masked); the packed text is
   unpacked into a third, which must equal the first. A letter of the text
   changes every pass. */
:CHAR src[1500] ""
:CHAR packed[400] ""
:CHAR unpacked[1500] ""
:LONG seed 12345
:LONG i 0
:LONG runs 0
:LONG pass 0
:LONG total 0
:LONG t 0
:FCT rand {
  seed 1103515245 * 12345 + 2147483647 BINAND &seed =
  seed 65536 / }
:FCT encode {
  ::LONG n 0
  ::LONG p 1
  ::LONG len 0
  ::CHAR cur 0
  0 packed SETREADY
  src READY &n =
  LOOP
    p n > BREAKIF
    src p PICK VAL &cur =
    1 &len =
    LOOP
      p len + n > BREAKIF
      src p len + PICK VAL cur != BREAKIF
      len 250 >= BREAKIF
      len 1 + &len =
    ENDLOOP
    len packed APP
    cur packed APP
    p len + &p =
  ENDLOOP }
:FCT decode {
  ::LONG q 1
  ::LONG cnt 0
  0 unpacked SETREADY
  packed READY 2 / NLOOP
    packed q PICK VAL 255 BINAND &cnt =
    cnt NLOOP packed q 1 + PICK VAL unpacked APP ENDLOOP
    q 2 + &q =
  ENDLOOP }
:FCT main {
  GETMS &t =
  0 src SETREADY
  LOOP
    src READY 1200 > BREAKIF
    rand 6 MOD 'A' + &i =
    runs 9 MOD 8 == IF rand 100 MOD 100 + ELSE rand 12 MOD 1 + THEN
    NLOOP i src APP ENDLOOP
    runs 1 + &runs =
  ENDLOOP
  0 &pass =
  @M@ NLOOP
    encode
    decode
    src unpacked COMPARE total + packed READY + &total =
    1 &i =
    packed READY NLOOP total packed i PICK VAL i * + &total = i 1 + &i = ENDLOOP
    pass 1 + &pass =
    pass 6 MOD 'A' + src pass 37 * src READY MOD 1 + PICK =
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %ld\n" PRINT GETKEY DROP }
