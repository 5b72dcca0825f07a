:SEARCH /User :INCLUDE lib.q :INSERT /User/part.q
:PRINT "loaded"
:PROGRESS 0x434241
:FCT main { twice g }
