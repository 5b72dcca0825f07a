:STRUCT Three { :LONG a 10 :LONG b 20 :LONG c 30 }
:Three gap {1 - 3}
:FCT main { :Three t t.b }
