/* 64 frame records (an INT id, a LONG time stamp, a FLOAT level, a CHAR
   flag) in a STRUCT array: each pass moves every record on through a
   reference local bound in the loop, then folds each record's fields into
   a Fletcher sum (by MOD) and a shift-and-exclusive-or hash in a function
   that takes the record as a reference. */
:STRUCT Frame { :INT id 0 :LONG stamp 0 :FLOAT level 0.0 :CHAR flag 0 }
:Frame frames[64] {}
:LONG s1 0
:LONG s2 0
:LONG h 0
:LONG v 0
:LONG k 0
:LONG total 0
:LONG t 0
:FCT fold { :Frame &f
  f.id f.stamp 255 BINAND + f.flag 255 BINAND + f.level 4.0 * + &v =
  s1 v + 255 MOD &s1 =
  s2 s1 + 255 MOD &s2 =
  h -5 BSHIFT h 3 BSHIFT BINEOR v BINEOR 65535 BINAND &h = }
:FCT main {
  GETMS &t =
  1 &k =
  64 NLOOP
    frames k PICK :Frame &init
    k 997 * &init.id =
    k k * &init.stamp =
    k 0.5 * &init.level =
    k &init.flag =
    k 1 + &k =
  ENDLOOP
  @M@ NLOOP
    1 &k =
    64 NLOOP
      frames k PICK :Frame &f
      f.stamp f.id 3 * + &f.stamp =
      f.level 0.25 + &f.level =
      f.level 50.0 > IF f.level 50.0 - &f.level = THEN
      f.stamp 7 MOD 0 == IF f.flag 1 + &f.flag = THEN
      k 1 + &k =
    ENDLOOP
    0 &s1 = 0 &s2 = 0 &h =
    1 &k =
    64 NLOOP frames k PICK fold k 1 + &k = ENDLOOP
    total s1 + s2 256 * + h 65536 * + &total =
  ENDLOOP
  GETMS t - "ms %ld\n" PRINT total "result %ld\n" PRINT GETKEY DROP }
