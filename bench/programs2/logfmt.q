/* Log lines built with SPRINT: a time of day from a count of seconds (by /
   and MOD), then eight channel readings; two hexadecimal digits of a
   checksum of the line's characters are appended with APP, and the
   lengths and checksums added up. */
:CHAR line[200] ""
:DOUBLE readings[8] { 1.25 -0.5 3.75 12.125 -7.0625 0.03125 99.5 -42.25 }
:LONG secs 43000
:LONG csum 0
:LONG ch 0
:LONG k 0
:LONG d 0
:LONG total 0
:LONG t 0
:FCT hexdigit { :LONG v
  v 10 < IF v '0' + ELSE v 10 - 'A' + THEN line APP }
:FCT main {
  GETMS &t =
  @M@ NLOOP
    0 line SETREADY
    secs 60 MOD secs 60 / 60 MOD secs 3600 / 24 MOD "%02ld:%02ld:%02ld" line SPRINT
    1 &ch =
    8 NLOOP
      readings ch PICK VAL ch " %ld=%.3lf" line SPRINT
      ch 1 + &ch =
    ENDLOOP
    0 &csum =
    1 &k =
    line READY NLOOP csum line k PICK VAL k * + &csum = k 1 + &k = ENDLOOP
    csum 255 BINAND &d =
    d 4 BSHIFT hexdigit d 15 BINAND hexdigit
    total line READY + csum + &total =
    line line READY PICK VAL line line READY 1 - PICK VAL 256 * + total + &total =
    secs 37 + &secs =
    readings secs 8 MOD 1 + PICK VAL 0.5 + readings secs 8 MOD 1 + PICK =
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %ld\n" PRINT GETKEY DROP }
