/* A text of words reversed in place by swapping its ends, character by
   character, every pass; then each word copied out with APP, reversed into
   a second char array and compared with COMPARE (a palindrome), and
   compared with the word before it by a function of two char arrays (the
   words in order). */
:CHAR text[400] "level radar sensor rotor probe civic gauge refer meter stats noon kayak value madam scale tenet level offset deed range solos drift racecar phase reviver pulse minim bias redder trace sagas input wow output peep signal repaper anode did cathode"
:CHAR word[40] ""
:CHAR rev[40] ""
:CHAR prev[40] ""
:LONG palins 0
:LONG ordered 0
:LONG total 0
:LONG t 0
:FCT strcmp { :CHAR &b[1] :CHAR &a[1]
  ::LONG k 1
  ::LONG r 0
  LOOP
    k a READY > k b READY > OR IF a READY b READY - &r = BREAK THEN
    a k PICK VAL b k PICK VAL - &r =
    r 0 != BREAKIF
    k 1 + &k =
  ENDLOOP
  r }
:FCT flip {
  ::LONG lo 1
  ::LONG hi 0
  ::CHAR tmp 0
  text READY &hi =
  LOOP
    lo hi >= BREAKIF
    text lo PICK VAL &tmp =
    text hi PICK VAL text lo PICK =
    tmp text hi PICK =
    lo 1 + &lo =
    hi 1 - &hi =
  ENDLOOP }
:FCT words {
  ::LONG i 1
  ::LONG j 0
  ::LONG n 0
  ::CHAR c 0
  0 prev SETREADY
  text READY &n =
  LOOP
    i n > BREAKIF
    0 word SETREADY
    LOOP
      i n > BREAKIF
      text i PICK VAL &c =
      c ' ' == BREAKIF
      c word APP
      i 1 + &i =
    ENDLOOP
    i 1 + &i =
    0 rev SETREADY
    word READY &j =
    word READY NLOOP word j PICK VAL rev APP j 1 - &j = ENDLOOP
    word rev COMPARE palins + &palins =
    prev word strcmp DUP 0 <= ordered + &ordered = total + &total =
    0 prev SETREADY word prev APP
  ENDLOOP }
:FCT main {
  GETMS &t =
  @M@ NLOOP flip words ENDLOOP
  GETMS t - "ms %ld\n" PRINT total palins 1000 * + ordered 1000000 * + "result %ld\n" PRINT GETKEY DROP }
