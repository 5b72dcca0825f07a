:INSERT /User/self.q
:STATIC 1 :INT PUB y 2
:IFDEF y :FCT f { "}" /* } */ 1 { 2 } } :ENDIF
