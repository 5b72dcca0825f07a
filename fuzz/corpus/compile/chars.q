:CHAR q[10] 'ab c' s[8] /a b/ p[8] (x y) d[20] "say \"hi\"" b[8] {x {y}
:INT x 1
:PTR p2 /* target */ x r[3] {x /* } */ x}
