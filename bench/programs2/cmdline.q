/* A line of commands (SET channel value, GET channel, RATE n, ZERO, each
   ended by a semicolon) parsed character by character by a state machine:
   the command word hashed, then the channel, then a value with a sign and
   decimals; a SET stores through a PTR local into the channel's setting, a
   GET adds the setting up, an unknown word is counted. */
:CHAR line[400] "SET 3 -83.06;SET 2 -74.07;ZERO;SET 2 -53.08;SET 7 72.15;ZERO;GET 1;GET 7;SET 4 71.17;SET 3 73.39;GET 3;SET 4 -12.70;GET 1;GET 8;GET 7;GET 8;GET 8;SET 4 89.99;SET 5 -43.93;SET 2 65.53;SET 6 62.53;SET 2 -43.88;SET 8 -8.11;ZERO;GET 2;SET 5 -36.91;SET 6 59.45;SET 2 -7.27;GET 3;GET 7;SET 8 21.57;SET 5 55.70;SET 7 -87.48;STOP;SET 3 29.84;SET 8 33.36;SET 7 -78.72;SET 3 58.99;STOP;GET 7;SET 1 7.5;GET 1;"
:DOUBLE settings[8] {}
:LONG hset 0
:LONG hget 0
:LONG hrate 0
:LONG hzero 0
:LONG rate 0
:LONG unknown 0
:DOUBLE total 0.0
:LONG t 0
:FCT wordhash { :CHAR &w[1]
  ::LONG h 0
  ::LONG k 1
  w READY NLOOP h 31 * w k PICK VAL + 10007 MOD &h = k 1 + &k = ENDLOOP
  h }
:FCT parse {
  ::INT state 0
  ::CHAR c 0
  ::LONG h 0
  ::LONG ch 0
  ::DOUBLE v 0.0
  ::DOUBLE scale 1.0
  ::LONG neg 0
  ::LONG frac 0
  ::LONG i 1
  ::PTR slot 0
  line READY NLOOP
    line i PICK VAL &c =
    c ';' == IF
      h hset == IF
        settings ch PICK &slot =
        v scale / neg IF CHS THEN &slot =
      ELSE h hget == IF
        total slot ch * + &total =
      ELSE h hrate == IF
        ch &rate =
      ELSE h hzero == IF
        0.0 settings =
      ELSE
        unknown 1 + &unknown =
      THEN THEN THEN THEN
      0 &state = 0 &h = 0 &ch = 0.0 &v = 1.0 &scale = 0 &neg = 0 &frac =
    ELSE c ' ' == IF
      state 1 + &state =
    ELSE state 0 == IF
      h 31 * c + 10007 MOD &h =
    ELSE state 1 == IF
      ch 10 * c + '0' - &ch =
      h hget == IF settings ch PICK &slot = THEN
    ELSE c '-' == IF
      1 &neg =
    ELSE c '.' == IF
      1 &frac =
    ELSE
      v 10.0 * c '0' - + &v =
      frac IF scale 10.0 * &scale = THEN
    THEN THEN THEN THEN THEN THEN
    i 1 + &i =
  ENDLOOP }
:FCT main {
  GETMS &t =
  8 settings SETREADY
  "SET" wordhash &hset = "GET" wordhash &hget =
  "RATE" wordhash &hrate = "ZERO" wordhash &hzero =
  @M@ NLOOP
    parse
    total rate + &total =
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total unknown + "result %.4lf\n" PRINT GETKEY DROP }
