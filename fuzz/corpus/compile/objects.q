:NAMELIST n1 n2 { a b }
:RTGMGR r
:STTR t {1}
:XML x { <a/> }
:XLB b
:POLYFCT a {1 2 3} c {4 5
6} f {} e
