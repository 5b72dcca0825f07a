#pragma once

// The one table of the language's instruction numbers.
//
// Every keyword and every internal instruction of compiled code has a fixed
// number (its ExecCode). Compiled code stores these numbers, so a row's number
// never changes. The keyword dictionary, the ExecCode enumeration, the
// interpreter's dispatch table and the developer listings are all generated
// from the rows below; nothing else lists the keywords.
//
// Each row is one of
//   KEYWORD(Identifier, "TEXT", number, Family, Operands, "( before -- after )")
//   INSTRUCTION(Identifier, "NAME", number, Family, Operands, "( before -- after )")
// Identifier becomes the enumerator ec<Identifier>. TEXT is the keyword as the
// dictionary registers it (upper case or punctuation, byte for byte). An
// INSTRUCTION is written only by the compiler and has no keyword; the
// dictionary shows it as "(NAME)", code listings as NAME. Family names the
// handler group that executes the number (see KeywordFamily.h); the
// interpreter attaches its handlers by family. Operands is the layout of the
// bytes that follow the number in a code stream (see OperandLayout.h): None
// for every keyword but the control words. The last column is the stack
// effect, deepest item first and the top of the stack rightmost, brackets
// marking optional items, "a | b" results that differ by outcome, and
// "( ... ) or ( ... )" a keyword whose top item picks one of several forms.
// Every row has one (InstructionInfo.h checks it when compiling).
//
// Rows stand in ascending number order. Number 121 has two keywords ("!=" and
// "<>"); number 122 is unassigned and has no row.
#define QEL_INSTRUCTION_TABLE(KEYWORD, INSTRUCTION) \
    KEYWORD(CHAR,           "CHAR",           0,   TypeWord,           None,          "( -- type )") \
    KEYWORD(INT,            "INT",            1,   TypeWord,           None,          "( -- type )") \
    KEYWORD(LONG,           "LONG",           2,   TypeWord,           None,          "( -- type )") \
    KEYWORD(FLOAT,          "FLOAT",          3,   TypeWord,           None,          "( -- type )") \
    KEYWORD(DOUBLE,         "DOUBLE",         4,   TypeWord,           None,          "( -- type )") \
    KEYWORD(PTR,            "PTR",            5,   TypeWord,           None,          "( -- type )") \
    KEYWORD(IS_NUMERIC,     "IS_NUMERIC",     6,   TypeTest,           None,          "( x -- x flag )") \
    KEYWORD(IS_CHARARRAY,   "IS_CHARARRAY",   7,   TypeTest,           None,          "( x -- x flag )") \
    KEYWORD(IS_PTRARRAY,    "IS_PTRARRAY",    8,   TypeTest,           None,          "( x -- x flag )") \
    KEYWORD(IS_XML,         "IS_XML",         9,   TypeTest,           None,          "( x -- x flag )") \
    KEYWORD(IS_FCT,         "IS_FCT",         10,  TypeTest,           None,          "( x -- x flag )") \
    KEYWORD(IS_ARRAY,       "IS_ARRAY",       11,  TypeTest,           None,          "( x -- x flag )") \
    KEYWORD(IS_STTR,        "IS_STTR",        12,  TypeTest,           None,          "( x -- x flag )") \
    INSTRUCTION(NOOP,           "NOOP",           13,  Internal,           None,          "( -- )") \
    INSTRUCTION(INLINEFETCH,    "INLINEFETCH",    14,  Internal,           InlineValue,   "( -- value )") \
    INSTRUCTION(STK_FETCH,      "STK_FETCH",      15,  Internal,           Handle,        "( -- value )") \
    INSTRUCTION(RELFETCH,       "RELFETCH",       16,  Internal,           Local,         "( -- value )") \
    INSTRUCTION(PTRFLAG,        "PTRFLAG",        17,  Internal,           HandleAndSlot, "( -- value )") \
    INSTRUCTION(JUMP_EXEC,      "JUMP_EXEC",      18,  Internal,           Handle,        "( -- )") \
    INSTRUCTION(SKIP_CODE,      "SKIP_CODE",      19,  Internal,           Offset,        "( -- )") \
    INSTRUCTION(RELPTR,         "RELPTR",         20,  Internal,           LocalAndSlot,  "( -- value )") \
    INSTRUCTION(ADR,            "ADR",            21,  Internal,           Handle,        "( -- address )") \
    INSTRUCTION(RELADDR,        "RELADDR",        22,  Internal,           Local,         "( -- address )") \
    INSTRUCTION(RELREF,         "RELREF",         23,  Internal,           Local,         "( address -- )") \
    INSTRUCTION(RELSTRUCT,      "RELSTRUCT",      24,  Internal,           MemberAndSlot, "( -- value )") \
    INSTRUCTION(RELSTRUCTADDR,  "RELSTRUCTADDR",  25,  Internal,           Member,        "( -- address )") \
    KEYWORD(IF,             "IF",             26,  Control,            Offset,        "( flag -- )") \
    KEYWORD(ELSE,           "ELSE",           27,  Control,            Offset,        "( -- )") \
    KEYWORD(THEN,           "THEN",           28,  Control,            None,          "( -- )") \
    KEYWORD(LOOP,           "LOOP",           29,  Control,            None,          "( -- )") \
    KEYWORD(NLOOP,          "NLOOP",          30,  Control,            LoopOffset,    "( n -- )") \
    KEYWORD(ENDLOOP,        "ENDLOOP",        31,  Control,            LoopOffset,    "( -- )") \
    KEYWORD(BREAKIF,        "BREAKIF",        32,  Control,            Offset,        "( flag -- )") \
    KEYWORD(BREAK,          "BREAK",          33,  Control,            Offset,        "( -- )") \
    KEYWORD(RETURN,         "RETURN",         34,  Control,            None,          "( -- )") \
    KEYWORD(IDLE,           "IDLE",           35,  ProgramStop,        None,          "( -- )") \
    KEYWORD(TIDLE,          "TIDLE",          36,  ProgramStop,        None,          "( seconds -- )") \
    KEYWORD(HALT,           "HALT",           37,  ProgramStop,        None,          "( -- )") \
    KEYWORD(ONCYCLE,        "ONCYCLE",        38,  TimeManager,        None,          "( seconds n fct -- )") \
    KEYWORD(OFFCYCLE,       "OFFCYCLE",       39,  TimeManager,        None,          "( n -- )") \
    KEYWORD(ONTIME,         "ONTIME",         40,  TimeManager,        None,          "( secs fct -- )") \
    KEYWORD(OFFTIME,        "OFFTIME",        41,  TimeManager,        None,          "( -- )") \
    KEYWORD(ONTIC,          "ONTIC",          42,  TimeManager,        None,          "( fct -- )") \
    KEYWORD(OFFTIC,         "OFFTIC",         43,  TimeManager,        None,          "( -- )") \
    KEYWORD(ONKBD,          "ONKBD",          44,  AppKeyManager,      None,          "( fct -- )") \
    KEYWORD(OFFKBD,         "OFFKBD",         45,  AppKeyManager,      None,          "( -- )") \
    KEYWORD(ONCOMM,         "ONCOMM",         46,  IOManager,          None,          "( char fct -- )") \
    KEYWORD(OFFCOMM,        "OFFCOMM",        47,  IOManager,          None,          "( -- )") \
    KEYWORD(ONA2D,          "ONA2D",          48,  A2dManager,         None,          "( fct group -- )") \
    KEYWORD(OFFA2D,         "OFFA2D",         49,  A2dManager,         None,          "( group -- )") \
    KEYWORD(ONSOFT,         "ONSOFT",         50,  AppKeyManager,      None,          "( label fct key [bar] -- )") \
    KEYWORD(OFFSOFT,        "OFFSOFT",        51,  AppKeyManager,      None,          "( key [bar] -- )") \
    KEYWORD(ONREADY,        "ONREADY",        52,  IOManager,          None,          "( [fct|n] path -- )") \
    KEYWORD(NEWSOFT,        "NEWSOFT",        53,  AppKeyManager,      None,          "( sys sepattr sepchar labelattr rows flags keys -- bar )") \
    KEYWORD(MAKESOFT,       "MAKESOFT",       54,  AppKeyManager,      None,          "( sepattr sepchar labelattr rows flags keys -- )") \
    KEYWORD(FREESOFT,       "FREESOFT",       55,  AppKeyManager,      None,          "( [bar] -- )") \
    KEYWORD(HIDESOFT,       "HIDESOFT",       56,  AppKeyManager,      None,          "( [bar] -- )") \
    KEYWORD(SHOWSOFT,       "SHOWSOFT",       57,  AppKeyManager,      None,          "( [bar] -- )") \
    KEYWORD(USESOFT,        "USESOFT",        58,  AppKeyManager,      None,          "( [bar] -- )") \
    KEYWORD(SOFTSETM,       "SOFTSETM",       59,  AppKeyManager,      None,          "( level [bar] -- )") \
    KEYWORD(SOFTGETM,       "SOFTGETM",       60,  AppKeyManager,      None,          "( [bar] -- level )") \
    KEYWORD(SOFTWIDE,       "SOFTWIDE",       61,  AppKeyManager,      None,          "( -- 5 )") \
    KEYWORD(SOFTISACTIVE,   "SOFTISACTIVE",   62,  AppKeyManager,      None,          "( [bar] -- state )") \
    KEYWORD(GLOBALKEYS,     "GLOBALKEYS",     63,  AppKeyManager,      None,          "( flag -- )") \
    KEYWORD(PLUS,           "+",              64,  MathBinaryMixed,    None,          "( a b -- c )") \
    KEYWORD(MINUS,          "-",              65,  MathBinaryMixed,    None,          "( a b -- c )") \
    KEYWORD(TIMES,          "*",              66,  MathBinaryMixed,    None,          "( a b -- c )") \
    KEYWORD(DIVIDE,         "/",              67,  MathBinaryMixed,    None,          "( a b -- c )") \
    KEYWORD(POWER,          "^",              68,  MathBinaryReal,     None,          "( a b -- c )") \
    KEYWORD(CHS,            "CHS",            69,  MathUnaryInteger,   None,          "( a -- b )") \
    KEYWORD(ABS,            "ABS",            70,  MathUnaryInteger,   None,          "( a -- b )") \
    KEYWORD(POLY,           "POLY",           71,  CurveMath,          None,          "( coeffs x -- y )") \
    KEYWORD(SQRT,           "SQRT",           72,  MathUnaryReal,      None,          "( a -- b )") \
    KEYWORD(LOG,            "LOG",            73,  MathUnaryReal,      None,          "( a -- b )") \
    KEYWORD(EXP,            "EXP",            74,  MathUnaryReal,      None,          "( a -- b )") \
    KEYWORD(LGT,            "LGT",            75,  MathUnaryReal,      None,          "( a -- b )") \
    KEYWORD(DEG,            "DEG",            76,  AngleUnits,         None,          "( -- )") \
    KEYWORD(RAD,            "RAD",            77,  AngleUnits,         None,          "( -- )") \
    KEYWORD(SIN,            "SIN",            78,  MathUnaryReal,      None,          "( a -- b )") \
    KEYWORD(COS,            "COS",            79,  MathUnaryReal,      None,          "( a -- b )") \
    KEYWORD(TAN,            "TAN",            80,  MathUnaryReal,      None,          "( a -- b )") \
    KEYWORD(ASIN,           "ASIN",           81,  MathUnaryReal,      None,          "( a -- b )") \
    KEYWORD(ACOS,           "ACOS",           82,  MathUnaryReal,      None,          "( a -- b )") \
    KEYWORD(ATAN,           "ATAN",           83,  MathUnaryReal,      None,          "( a -- b )") \
    KEYWORD(ATAN2,          "ATAN2",          84,  MathBinaryReal,     None,          "( a b -- c )") \
    KEYWORD(MOD,            "MOD",            85,  MathBinaryInteger,  None,          "( a b -- c )") \
    KEYWORD(BSHIFT,         "BSHIFT",         86,  MathBinaryInteger,  None,          "( a b -- c )") \
    KEYWORD(BINAND,         "BINAND",         87,  MathBinaryInteger,  None,          "( a b -- c )") \
    KEYWORD(BINIOR,         "BINIOR",         88,  MathBinaryInteger,  None,          "( a b -- c )") \
    KEYWORD(BINEOR,         "BINEOR",         89,  MathBinaryInteger,  None,          "( a b -- c )") \
    KEYWORD(BINCMP,         "BINCMP",         90,  MathUnaryInteger,   None,          "( a -- b )") \
    KEYWORD(INTERPOL,       "INTERPOL",       91,  Interpolation,      None,          "( ys xs x -- y )") \
    KEYWORD(REGRESS,        "REGRESS",        92,  CurveMath,          None,          "( order xs ys out [flag] -- det )") \
    KEYWORD(SUM,            "SUM",            93,  MathMisc,           None,          "( array -- sum )") \
    KEYWORD(UPC,            "UPC",            94,  MathUnaryInteger,   None,          "( a -- b )") \
    KEYWORD(LWC,            "LWC",            95,  MathUnaryInteger,   None,          "( a -- b )") \
    KEYWORD(TRIM,           "TRIM",           96,  MathMisc,           None,          "( chararray -- chararray )") \
    KEYWORD(MIN,            "MIN",            97,  MathBinaryMixed,    None,          "( a b -- c )") \
    KEYWORD(MAX,            "MAX",            98,  MathBinaryMixed,    None,          "( a b -- c )") \
    KEYWORD(RND,            "RND",            99,  MathMisc,           None,          "( -- x )") \
    KEYWORD(RANDOMIZE,      "RANDOMIZE",      100, MathMisc,           None,          "( -- )") \
    KEYWORD(SIZE,           "SIZE",           101, ArrayWords,         None,          "( array -- size )") \
    KEYWORD(RESIZE,         "RESIZE",         102, ArrayWords,         None,          "( n array -- )") \
    KEYWORD(READY,          "READY",          103, ArrayWords,         None,          "( array -- ready )") \
    KEYWORD(SETREADY,       "SETREADY",       104, ArrayWords,         None,          "( n array -- )") \
    KEYWORD(FIND,           "FIND",           105, ArrayWords,         None,          "( array [subscripts] target -- position )") \
    KEYWORD(PFIND,          "PFIND",          106, ArrayWords,         None,          "( array target -- position )") \
    KEYWORD(PICK,           "PICK",           107, ArrayWords,         None,          "( array n -- handle )") \
    KEYWORD(SUBSET,         "SUBSET",         108, ArrayWords,         None,          "( array start end -- subset )") \
    KEYWORD(MAKE,           "MAKE",           109, MakeFree,           None,          "( type count -- array 0 | 1 )") \
    KEYWORD(MAKE4,          "MAKE4",          110, MakeFree,           None,          "( type count level -- array 0 | 1 )") \
    KEYWORD(FREE,           "FREE",           111, MakeFree,           None,          "( value -- )") \
    KEYWORD(AMOVE,          "AMOVE",          112, ArrayWords,         None,          "( dst src count array -- )") \
    KEYWORD(INSERT,         "INSERT",         113, ArrayWords,         None,          "( source pos dest -- )") \
    KEYWORD(DELETE,         "DELETE",         114, ArrayWords,         None,          "( pos count array -- )") \
    KEYWORD(COMPARE,        "COMPARE",        115, ArrayWords,         None,          "( a b -- flag )") \
    KEYWORD(APP,            "APP",            116, ArrayWords,         None,          "( item array -- )") \
    KEYWORD(LOCK,           "LOCK",           117, ArrayWords,         None,          "( flag array -- )") \
    KEYWORD(AMAXI,          "AMAXI",          118, ArrayWords,         None,          "( array -- position )") \
    KEYWORD(AMINI,          "AMINI",          119, ArrayWords,         None,          "( array -- position )") \
    KEYWORD(EQUAL,          "==",             120, MathBinaryInteger,  None,          "( a b -- flag )") \
    KEYWORD(NOT_EQUAL,      "!=",             121, MathBinaryInteger,  None,          "( a b -- flag )") \
    KEYWORD(NOT_EQUAL_ALT,  "<>",             121, MathBinaryInteger,  None,          "( a b -- flag )") \
    KEYWORD(LESS,           "<",              123, MathBinaryInteger,  None,          "( a b -- flag )") \
    KEYWORD(GREATER,        ">",              124, MathBinaryInteger,  None,          "( a b -- flag )") \
    KEYWORD(GREATER_EQUAL,  ">=",             125, MathBinaryInteger,  None,          "( a b -- flag )") \
    KEYWORD(LESS_EQUAL,     "<=",             126, MathBinaryInteger,  None,          "( a b -- flag )") \
    KEYWORD(NOT,            "NOT",            127, MathUnaryInteger,   None,          "( a -- flag )") \
    KEYWORD(AND,            "AND",            128, MathBinaryInteger,  None,          "( a b -- flag )") \
    KEYWORD(OR,             "OR",             129, MathBinaryInteger,  None,          "( a b -- flag )") \
    KEYWORD(SAME,           "SAME",           130, MathBinaryInteger,  None,          "( a b -- flag )") \
    KEYWORD(PRINT,          "PRINT",          131, IOManager,          None,          "( items format [path] -- )") \
    KEYWORD(ENTER,          "ENTER",          132, IOManager,          None,          "( variables format [path] -- count )") \
    KEYWORD(SPRINT,         "SPRINT",         133, IOManager,          None,          "( items format path|chars -- )") \
    KEYWORD(SENTER,         "SENTER",         134, IOManager,          None,          "( variables format path|chars -- count )") \
    KEYWORD(READLINE,       "READLINE",       135, IOManager,          None,          "( variables [path] -- found assigned )") \
    KEYWORD(BPRINT,         "BPRINT",         136, BinaryRecords,      None,          "( item path -- n )") \
    KEYWORD(BENTER,         "BENTER",         137, BinaryRecords,      None,          "( item path -- n )") \
    KEYWORD(OPEN_LCD,       "OPEN_LCD",       138, IOManager,          None,          "( -- path 0 )") \
    KEYWORD(OPEN_COMM,      "OPEN_COMM",      139, IOManager,          None,          "( -- path 0 )") \
    KEYWORD(OPEN_FILE,      "OPEN_FILE",      140, IOManager,          None,          "( mode name -- path 0 | 1 )") \
    KEYWORD(OPEN_FILE_ASK,  "OPEN_FILE_ASK",  141, IOManager,          None,          "( mode name title options -- path 0 | 1 )") \
    KEYWORD(OPEN_CHARS,     "OPEN_CHARS",     142, IOManager,          None,          "( [chars] -- path 0 )") \
    KEYWORD(OPEN_BUFF,      "OPEN_BUFF",      143, IOManager,          None,          "( size -- path 0 )") \
    KEYWORD(OPEN_KBD,       "OPEN_KBD",       144, IOManager,          None,          "( -- path 0 )") \
    KEYWORD(OPEN_QUE,       "OPEN_QUE",       145, IOManager,          None,          "( size -- path 0 )") \
    KEYWORD(OPEN_NET,       "OPEN_NET",       146, IOManager,          None,          "( port id -- path 0 )") \
    KEYWORD(SEARCH,         "SEARCH",         147, IOManager,          None,          "( path text [mode] -- flag )") \
    KEYWORD(CLOSE,          "CLOSE",          148, IOManager,          None,          "( path -- )") \
    KEYWORD(PATHSTAT,       "PATHSTAT",       149, IOManager,          None,          "( selector path -- n | read write size type )") \
    KEYWORD(SETEMPTY,       "SETEMPTY",       150, IOManager,          None,          "( offset ref path -- )") \
    KEYWORD(SETFILL,        "SETFILL",        151, IOManager,          None,          "( offset ref path -- )") \
    KEYWORD(ISEMPTY,        "ISEMPTY",        152, IOManager,          None,          "( path -- flag )") \
    KEYWORD(XFER,           "XFER",           153, IOManager,          None,          "( source destination fct|n -- )") \
    KEYWORD(XFERSTOP,       "XFERSTOP",       154, IOManager,          None,          "( source destination -- )") \
    KEYWORD(GETCH,          "GETCH",          155, IOManager,          None,          "( path -- char )") \
    KEYWORD(PUTCH,          "PUTCH",          156, IOManager,          None,          "( char path -- result )") \
    KEYWORD(UNGETCH,        "UNGETCH",        157, IOManager,          None,          "( char path -- result )") \
    KEYWORD(CONVERTIN,      "CONVERTIN",      158, IOManager,          None,          "( text path -- )") \
    KEYWORD(CONVERTOUT,     "CONVERTOUT",     159, IOManager,          None,          "( text path -- )") \
    KEYWORD(GETCONVERTOUT,  "GETCONVERTOUT",  160, IOManager,          None,          "( [destination] path -- )") \
    KEYWORD(GETCONVERTIN,   "GETCONVERTIN",   161, IOManager,          None,          "( [destination] path -- )") \
    KEYWORD(RESET,          "RESET",          162, IOManager,          None,          "( path -- )") \
    KEYWORD(IOERR,          "IOERR",          163, IOManager,          None,          "( path -- error )") \
    KEYWORD(IOCLEAR,        "IOCLEAR",        164, IOManager,          None,          "( path -- )") \
    KEYWORD(SETDFCOUT,      "SETDFCOUT",      165, IOManager,          None,          "( text -- )") \
    KEYWORD(SETDFCIN,       "SETDFCIN",       166, IOManager,          None,          "( text -- )") \
    KEYWORD(GETDFCOUT,      "GETDFCOUT",      167, IOManager,          None,          "( [destination] -- )") \
    KEYWORD(GETDFCIN,       "GETDFCIN",       168, IOManager,          None,          "( [destination] -- )") \
    KEYWORD(RESETDFC,       "RESETDFC",       169, DefaultFilters,     None,          "( -- )") \
    KEYWORD(CLEAR,          "CLEAR",          170, Console,            None,          "( -- )") \
    KEYWORD(CLREOL,         "CLREOL",         171, Console,            None,          "( -- )") \
    KEYWORD(SETCURSOR,      "SETCURSOR",      172, WindowWords,        None,          "( type -- )") \
    KEYWORD(SETATTR,        "SETATTR",        173, WindowWords,        None,          "( attribute -- )") \
    KEYWORD(BLKATTR,        "BLKATTR",        174, WindowWords,        None,          "( rect attribute -- )") \
    KEYWORD(SCRLOCK,        "SCRLOCK",        175, WindowWords,        None,          "( flag -- )") \
    KEYWORD(POSXY,          "POSXY",          176, WindowWords,        None,          "( point -- )") \
    KEYWORD(GETTEXT,        "GETTEXT",        177, WindowWords,        None,          "( rect path|chars [attribute] -- )") \
    KEYWORD(PUTTEXT,        "PUTTEXT",        178, WindowWords,        None,          "( rect path|chars [attribute] -- )") \
    KEYWORD(WINDOW,         "WINDOW",         179, WindowWords,        None,          "( rect border [label2] [label1] -- )") \
    KEYWORD(GETWINDOW,      "GETWINDOW",      180, WindowWords,        None,          "( array -- )") \
    KEYWORD(PUTWINDOW,      "PUTWINDOW",      181, WindowWords,        None,          "( array -- )") \
    KEYWORD(GETDISP,        "GETDISP",        182, WindowWords,        None,          "( rect -- saved )") \
    KEYWORD(PUTDISP,        "PUTDISP",        183, WindowWords,        None,          "( saved -- )") \
    KEYWORD(MOVETEXT,       "MOVETEXT",       184, WindowWords,        None,          "( point rect -- )") \
    KEYWORD(DISPWIDTH,      "DISPWIDTH",      185, WindowWords,        None,          "( -- width )") \
    KEYWORD(DISPHEIGHT,     "DISPHEIGHT",     186, WindowWords,        None,          "( -- height )") \
    KEYWORD(ALPHA,          "ALPHA",          187, DisplayManager,     None,          "( flag -- )") \
    KEYWORD(GETALPHA,       "GETALPHA",       188, DisplayManager,     None,          "( -- flag )") \
    KEYWORD(DISPUPDATE,     "DISPUPDATE",     189, DisplayManager,     None,          "( n -- )") \
    KEYWORD(GTMODE,         "GTMODE",         190, DisplayManager,     None,          "( mode -- )") \
    KEYWORD(GTMDGET,        "GTMDGET",        191, DisplayManager,     None,          "( -- mode )") \
    KEYWORD(BACKLIGHT,      "BACKLIGHT",      192, DisplayManager,     None,          "( n -- )") \
    KEYWORD(ISBACKLIGHT,    "ISBACKLIGHT",    193, DisplayManager,     None,          "( -- state )") \
    KEYWORD(CONTRAST,       "CONTRAST",       194, DisplayManager,     None,          "( n -- )") \
    KEYWORD(GETCONTRAST,    "GETCONTRAST",    195, DisplayManager,     None,          "( -- contrast )") \
    KEYWORD(GSTATUS,        "GSTATUS",        196, DisplayManager,     None,          "( -- shown count )") \
    KEYWORD(GSETPORT,       "GSETPORT",       197, DisplayManager,     None,          "( n -- )") \
    KEYWORD(GGETPORT,       "GGETPORT",       198, DisplayManager,     None,          "( -- n )") \
    KEYWORD(GSHOWPORT,      "GSHOWPORT",      199, DisplayManager,     None,          "( n -- )") \
    KEYWORD(GRAPH,          "GRAPH",          200, DisplayManager,     None,          "( flag -- )") \
    KEYWORD(GETGRAPH,       "GETGRAPH",       201, DisplayManager,     None,          "( -- flag )") \
    KEYWORD(GHEIGHT,        "GHEIGHT",        202, DisplayManager,     None,          "( -- height )") \
    KEYWORD(GWIDTH,         "GWIDTH",         203, DisplayManager,     None,          "( -- width )") \
    KEYWORD(GWINDOW,        "GWINDOW",        204, DisplayManager,     None,          "( rect -- )") \
    KEYWORD(GWIGET,         "GWIGET",         205, DisplayManager,     None,          "( [array] -- [rect] )") \
    KEYWORD(GINIT,          "GINIT",          206, DisplayManager,     None,          "( -- )") \
    KEYWORD(GMODE,          "GMODE",          207, DisplayManager,     None,          "( mode -- )") \
    KEYWORD(GMDGET,         "GMDGET",         208, DisplayManager,     None,          "( -- mode )") \
    KEYWORD(GSCALE,         "GSCALE",         209, DisplayManager,     None,          "( rect -- )") \
    KEYWORD(GSCGET,         "GSCGET",         210, DisplayManager,     None,          "( [array] -- [rect] )") \
    KEYWORD(GRMOVE,         "GRMOVE",         211, DisplayManager,     None,          "( point -- )") \
    KEYWORD(GMOVE,          "GMOVE",          212, DisplayManager,     None,          "( point -- )") \
    KEYWORD(GWHERE,         "GWHERE",         213, DisplayManager,     None,          "( -- x y )") \
    KEYWORD(GRDRAW,         "GRDRAW",         214, DisplayManager,     None,          "( point -- )") \
    KEYWORD(GDRAW,          "GDRAW",          215, DisplayManager,     None,          "( point -- )") \
    KEYWORD(GPLOT,          "GPLOT",          216, DisplayManager,     None,          "( sym xs ys -- )") \
    KEYWORD(GICON,          "GICON",          217, DisplayManager,     None,          "( mask -- )") \
    KEYWORD(GCLEAR,         "GCLEAR",         218, DisplayManager,     None,          "( -- )") \
    KEYWORD(GBOX,           "GBOX",           219, DisplayManager,     None,          "( kind rect -- )") \
    KEYWORD(GSHIFT,         "GSHIFT",         220, DisplayManager,     None,          "( point rect -- )") \
    KEYWORD(GISIZE,         "GISIZE",         221, DisplayManager,     None,          "( rect -- size )") \
    KEYWORD(GIGET,          "GIGET",          222, DisplayManager,     None,          "( path|chars rect -- )") \
    KEYWORD(GIPUT,          "GIPUT",          223, DisplayManager,     None,          "( path|chars rect -- )") \
    KEYWORD(GPGET,          "GPGET",          224, DisplayManager,     None,          "( point -- value )") \
    KEYWORD(GPPUT,          "GPPUT",          225, DisplayManager,     None,          "( point -- )") \
    KEYWORD(GSCROLL,        "GSCROLL",        226, DisplayManager,     None,          "( x y -- )") \
    KEYWORD(GLABEL,         "GLABEL",         227, DisplayManager,     None,          "( text -- )") \
    KEYWORD(GLSIZE,         "GLSIZE",         228, DisplayManager,     None,          "( text -- height width )") \
    KEYWORD(GLORG,          "GLORG",          229, DisplayManager,     None,          "( n -- )") \
    KEYWORD(GLDIR,          "GLDIR",          230, DisplayManager,     None,          "( d -- )") \
    KEYWORD(GETKEY,         "GETKEY",         231, AppKeyManager,      None,          "( -- key )") \
    KEYWORD(GETKEY2,        "GETKEY2",        232, AppKeyManager,      None,          "( ms flag -- key )") \
    KEYWORD(GETKEYDEF,      "GETKEYDEF",      233, AppKeyManager,      None,          "( flag -- )") \
    KEYWORD(UNGETKEY,       "UNGETKEY",       234, AppKeyManager,      None,          "( key -- 0 )") \
    KEYWORD(NEXTKEY,        "NEXTKEY",        235, AppKeyManager,      None,          "( -- key )") \
    KEYWORD(KBDDELAY,       "KBDDELAY",       236, KbdManager,         None,          "( ms -- )") \
    KEYWORD(KBDREPEAT,      "KBDREPEAT",      237, KbdManager,         None,          "( rate -- )") \
    KEYWORD(KBDCLICK,       "KBDCLICK",       238, KbdManager,         None,          "( flag -- )") \
    KEYWORD(BEEP,           "BEEP",           239, KbdManager,         None,          "( ms -- )") \
    KEYWORD(MESSBOX,        "MESSBOX",        240, WindowWords,        None,          "( [seconds] [keys] flags [label2] [label1] message -- key )") \
    KEYWORD(STDLINE,        "STDLINE",        241, StandardDialogs,    None,          "( text -- flag )") \
    KEYWORD(STDLINE2,       "STDLINE2",       242, StandardDialogs,    None,          "( [width rows] [format] label variable n -- flag )") \
    KEYWORD(STDEDIT,        "STDEDIT",        243, StandardDialogs,    None,          "( [name] text -- )") \
    KEYWORD(STDMENU,        "STDMENU",        244, StandardDialogs,    None,          "( [softkeys] [title] flags [keys2] [keys] text -- key )") \
    KEYWORD(SETTARGET,      "SETTARGET",      245, StandardDialogs,    None,          "( text -- )") \
    KEYWORD(GETTARGET,      "GETTARGET",      246, StandardDialogs,    None,          "( [destination] -- )") \
    KEYWORD(EDOPEN,         "EDOPEN",         247, EditManager,        None,          "( chars|[path] [sys count rows] -- editor 0 | 1 )") \
    KEYWORD(EDCLOSE,        "EDCLOSE",        248, EditManager,        None,          "( editor -- )") \
    KEYWORD(EDCTL,          "EDCTL",          249, EditManager,        None,          "( codes editor -- )") \
    KEYWORD(EDSTAT,         "EDSTAT",         250, EditManager,        None,          "( [line] selector editor -- item )") \
    KEYWORD(EDWRITE,        "EDWRITE",        251, EditManager,        None,          "( codes editor -- )") \
    KEYWORD(EDKEY,          "EDKEY",          252, EditManager,        None,          "( codes editor -- )") \
    KEYWORD(EDWINDOW,       "EDWINDOW",       253, EditManager,        None,          "( rect frame editor -- )") \
    KEYWORD(EDDEFKEY,       "EDDEFKEY",       254, EditManager,        None,          "( op key editor -- ) or ( op softkey hotkey label editor -- )") \
    KEYWORD(EDEXECUTE,      "EDEXECUTE",      255, EditManager,        None,          "( editor -- result )") \
    KEYWORD(FILER,          "FILER",          256, FileManager,        None,          "( [folder] -- )") \
    KEYWORD(FEDIT,          "FEDIT",          257, FileManager,        None,          "( name -- )") \
    KEYWORD(FVIEW,          "FVIEW",          258, FileManager,        None,          "( name -- )") \
    KEYWORD(SHOW,           "SHOW",           259, StackWords,         None,          "( n [path] -- )") \
    KEYWORD(FLUSH,          "FLUSH",          260, StackWords,         None,          "( ... -- )") \
    KEYWORD(DUP,            "DUP",            261, StackWords,         None,          "( a -- a a )") \
    KEYWORD(SWAP,           "SWAP",           262, StackWords,         None,          "( a b -- b a )") \
    KEYWORD(DROP,           "DROP",           263, StackWords,         None,          "( a -- )") \
    KEYWORD(ROT,            "ROT",            264, StackWords,         None,          "( a b c -- c b a )") \
    KEYWORD(STKSIZE,        "STKSIZE",        265, StackWords,         None,          "( -- n )") \
    KEYWORD(STKREADY,       "STKREADY",       266, StackWords,         None,          "( -- n )") \
    KEYWORD(STKRESIZE,      "STKRESIZE",      267, StackWords,         None,          "( n -- )") \
    KEYWORD(STKCHECK,       "STKCHECK",       268, StackWords,         None,          "( n -- )") \
    KEYWORD(MATHERR,        "MATHERR",        269, StackWords,         None,          "( flag -- )") \
    KEYWORD(ASSIGN,         "=",              270, StackWords,         None,          "( value address -- )") \
    KEYWORD(ADR_QUERY,      "ADR?",           271, StackWords,         None,          "( x -- x flag )") \
    KEYWORD(VAL,            "VAL",            272, StackWords,         None,          "( address -- value )") \
    KEYWORD(PVAL,           "PVAL",           273, StackWords,         None,          "( address -- handle )") \
    KEYWORD(PDRF,           "PDRF",           274, StackWords,         None,          "( pointer -- handle )") \
    KEYWORD(TYPE,           "TYPE",           275, StackWords,         None,          "( x -- x type )") \
    KEYWORD(PTRTOLL,        "PTRTOLL",        276, StackWords,         None,          "( x -- address type )") \
    KEYWORD(PTRSET,         "PTRSET",         277, StackWords,         None,          "( target pointer -- )") \
    KEYWORD(TIME,           "TIME",           278, TimeManager,        None,          "( secs -- second minute hour )") \
    KEYWORD(DATE,           "DATE",           279, TimeManager,        None,          "( secs -- day month year )") \
    KEYWORD(GETTZ,          "GETTZ",          280, TimeManager,        None,          "( [destination] -- )") \
    KEYWORD(SETTZ,          "SETTZ",          281, TimeManager,        None,          "( text -- )") \
    KEYWORD(GETTZALL,       "GETTZALL",       282, TimeManager,        None,          "( [destination] -- )") \
    KEYWORD(GETTDS,         "GETTDS",         283, TimeManager,        None,          "( -- secs )") \
    KEYWORD(SETTDS,         "SETTDS",         284, TimeManager,        None,          "( secs -- )") \
    KEYWORD(TD2SECS,        "TD2SECS",        285, TimeManager,        None,          "( second minute hour day month year -- secs )") \
    KEYWORD(SECS2TD,        "SECS2TD",        286, TimeManager,        None,          "( secs -- second minute hour day month year )") \
    KEYWORD(DAYOFWK,        "DAYOFWK",        287, TimeManager,        None,          "( day month year -- n )") \
    KEYWORD(DAYOFYR,        "DAYOFYR",        288, TimeManager,        None,          "( day month year -- n )") \
    KEYWORD(CTIME,          "CTIME",          289, TimeManager,        None,          "( [destination] secs -- )") \
    KEYWORD(GETMS,          "GETMS",          290, MsCount,            None,          "( -- ms )") \
    KEYWORD(SLEEP,          "SLEEP",          291, TimeManager,        None,          "( ms -- )") \
    KEYWORD(QEL,            "QEL",            292, SystemWords,        None,          "( [destination] -- )") \
    KEYWORD(MEM,            "MEM",            293, SystemWords,        None,          "( -- free free )") \
    KEYWORD(SYSID,          "SYSID",          294, ProgramLevel,       None,          "( -- sys )") \
    KEYWORD(SETID,          "SETID",          295, SystemWords,        None,          "( level value -- )") \
    KEYWORD(RUN,            "RUN",            296, ProgramLevel,       None,          "( path|file -- )") \
    KEYWORD(STKSHARE,       "STKSHARE",       297, ProgramLevel,       None,          "( flag -- )") \
    KEYWORD(COMPILE,        "COMPILE",        298, SystemWords,        None,          "( text [level] [xref-path] [error-path] [mode] -- fct 0 | 1 )") \
    KEYWORD(CALL,           "CALL",           299, ProgramLevel,       None,          "( fct -- )") \
    KEYWORD(SAFECALL,       "SAFECALL",       300, ProgramLevel,       None,          "( fct -- )") \
    KEYWORD(LINK,           "LINK",           301, ModuleWords,        None,          "( [sys [errpath] flag] file|name n|path -- r )") \
    KEYWORD(UNLINK,         "UNLINK",         302, ModuleWords,        None,          "( flag n|name sys -- r )") \
    KEYWORD(ISLINK,         "ISLINK",         303, ModuleWords,        None,          "( n|name sys -- flag )") \
    KEYWORD(SETMODNUM,      "SETMODNUM",      304, ModuleWords,        None,          "( n sys -- )") \
    KEYWORD(GETMODNUM,      "GETMODNUM",      305, ModuleWords,        None,          "( sys -- n )") \
    KEYWORD(KBDEXEC,        "KBDEXEC",        306, ProgramLevel,       None,          "( -- )") \
    KEYWORD(DEBUG,          "DEBUG",          307, DeveloperTools,     None,          "( -- )") \
    KEYWORD(DEBUGV,         "DEBUGV",         308, DeveloperTools,     None,          "( errors -- )") \
    KEYWORD(STRIP,          "STRIP",          309, DeveloperTools,     None,          "( -- )") \
    KEYWORD(XREF,           "XREF",           310, DeveloperTools,     None,          "( file out -- )") \
    KEYWORD(USES,           "USES",           311, DeveloperTools,     None,          "( path|addresses types mode name [sys] -- )") \
    KEYWORD(MODSIZE,        "MODSIZE",        312, ModuleWords,        None,          "( lo hi path [sys] -- )") \
    KEYWORD(FINDADDR,       "FINDADDR",       313, DeveloperTools,     None,          "( name [sys] -- value 0 | code -1 | 1 )") \
    KEYWORD(FINDTOKEN,      "FINDTOKEN",      314, DeveloperTools,     None,          "( flags address sys -- )") \
    KEYWORD(FLIST,          "FLIST",          315, FileManager,        None,          "( type pattern format [path] -- n )") \
    KEYWORD(FERASE,         "FERASE",         316, FileManager,        None,          "( name -- result )") \
    KEYWORD(FRENAME,        "FRENAME",        317, FileManager,        None,          "( old new -- result )") \
    KEYWORD(FCOPY,          "FCOPY",          318, FileManager,        None,          "( source destination [flag] -- result )") \
    KEYWORD(FMOVE,          "FMOVE",          319, FileManager,        None,          "( source destination [flag] -- result )") \
    KEYWORD(FUPDATE,        "FUPDATE",        320, FileManager,        None,          "( contents name -- result )") \
    KEYWORD(FGETTDS,        "FGETTDS",        321, FileManager,        None,          "( name -- secs )") \
    KEYWORD(FSETTDS,        "FSETTDS",        322, FileManager,        None,          "( secs name -- result )") \
    KEYWORD(FSIZE,          "FSIZE",          323, FileManager,        None,          "( name -- size )") \
    KEYWORD(FPARSE,         "FPARSE",         324, FileManager,        None,          "( [folder-destination] [name-destination] path -- )") \
    KEYWORD(FMERGE,         "FMERGE",         325, FileManager,        None,          "( [destination] folder name -- )") \
    KEYWORD(FTRASH,         "FTRASH",         326, FileManager,        None,          "( [destination] name -- )") \
    KEYWORD(FTYPE,          "FTYPE",          327, FileManager,        None,          "( name -- kind )") \
    KEYWORD(DIRSAVE,        "DIRSAVE",        328, FileManager,        None,          "( -- )") \
    KEYWORD(DIRMAKE,        "DIRMAKE",        329, FileManager,        None,          "( folder [flag] -- result )") \
    KEYWORD(DIRERASE,       "DIRERASE",       330, FileManager,        None,          "( folder [flag] -- result )") \
    KEYWORD(DIRSET,         "DIRSET",         331, FileManager,        None,          "( folder -- result )") \
    KEYWORD(DIRCURR,        "DIRCURR",        332, FileManager,        None,          "( [destination] -- )") \
    KEYWORD(DIRALL,         "DIRALL",         333, FileManager,        None,          "( [path] -- )") \
    KEYWORD(FWPICK,         "FWPICK",         334, FileManager,        None,          "( pattern [row] -- result )") \
    KEYWORD(DSKFORMAT,      "DSKFORMAT",      335, DiskNoOp,           None,          "( -- )") \
    KEYWORD(DSKSPACE,       "DSKSPACE",       336, FileManager,        None,          "( [volume] -- used free )") \
    KEYWORD(DSKONLINE,      "DSKONLINE",      337, DiskNoOp,           None,          "( -- )") \
    KEYWORD(DSKOFFLINE,     "DSKOFFLINE",     338, DiskNoOp,           None,          "( -- )") \
    KEYWORD(DSKPACK,        "DSKPACK",        339, DiskNoOp,           None,          "( -- )") \
    KEYWORD(DSKISSWAP,      "DSKISSWAP",      340, DiskNoOp,           None,          "( -- )") \
    KEYWORD(FSETWP,         "FSETWP",         341, FileManager,        None,          "( flag name -- result )") \
    KEYWORD(FGETWP,         "FGETWP",         342, FileManager,        None,          "( name -- state )") \
    KEYWORD(CFSTATE,        "CFSTATE",        343, FileManager,        None,          "( -- state )") \
    KEYWORD(CFUNMOUNT,      "CFUNMOUNT",      344, FileManager,        None,          "( -- result )") \
    KEYWORD(COMMPORTCOUNT,  "COMMPORTCOUNT",  345, CommManager,        None,          "( -- n )") \
    KEYWORD(COMMSETPORT,    "COMMSETPORT",    346, CommManager,        None,          "( port -- )") \
    KEYWORD(COMMGETPORT,    "COMMGETPORT",    347, CommManager,        None,          "( -- port )") \
    KEYWORD(COMMGETTYPE,    "COMMGETTYPE",    348, CommManager,        None,          "( port -- type )") \
    KEYWORD(COMMSETTYPE,    "COMMSETTYPE",    349, CommManager,        None,          "( type port -- )") \
    KEYWORD(COMMCONFIG,     "COMMCONFIG",     350, CommManager,        None,          "( settings -- result )") \
    KEYWORD(COMMSTATUS,     "COMMSTATUS",     351, CommManager,        None,          "( [destination] -- )") \
    KEYWORD(COMMBREAK,      "COMMBREAK",      352, CommManager,        None,          "( -- )") \
    KEYWORD(COMMUART,       "COMMUART",       353, CommManager,        None,          "( -- status )") \
    KEYWORD(COMMLS,         "COMMLS",         354, CommManager,        None,          "( -- status )") \
    KEYWORD(COMMLC,         "COMMLC",         355, CommManager,        None,          "( value -- )") \
    KEYWORD(BLKSEND,        "BLKSEND",        356, CommManager,        None,          "( path -- result )") \
    KEYWORD(BLKREC,         "BLKREC",         357, CommManager,        None,          "( path -- result )") \
    KEYWORD(FX,             "FX",             358, CommManager,        None,          "( -- )") \
    KEYWORD(ECHO,           "ECHO",           359, CommManager,        None,          "( [flag] -- )") \
    KEYWORD(ISECHO,         "ISECHO",         360, CommManager,        None,          "( -- flag )") \
    KEYWORD(AINUM,          "AINUM",          361, A2dCount,           None,          "( -- grounds channels groups )") \
    KEYWORD(AINEW,          "AINEW",          362, A2dManager,         None,          "( sys -- setup 0 )") \
    KEYWORD(AIGDEF,         "AIGDEF",         363, A2dManager,         None,          "( capacity second first period group setup -- result )") \
    KEYWORD(AICDEF,         "AICDEF",         364, A2dManager,         None,          "( destination option ground group channel setup -- result )") \
    KEYWORD(AIPREP,         "AIPREP",         365, A2dManager,         None,          "( setup -- result )") \
    KEYWORD(AISTART,        "AISTART",        366, A2dManager,         None,          "( -- 0 )") \
    KEYWORD(AISTOP,         "AISTOP",         367, A2dManager,         None,          "( -- )") \
    KEYWORD(AIREADY,        "AIREADY",        368, A2dManager,         None,          "( group -- missed available )") \
    KEYWORD(AIGET,          "AIGET",          369, A2dManager,         None,          "( count group -- n )") \
    KEYWORD(AITGET,         "AITGET",         370, A2dManager,         None,          "( times count group -- n )") \
    KEYWORD(AIFLUSH,        "AIFLUSH",        371, A2dManager,         None,          "( group -- )") \
    KEYWORD(AIFREE,         "AIFREE",         372, A2dManager,         None,          "( [setup] -- )") \
    KEYWORD(AIOPEN,         "AIOPEN",         373, A2dManager,         None,          "( -- setup 0 | 1 )") \
    KEYWORD(AICLOSE,        "AICLOSE",        374, A2dManager,         None,          "( [setup] -- )") \
    KEYWORD(AONUM,          "AONUM",          375, AnalogOut,          None,          "( -- n )") \
    KEYWORD(AOMIN,          "AOMIN",          376, AnalogOut,          None,          "( channel -- min )") \
    KEYWORD(AOMAX,          "AOMAX",          377, AnalogOut,          None,          "( channel -- max )") \
    KEYWORD(AORES,          "AORES",          378, AnalogOut,          None,          "( channel -- resolution )") \
    KEYWORD(AOSET,          "AOSET",          379, AnalogOut,          None,          "( value channel -- )") \
    KEYWORD(AOVAL,          "AOVAL",          380, AnalogOut,          None,          "( channel -- value )") \
    KEYWORD(AOBATCH,        "AOBATCH",        381, AnalogOut,          None,          "( values channels -- )") \
    KEYWORD(DIONPORTS,      "DIONPORTS",      382, DigitalIO,          None,          "( -- n )") \
    KEYWORD(DIONPINS,       "DIONPINS",       383, DigitalIO,          None,          "( port -- n )") \
    KEYWORD(DIOSTATUS,      "DIOSTATUS",      384, DigitalIO,          None,          "( port -- status )") \
    KEYWORD(DIODEFPORT,     "DIODEFPORT",     385, DigitalIO,          None,          "( flag port -- )") \
    KEYWORD(DIOSETPORT,     "DIOSETPORT",     386, DigitalIO,          None,          "( bits mask port -- )") \
    KEYWORD(DIOGETPORT,     "DIOGETPORT",     387, DigitalIO,          None,          "( mask port -- bits )") \
    KEYWORD(DIOSET,         "DIOSET",         388, DigitalIO,          None,          "( level address -- )") \
    KEYWORD(DIOGET,         "DIOGET",         389, DigitalIO,          None,          "( address -- level )") \
    KEYWORD(DIOCOUNTMS,     "DIOCOUNTMS",     390, DigitalIO,          None,          "( ms -- )") \
    KEYWORD(DIODEFCOUNT,    "DIODEFCOUNT",    391, DigitalIO,          None,          "( flag address -- )") \
    KEYWORD(DIOCOUNT,       "DIOCOUNT",       392, DigitalIO,          None,          "( address -- count )") \
    KEYWORD(DIOERR,         "DIOERR",         393, DigitalIO,          None,          "( -- 0 )") \
    KEYWORD(HSCOUNTS,       "HSCOUNTS",       394, DigitalIO,          None,          "( -- 0 )") \
    KEYWORD(LBNEW,          "LBNEW",          395, ListBoxes,          None,          "( sys nkeys rows -- lb )") \
    KEYWORD(LBFREE,         "LBFREE",         396, ListBoxes,          None,          "( lb -- )") \
    KEYWORD(LBSTART,        "LBSTART",        397, ListBoxes,          None,          "( index lb -- )") \
    KEYWORD(LBEXECUTE,      "LBEXECUTE",      398, ListBoxes,          None,          "( [flags] lb -- key )") \
    KEYWORD(LBSEL,          "LBSEL",          399, ListBoxes,          None,          "( lb -- index )") \
    KEYWORD(LBCOUNT,        "LBCOUNT",        400, ListBoxes,          None,          "( lb -- count )") \
    KEYWORD(LBGETSTR,       "LBGETSTR",       401, ListBoxes,          None,          "( [destination] index lb -- )") \
    KEYWORD(LBGETOBJ,       "LBGETOBJ",       402, ListBoxes,          None,          "( index lb -- obj 0 | 1 )") \
    KEYWORD(LBGETNODE,      "LBGETNODE",      403, ListBoxes,          None,          "( [destination] selector index lb -- )") \
    KEYWORD(LBSTARTNODE,    "LBSTARTNODE",    404, ListBoxes,          None,          "( path index lb -- )") \
    KEYWORD(LBSETSTR,       "LBSETSTR",       405, ListBoxes,          None,          "( text index lb -- )") \
    KEYWORD(LBSETOBJ,       "LBSETOBJ",       406, ListBoxes,          None,          "( obj|n index lb -- )") \
    KEYWORD(LBCLEAR,        "LBCLEAR",        407, ListBoxes,          None,          "( lb -- )") \
    KEYWORD(LBAPPEND,       "LBAPPEND",       408, ListBoxes,          None,          "( text lb -- ) or ( n text2 doc text lb -- )") \
    KEYWORD(LBAPPOBJ,       "LBAPPOBJ",       409, ListBoxes,          None,          "( text obj lb -- )") \
    KEYWORD(LBDEFKEY,       "LBDEFKEY",       410, ListBoxes,          None,          "( op key lb -- ) or ( op softkey hotkey text lb -- )") \
    KEYWORD(LBWINDOW,       "LBWINDOW",       411, ListBoxes,          None,          "( rect frame lb -- )") \
    KEYWORD(LBBORDER,       "LBBORDER",       412, ListBoxes,          None,          "( frame lb -- )") \
    KEYWORD(LBERASE,        "LBERASE",        413, ListBoxes,          None,          "( lb -- )") \
    KEYWORD(NLADD,          "NLADD",          414, NameLists,          None,          "( text obj id nl -- )") \
    KEYWORD(NLFIND,         "NLFIND",         415, NameLists,          None,          "( text nl -- index )") \
    KEYWORD(NLGET,          "NLGET",          416, NameLists,          None,          "( index nl -- obj id 1 | 0 )") \
    KEYWORD(NLGETSTR,       "NLGETSTR",       417, NameLists,          None,          "( [destination] index nl -- )") \
    KEYWORD(NLCOUNT,        "NLCOUNT",        418, NameLists,          None,          "( nl -- count )") \
    KEYWORD(NLCLEAR,        "NLCLEAR",        419, NameLists,          None,          "( nl -- )") \
    KEYWORD(NLNEW,          "NLNEW",          420, NameLists,          None,          "( sys -- nl )") \
    KEYWORD(NLFREE,         "NLFREE",         421, NameLists,          None,          "( nl -- )") \
    KEYWORD(PRDELIM,        "PRDELIM",        422, ParseTool,          None,          "( text path -- )") \
    KEYWORD(PRQUOTE,        "PRQUOTE",        423, ParseTool,          None,          "( text path -- )") \
    KEYWORD(PRNEXTLINE,     "PRNEXTLINE",     424, ParseTool,          None,          "( path -- n )") \
    KEYWORD(PRGET,          "PRGET",          425, ParseTool,          None,          "( target|number i path -- [v] )") \
    KEYWORD(PRLINE,         "PRLINE",         426, ParseTool,          None,          "( target path -- )") \
    KEYWORD(PRCOUNT,        "PRCOUNT",        427, ParseTool,          None,          "( path -- n )") \
    KEYWORD(PRQCOUNT,       "PRQCOUNT",       428, ParseTool,          None,          "( path -- n )") \
    KEYWORD(RTGNEW,         "RTGNEW",         429, RtgManager,         None,          "( names path label key port nkeys -- graph )") \
    KEYWORD(RTGFREE,        "RTGFREE",        430, RtgManager,         None,          "( graph -- )") \
    KEYWORD(RTGMAKE,        "RTGMAKE",        431, RtgManager,         None,          "( names path label key port nkeys graph -- )") \
    KEYWORD(RTGDEF,         "RTGDEF",         432, RtgManager,         None,          "( values kind plot graph -- )") \
    KEYWORD(RTGCLEAR,       "RTGCLEAR",       433, RtgManager,         None,          "( graphs -- )") \
    KEYWORD(RTGSTART,       "RTGSTART",       434, RtgManager,         None,          "( graphs -- )") \
    KEYWORD(RTGADD,         "RTGADD",         435, RtgManager,         None,          "( graphs -- )") \
    KEYWORD(RTGADD2,        "RTGADD2",        436, RtgManager,         None,          "( graphs xvar yvar xs ys -- )") \
    KEYWORD(RTGLOG,         "RTGLOG",         437, RtgManager,         None,          "( graphs -- )") \
    KEYWORD(RTGEDIT,        "RTGEDIT",        438, RtgManager,         None,          "( graph -- flag )") \
    KEYWORD(RTGNAME,        "RTGNAME",        439, RtgManager,         None,          "( [destination] graph -- )") \
    KEYWORD(RTGREAD,        "RTGREAD",        440, RtgManager,         None,          "( graphs [destination] -- flag )") \
    KEYWORD(RTGWRITE,       "RTGWRITE",       441, RtgManager,         None,          "( graphs [destination] -- flag )") \
    KEYWORD(RTGVARS,        "RTGVARS",        442, RtgManager,         None,          "( [names] graphs -- )") \
    KEYWORD(RTGTIME,        "RTGTIME",        443, RtgManager,         None,          "( n graph -- )") \
    KEYWORD(RTGSCROLLX,     "RTGSCROLLX",     444, RtgManager,         None,          "( n graph -- )") \
    KEYWORD(RTGSCROLLY,     "RTGSCROLLY",     445, RtgManager,         None,          "( n graph -- )") \
    KEYWORD(RTGSELECT,      "RTGSELECT",      446, RtgManager,         None,          "( n graph -- )") \
    KEYWORD(RTGACTIVATE,    "RTGACTIVATE",    447, RtgManager,         None,          "( [port] graphs -- )") \
    KEYWORD(STFLUSH,        "STFLUSH",        448, StabilityTracking,  None,          "( list|n set -- )") \
    KEYWORD(STADD,          "STADD",          449, StabilityTracking,  None,          "( T var set -- index )") \
    KEYWORD(STSIZE,         "STSIZE",         450, StabilityTracking,  None,          "( set -- n )") \
    KEYWORD(STUPDATE,       "STUPDATE",       451, StabilityTracking,  None,          "( t set -- )") \
    KEYWORD(STNUMSTABLE,    "STNUMSTABLE",    452, StabilityTracking,  None,          "( set -- n )") \
    KEYWORD(STRESET,        "STRESET",        453, StabilityTracking,  None,          "( dt set -- )") \
    KEYWORD(STEDIT,         "STEDIT",         454, StabilityTracking,  None,          "( name set -- changed )") \
    KEYWORD(STREAD,         "STREAD",         455, StabilityTracking,  None,          "( path|name set -- result )") \
    KEYWORD(STWRITE,        "STWRITE",        456, StabilityTracking,  None,          "( path|name set -- result )") \
    KEYWORD(STGET,          "STGET",          457, StabilityTracking,  None,          "( selector index set -- value )") \
    KEYWORD(STSET,          "STSET",          458, StabilityTracking,  None,          "( value selector index set -- )") \
    KEYWORD(STNEW,          "STNEW",          459, StabilityTracking,  None,          "( list n -- set )") \
    KEYWORD(STFREE,         "STFREE",         460, StabilityTracking,  None,          "( set -- )") \
    KEYWORD(CFNEW,          "CFNEW",          461, CurveFit,           None,          "( item flag power -- cf )") \
    KEYWORD(CFFREE,         "CFFREE",         462, CurveFit,           None,          "( cf -- )") \
    KEYWORD(CFDEF,          "CFDEF",          463, CurveFit,           None,          "( flag power cf -- )") \
    KEYWORD(CFFIT,          "CFFIT",          464, CurveFit,           None,          "( xs ys [[flag] power] cf -- ok )") \
    KEYWORD(CFVALID,        "CFVALID",        465, CurveFit,           None,          "( cf -- ok )") \
    KEYWORD(CFERR,          "CFERR",          466, CurveFit,           None,          "( [destination] cf -- )") \
    KEYWORD(CFVAL,          "CFVAL",          467, CurveFit,           None,          "( x cf -- y )") \
    KEYWORD(CFINV,          "CFINV",          468, CurveFit,           None,          "( start y cf -- x )") \
    KEYWORD(CFSTATS,        "CFSTATS",        469, CurveFit,           None,          "( sel cf -- v )") \
    KEYWORD(CFCOEFFS,       "CFCOEFFS",       470, CurveFit,           None,          "( darray cf -- ) or ( i cf -- c ) or ( cf -- 0 )") \
    KEYWORD(RMTNEW,         "RMTNEW",         471, RemoteVariables,    None,          "( sys text -- reg )") \
    KEYWORD(RMTCLEAR,       "RMTCLEAR",       472, RemoteVariables,    None,          "( reg -- )") \
    KEYWORD(RMTADD,         "RMTADD",         473, RemoteVariables,    None,          "( format name id var reg -- )") \
    KEYWORD(RMTSIGNAL,      "RMTSIGNAL",      474, RemoteVariables,    None,          "( level reg -- )") \
    KEYWORD(RMTFREE,        "RMTFREE",        475, RemoteVariables,    None,          "( reg -- )") \
    KEYWORD(XMSTART,        "XMSTART",        476, TagText,            None,          "( name path -- )") \
    KEYWORD(XMEND,          "XMEND",          477, TagText,            None,          "( path -- )") \
    KEYWORD(XMWRITE,        "XMWRITE",        478, TagText,            None,          "( items format name path -- )") \
    KEYWORD(XMCLIP,         "XMCLIP",         479, TagText,            None,          "( name path -- flag )") \
    KEYWORD(XMUNCLIP,       "XMUNCLIP",       480, TagText,            None,          "( path -- )") \
    KEYWORD(XMSKIP,         "XMSKIP",         481, TagText,            None,          "( name path -- )") \
    KEYWORD(XMREAD,         "XMREAD",         482, TagText,            None,          "( variables format name path -- count )") \
    KEYWORD(XMLABEL,        "XMLABEL",        483, TagText,            None,          "( [destination] path -- )") \
    KEYWORD(XMCLEAR,        "XMCLEAR",        484, XmlDocuments,       None,          "( xml -- )") \
    KEYWORD(XMLOAD,         "XMLOAD",         485, XmlDocuments,       None,          "( dest text sys xml -- n )") \
    KEYWORD(XMLOADF,        "XMLOADF",        486, XmlDocuments,       None,          "( dest file sys xml -- n )") \
    KEYWORD(XMEXEC,         "XMEXEC",         487, XmlDocuments,       None,          "( dest text obj -- n )") \
    KEYWORD(XMEXECF,        "XMEXECF",        488, XmlDocuments,       None,          "( dest file obj -- n )") \
    KEYWORD(XMVIEW,         "XMVIEW",         489, XmlDocuments,       None,          "( title flags obj -- )") \
    KEYWORD(XMFIND,         "XMFIND",         490, XmlDocuments,       None,          "( path xml -- flag )") \
    KEYWORD(XMREMOVE,       "XMREMOVE",       491, XmlDocuments,       None,          "( path xml -- n )") \
    KEYWORD(XMINSERT,       "XMINSERT",       492, XmlDocuments,       None,          "( dest text sys path xml -- n )") \
    KEYWORD(XMREPLACE,      "XMREPLACE",      493, XmlDocuments,       None,          "( p1 x1 p2 x2 -- n )") \
    KEYWORD(XMCAPTURE,      "XMCAPTURE",      494, XmlDocuments,       None,          "( path xml -- n )") \
    KEYWORD(XMREVERT,       "XMREVERT",       495, XmlDocuments,       None,          "( path xml -- n )") \
    KEYWORD(XMCHANGED,      "XMCHANGED",      496, XmlDocuments,       None,          "( path xml -- n )") \
    KEYWORD(XMGETVAL,       "XMGETVAL",       497, XmlDocuments,       None,          "( dest path obj -- n )") \
    KEYWORD(XMSETVAL,       "XMSETVAL",       498, XmlDocuments,       None,          "( text path obj -- n )") \
    KEYWORD(XMSETCVAL,      "XMSETCVAL",      499, XmlDocuments,       None,          "( text path obj -- n )") \
    KEYWORD(XMNODES,        "XMNODES",        500, XmlDocuments,       None,          "( dest path obj -- n )") \
    KEYWORD(XMSETATTR,      "XMSETATTR",      501, XmlDocuments,       None,          "( letters path xml -- )") \
    KEYWORD(XMSETSTATE,     "XMSETSTATE",     502, XmlDocuments,       None,          "( flags state path xml -- n )") \
    KEYWORD(XMEDITABLE,     "XMEDITABLE",     503, XmlDocuments,       None,          "( path xml -- n )") \
    KEYWORD(XMVISIBLE,      "XMVISIBLE",      504, XmlDocuments,       None,          "( path xml -- n )") \
    KEYWORD(NTSTATE,        "NTSTATE",        505, Network,            None,          "( -- state )") \
    KEYWORD(NTGETUSER,      "NTGETUSER",      506, Network,            None,          "( [destination] -- 0 )") \
    KEYWORD(NTSETUSER,      "NTSETUSER",      507, Network,            None,          "( text -- 0 )") \
    KEYWORD(NTGETIP,        "NTGETIP",        508, Network,            None,          "( [destination] -- 0 )") \
    KEYWORD(NTGETHOST,      "NTGETHOST",      509, Network,            None,          "( [destination] -- 0 )") \
    KEYWORD(NTSETHOST,      "NTSETHOST",      510, Network,            None,          "( text -- 0 )") \
    KEYWORD(NTGETMAC,       "NTGETMAC",       511, Network,            None,          "( [destination] -- 0 )") \
    KEYWORD(NTSETPASS,      "NTSETPASS",      512, Network,            None,          "( text -- 0 )") \
    KEYWORD(NTCLIENTS,      "NTCLIENTS",      513, Network,            None,          "( [array] port -- n )") \
    KEYWORD(NTOPENSRV,      "NTOPENSRV",      514, Network,            None,          "( port -- result )") \
    KEYWORD(NTOPENCLT,      "NTOPENCLT",      515, Network,            None,          "( [[path] remote local] port host -- id )") \
    KEYWORD(NTINFO,         "NTINFO",         516, Network,            None,          "( [destination] [id|mask|port] mode -- n )") \
    KEYWORD(NTCLOSESRV,     "NTCLOSESRV",     517, Network,            None,          "( port -- 0 )") \
    KEYWORD(NTCLOSECLT,     "NTCLOSECLT",     518, Network,            None,          "( id -- result )") \
    KEYWORD(XLOPEN,         "XLOPEN",         519, Spreadsheet,        None,          "( noOverwrite name xl -- err )") \
    KEYWORD(XLADDCOL,       "XLADDCOL",       520, Spreadsheet,        None,          "( label addr xl -- )") \
    KEYWORD(XLADDCONTROL,   "XLADDCONTROL",   521, Spreadsheet,        None,          "( newBlock label addr xl -- )") \
    KEYWORD(XLPREP,         "XLPREP",         522, Spreadsheet,        None,          "( n xl -- )") \
    KEYWORD(XLADDOBS,       "XLADDOBS",       523, Spreadsheet,        None,          "( xl -- )") \
    KEYWORD(XLADDITEMS,     "XLADDITEMS",     524, Spreadsheet,        None,          "( iN ... i2 i1 n xl -- )") \
    KEYWORD(XLCLOSE,        "XLCLOSE",        525, Spreadsheet,        None,          "( xl -- )") \
    KEYWORD(XLREOPEN,       "XLREOPEN",       526, Spreadsheet,        None,          "( xl -- err )") \
    KEYWORD(RMTHOOK,        "RMTHOOK",        527, RemoteHook,         None,          "( [item] code -- [0] )") \
    KEYWORD(ISPC,           "ISPC",           528, DeviceWords,        None,          "( -- 1 )") \
    KEYWORD(LOWWARN,        "LOWWARN",        529, DeviceWords,        None,          "( flag -- )") \
    KEYWORD(GETBATT,        "GETBATT",        530, DeviceWords,        None,          "( -- state )") \
    KEYWORD(POWEROFF,       "POWEROFF",       531, DeviceWords,        None,          "( -- )") \
    KEYWORD(RESTART,        "RESTART",        532, DeviceWords,        None,          "( -- )") \
    KEYWORD(DEVNAME,        "DEVNAME",        533, FileManager,        None,          "( [destination] path -- )") \
    KEYWORD(HASCOPRO,       "HASCOPRO",       534, DeviceWords,        None,          "( -- flag )") \
    KEYWORD(VREFSET,        "VREFSET",        535, DeviceWords,        None,          "( array -- result )") \
    KEYWORD(VREFGET,        "VREFGET",        536, DeviceWords,        None,          "( array -- )") \
    KEYWORD(SYSTEM,         "SYSTEM",         537, SystemCalls,        None,          "( command -- status ) or ( -- flag )") \
    KEYWORD(SYSERR,         "SYSERR",         538, SystemCalls,        None,          "( [path|n] -- )")
