Commentary /* :FOO */ here
:INT _a 1 @b 2 Z9 3
:FCT main { "xy" SETDFCIN 7 ::LONG k 4 k HALT 40 }
