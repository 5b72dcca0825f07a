:LONG n 5
:PTR p 5 q n
:PTR list[1] {1 "txt" n :INT {1 2 3}}
:FCT main { 1 2 + }
:FCT twice { :INT x $ x = x * 2 $ x }
