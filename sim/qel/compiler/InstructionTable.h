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
//   KEYWORD(Identifier, "TEXT", number, Family, Operands, "( before -- after )", "description")
//   INSTRUCTION(Identifier, "NAME", number, Family, Operands, "( before -- after )", "description")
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
// Every row has one (InstructionInfo.h checks it when compiling). The
// description after it is one line of plain English, at most 90 characters
// with no closing period, saying what the keyword does; the keyword reference
// of the language manual is made from it (tools/docs). Every row has one too.
//
// Rows stand in ascending number order. Number 121 has two keywords ("!=" and
// "<>"); number 122 is unassigned and has no row.
#define QEL_INSTRUCTION_TABLE(KEYWORD, INSTRUCTION) \
    KEYWORD(CHAR,           "CHAR",           0,   TypeWord,           None,          "( -- type )", "Pushes the type code of CHAR (3), for MAKE and type checks") \
    KEYWORD(INT,            "INT",            1,   TypeWord,           None,          "( -- type )", "Pushes the type code of INT (4), for MAKE and type checks") \
    KEYWORD(LONG,           "LONG",           2,   TypeWord,           None,          "( -- type )", "Pushes the type code of LONG (5), for MAKE and type checks") \
    KEYWORD(FLOAT,          "FLOAT",          3,   TypeWord,           None,          "( -- type )", "Pushes the type code of FLOAT (6), for MAKE and type checks") \
    KEYWORD(DOUBLE,         "DOUBLE",         4,   TypeWord,           None,          "( -- type )", "Pushes the type code of DOUBLE (7), for MAKE and type checks") \
    KEYWORD(PTR,            "PTR",            5,   TypeWord,           None,          "( -- type )", "Pushes the type code of PTR (8), for MAKE and type checks") \
    KEYWORD(IS_NUMERIC,     "IS_NUMERIC",     6,   TypeTest,           None,          "( x -- x flag )", "Pushes 1 if the top item is a number (stack integer or double), else 0; keeps the item") \
    KEYWORD(IS_CHARARRAY,   "IS_CHARARRAY",   7,   TypeTest,           None,          "( x -- x flag )", "Pushes 1 if the top item is a char array, else 0; keeps the item") \
    KEYWORD(IS_PTRARRAY,    "IS_PTRARRAY",    8,   TypeTest,           None,          "( x -- x flag )", "Pushes 1 if the top item is a pointer array, else 0; keeps the item") \
    KEYWORD(IS_XML,         "IS_XML",         9,   TypeTest,           None,          "( x -- x flag )", "Pushes 1 if the top item is an XML document, else 0; keeps the item") \
    KEYWORD(IS_FCT,         "IS_FCT",         10,  TypeTest,           None,          "( x -- x flag )", "Pushes 1 if the top item is a function, else 0; keeps the item") \
    KEYWORD(IS_ARRAY,       "IS_ARRAY",       11,  TypeTest,           None,          "( x -- x flag )", "Pushes 1 if the top item is an array of any type, else 0; keeps the item") \
    KEYWORD(IS_STTR,        "IS_STTR",        12,  TypeTest,           None,          "( x -- x flag )", "Pushes 1 if the top item is a stability tracker, else 0; keeps the item") \
    INSTRUCTION(NOOP,           "NOOP",           13,  Internal,           None,          "( -- )", "Does nothing") \
    INSTRUCTION(INLINEFETCH,    "INLINEFETCH",    14,  Internal,           InlineValue,   "( -- value )", "Pushes a literal value stored in the code") \
    INSTRUCTION(STK_FETCH,      "STK_FETCH",      15,  Internal,           Handle,        "( -- value )", "Pushes the value of a scalar variable named by its handle") \
    INSTRUCTION(RELFETCH,       "RELFETCH",       16,  Internal,           Local,         "( -- value )", "Pushes the value of a scalar local variable of the current call") \
    INSTRUCTION(PTRFLAG,        "PTRFLAG",        17,  Internal,           HandleAndSlot, "( -- value )", "Evaluates what a pointer variable points at (translated before it runs)") \
    INSTRUCTION(JUMP_EXEC,      "JUMP_EXEC",      18,  Internal,           Handle,        "( -- )", "Calls the function whose handle is stored in the code") \
    INSTRUCTION(SKIP_CODE,      "SKIP_CODE",      19,  Internal,           Offset,        "( -- )", "Jumps by the offset stored in the code") \
    INSTRUCTION(RELPTR,         "RELPTR",         20,  Internal,           LocalAndSlot,  "( -- value )", "Evaluates a local variable that is not a scalar (translated before it runs)") \
    INSTRUCTION(ADR,            "ADR",            21,  Internal,           Handle,        "( -- address )", "Pushes the handle stored in the code") \
    INSTRUCTION(RELADDR,        "RELADDR",        22,  Internal,           Local,         "( -- address )", "Pushes the handle of a local variable of the current call") \
    INSTRUCTION(RELREF,         "RELREF",         23,  Internal,           Local,         "( address -- )", "Binds a reference local to the address popped from the stack") \
    INSTRUCTION(RELSTRUCT,      "RELSTRUCT",      24,  Internal,           MemberAndSlot, "( -- value )", "Evaluates a member of a local STRUCT value (translated before it runs)") \
    INSTRUCTION(RELSTRUCTADDR,  "RELSTRUCTADDR",  25,  Internal,           Member,        "( -- address )", "Pushes the handle of a member of a local STRUCT value") \
    KEYWORD(IF,             "IF",             26,  Control,            Offset,        "( flag -- )", "Pops a condition; when it is 0, jumps past the matching ELSE or to the THEN") \
    KEYWORD(ELSE,           "ELSE",           27,  Control,            Offset,        "( -- )", "Ends the true branch of an IF: jumps to the matching THEN") \
    KEYWORD(THEN,           "THEN",           28,  Control,            None,          "( -- )", "Ends an IF; does nothing when run") \
    KEYWORD(LOOP,           "LOOP",           29,  Control,            None,          "( -- )", "Starts an endless loop, left by BREAK or BREAKIF") \
    KEYWORD(NLOOP,          "NLOOP",          30,  Control,            LoopOffset,    "( n -- )", "Pops a count and runs the loop body up to ENDLOOP that many times") \
    KEYWORD(ENDLOOP,        "ENDLOOP",        31,  Control,            LoopOffset,    "( -- )", "Ends a LOOP or NLOOP body") \
    KEYWORD(BREAKIF,        "BREAKIF",        32,  Control,            Offset,        "( flag -- )", "Pops a value and leaves the innermost loop when it is not 0") \
    KEYWORD(BREAK,          "BREAK",          33,  Control,            Offset,        "( -- )", "Leaves the innermost loop") \
    KEYWORD(RETURN,         "RETURN",         34,  Control,            None,          "( -- )", "Returns from the current function") \
    KEYWORD(IDLE,           "IDLE",           35,  ProgramStop,        None,          "( -- )", "Waits, handling events, until an event handler ends the wait") \
    KEYWORD(TIDLE,          "TIDLE",          36,  ProgramStop,        None,          "( seconds -- )", "Waits at most the given number of seconds, or until an event handler ends the wait") \
    KEYWORD(HALT,           "HALT",           37,  ProgramStop,        None,          "( -- )", "Ends the program") \
    KEYWORD(ONCYCLE,        "ONCYCLE",        38,  TimeManager,        None,          "( seconds n fct -- )", "Starts user timer n (1 to 10) calling the function every period of seconds") \
    KEYWORD(OFFCYCLE,       "OFFCYCLE",       39,  TimeManager,        None,          "( n -- )", "Stops user timer n (1 to 10) and removes its function") \
    KEYWORD(ONTIME,         "ONTIME",         40,  TimeManager,        None,          "( secs fct -- )", "Sets the alarm time and the function called when it comes") \
    KEYWORD(OFFTIME,        "OFFTIME",        41,  TimeManager,        None,          "( -- )", "Removes the alarm function; the alarm time stays") \
    KEYWORD(ONTIC,          "ONTIC",          42,  TimeManager,        None,          "( fct -- )", "Sets the function called on every one-second tick") \
    KEYWORD(OFFTIC,         "OFFTIC",         43,  TimeManager,        None,          "( -- )", "Removes the one-second tick function") \
    KEYWORD(ONKBD,          "ONKBD",          44,  AppKeyManager,      None,          "( fct -- )", "Makes the function the program's keyboard hook") \
    KEYWORD(OFFKBD,         "OFFKBD",         45,  AppKeyManager,      None,          "( -- )", "Removes the program's keyboard hook") \
    KEYWORD(ONCOMM,         "ONCOMM",         46,  IOManager,          None,          "( char fct -- )", "Sets the function called when the given character arrives on the serial port") \
    KEYWORD(OFFCOMM,        "OFFCOMM",        47,  IOManager,          None,          "( -- )", "Removes the serial character function") \
    KEYWORD(ONA2D,          "ONA2D",          48,  A2dManager,         None,          "( fct group -- )", "Sets the function called when the A/D group's data is ready") \
    KEYWORD(OFFA2D,         "OFFA2D",         49,  A2dManager,         None,          "( group -- )", "Removes the function of an A/D group") \
    KEYWORD(ONSOFT,         "ONSOFT",         50,  AppKeyManager,      None,          "( label fct key [bar] -- )", "Gives soft key number key the label and the function, on the given or active bar") \
    KEYWORD(OFFSOFT,        "OFFSOFT",        51,  AppKeyManager,      None,          "( key [bar] -- )", "Clears the label and function of a soft key on the given or active bar") \
    KEYWORD(ONREADY,        "ONREADY",        52,  IOManager,          None,          "( [fct|n] path -- )", "Sets or clears the function called when the path has data ready") \
    KEYWORD(NEWSOFT,        "NEWSOFT",        53,  AppKeyManager,      None,          "( sys sepattr sepchar labelattr rows flags keys -- bar )", "Makes a soft-key bar owned by the program of the given id and pushes it") \
    KEYWORD(MAKESOFT,       "MAKESOFT",       54,  AppKeyManager,      None,          "( sepattr sepchar labelattr rows flags keys -- )", "Makes a soft-key bar and makes it the program's active bar") \
    KEYWORD(FREESOFT,       "FREESOFT",       55,  AppKeyManager,      None,          "( [bar] -- )", "Frees a soft-key bar, the given one or the active one") \
    KEYWORD(HIDESOFT,       "HIDESOFT",       56,  AppKeyManager,      None,          "( [bar] -- )", "Hides the given or the active soft-key bar") \
    KEYWORD(SHOWSOFT,       "SHOWSOFT",       57,  AppKeyManager,      None,          "( [bar] -- )", "Makes the given bar active and paints the active bar") \
    KEYWORD(USESOFT,        "USESOFT",        58,  AppKeyManager,      None,          "( [bar] -- )", "Hides the active bar if it auto-blanks and makes the given bar (or none) active") \
    KEYWORD(SOFTSETM,       "SOFTSETM",       59,  AppKeyManager,      None,          "( level [bar] -- )", "Shows label level level on the given or the active soft-key bar") \
    KEYWORD(SOFTGETM,       "SOFTGETM",       60,  AppKeyManager,      None,          "( [bar] -- level )", "Pushes the label level of the given or active soft-key bar, -1 when there is none") \
    KEYWORD(SOFTWIDE,       "SOFTWIDE",       61,  AppKeyManager,      None,          "( -- 5 )", "Pushes 5, the number of soft keys per label level") \
    KEYWORD(SOFTISACTIVE,   "SOFTISACTIVE",   62,  AppKeyManager,      None,          "( [bar] -- state )", "Pushes 0 (not active), 1 (active, hidden) or 2 (active, shown) for a soft-key bar") \
    KEYWORD(GLOBALKEYS,     "GLOBALKEYS",     63,  AppKeyManager,      None,          "( flag -- )", "Sets whether the keyboard hook and the active bar stay in force during event hooks") \
    KEYWORD(PLUS,           "+",              64,  MathBinaryMixed,    None,          "( a b -- c )", "Adds b to a") \
    KEYWORD(MINUS,          "-",              65,  MathBinaryMixed,    None,          "( a b -- c )", "Subtracts b from a") \
    KEYWORD(TIMES,          "*",              66,  MathBinaryMixed,    None,          "( a b -- c )", "Multiplies a by b") \
    KEYWORD(DIVIDE,         "/",              67,  MathBinaryMixed,    None,          "( a b -- c )", "Divides a by b (integers truncate toward zero)") \
    KEYWORD(POWER,          "^",              68,  MathBinaryReal,     None,          "( a b -- c )", "Raises a to the power b") \
    KEYWORD(CHS,            "CHS",            69,  MathUnaryInteger,   None,          "( a -- b )", "Changes the sign of a") \
    KEYWORD(ABS,            "ABS",            70,  MathUnaryInteger,   None,          "( a -- b )", "Absolute value of a") \
    KEYWORD(POLY,           "POLY",           71,  CurveMath,          None,          "( coeffs x -- y )", "Evaluates the polynomial whose coefficients are in the numeric array at x") \
    KEYWORD(SQRT,           "SQRT",           72,  MathUnaryReal,      None,          "( a -- b )", "Square root of a") \
    KEYWORD(LOG,            "LOG",            73,  MathUnaryReal,      None,          "( a -- b )", "Natural logarithm of a") \
    KEYWORD(EXP,            "EXP",            74,  MathUnaryReal,      None,          "( a -- b )", "e raised to the power a") \
    KEYWORD(LGT,            "LGT",            75,  MathUnaryReal,      None,          "( a -- b )", "Base-10 logarithm of a") \
    KEYWORD(DEG,            "DEG",            76,  AngleUnits,         None,          "( -- )", "Makes the trigonometric keywords work in degrees") \
    KEYWORD(RAD,            "RAD",            77,  AngleUnits,         None,          "( -- )", "Makes the trigonometric keywords work in radians (the default)") \
    KEYWORD(SIN,            "SIN",            78,  MathUnaryReal,      None,          "( a -- b )", "Sine of the angle a") \
    KEYWORD(COS,            "COS",            79,  MathUnaryReal,      None,          "( a -- b )", "Cosine of the angle a") \
    KEYWORD(TAN,            "TAN",            80,  MathUnaryReal,      None,          "( a -- b )", "Tangent of the angle a") \
    KEYWORD(ASIN,           "ASIN",           81,  MathUnaryReal,      None,          "( a -- b )", "Arc sine of a, as an angle in the current unit") \
    KEYWORD(ACOS,           "ACOS",           82,  MathUnaryReal,      None,          "( a -- b )", "Arc cosine of a, as an angle in the current unit") \
    KEYWORD(ATAN,           "ATAN",           83,  MathUnaryReal,      None,          "( a -- b )", "Arc tangent of a, as an angle in the current unit") \
    KEYWORD(ATAN2,          "ATAN2",          84,  MathBinaryReal,     None,          "( a b -- c )", "Angle of the point (a, b): the arc tangent of b / a in the current unit") \
    KEYWORD(MOD,            "MOD",            85,  MathBinaryInteger,  None,          "( a b -- c )", "Remainder of a divided by b, with the sign of a") \
    KEYWORD(BSHIFT,         "BSHIFT",         86,  MathBinaryInteger,  None,          "( a b -- c )", "Shifts a right by b bits, or left by -b bits when b is 0 or negative") \
    KEYWORD(BINAND,         "BINAND",         87,  MathBinaryInteger,  None,          "( a b -- c )", "Bitwise and of a and b") \
    KEYWORD(BINIOR,         "BINIOR",         88,  MathBinaryInteger,  None,          "( a b -- c )", "Bitwise or of a and b") \
    KEYWORD(BINEOR,         "BINEOR",         89,  MathBinaryInteger,  None,          "( a b -- c )", "Bitwise exclusive or of a and b") \
    KEYWORD(BINCMP,         "BINCMP",         90,  MathUnaryInteger,   None,          "( a -- b )", "Bitwise complement of a") \
    KEYWORD(INTERPOL,       "INTERPOL",       91,  Interpolation,      None,          "( ys xs x -- y )", "Interpolates linearly in the table of xs and ys at x") \
    KEYWORD(REGRESS,        "REGRESS",        92,  CurveMath,          None,          "( order xs ys out [flag] -- det )", "Fits a polynomial of the order to xs and ys, writes its coefficients to out") \
    KEYWORD(SUM,            "SUM",            93,  MathMisc,           None,          "( array -- sum )", "Sum of the ready elements of a numeric or pointer array") \
    KEYWORD(UPC,            "UPC",            94,  MathUnaryInteger,   None,          "( a -- b )", "Makes the letters a to z upper case") \
    KEYWORD(LWC,            "LWC",            95,  MathUnaryInteger,   None,          "( a -- b )", "Makes the letters A to Z lower case") \
    KEYWORD(TRIM,           "TRIM",           96,  MathMisc,           None,          "( chararray -- chararray )", "Removes leading and trailing white space from a char array in place") \
    KEYWORD(MIN,            "MIN",            97,  MathBinaryMixed,    None,          "( a b -- c )", "The smaller of a and b") \
    KEYWORD(MAX,            "MAX",            98,  MathBinaryMixed,    None,          "( a b -- c )", "The larger of a and b") \
    KEYWORD(RND,            "RND",            99,  MathMisc,           None,          "( -- x )", "Pushes a random number from 0 to 1") \
    KEYWORD(RANDOMIZE,      "RANDOMIZE",      100, MathMisc,           None,          "( -- )", "Seeds the random number generator from the millisecond counter") \
    KEYWORD(SIZE,           "SIZE",           101, ArrayWords,         None,          "( array -- size )", "Pushes the number of elements of an array") \
    KEYWORD(RESIZE,         "RESIZE",         102, ArrayWords,         None,          "( n array -- ) or ( array n -- )", "Changes the number of elements of an array") \
    KEYWORD(READY,          "READY",          103, ArrayWords,         None,          "( array -- ready ) or ( path -- flag )", "Pushes the number of ready elements of an array, or 1 when a path has something to read") \
    KEYWORD(SETREADY,       "SETREADY",       104, ArrayWords,         None,          "( n array -- ) or ( array n -- )", "Sets the number of ready elements of an array") \
    KEYWORD(FIND,           "FIND",           105, ArrayWords,         None,          "( array [subscripts] target -- position )", "Finds the target value or run of elements in an array; pushes its position (from 1), or 0") \
    KEYWORD(PFIND,          "PFIND",          106, ArrayWords,         None,          "( array target -- position )", "Finds the target in an array, as FIND without subscripts; pushes its position, or 0") \
    KEYWORD(PICK,           "PICK",           107, ArrayWords,         None,          "( array n -- handle ) or ( n array -- handle )", "Pushes the handle of element n (from 1) of an array") \
    KEYWORD(SUBSET,         "SUBSET",         108, ArrayWords,         None,          "( array start end -- subset ) or ( start end array -- subset ) or ( [dest] start n array flags -- subset )", "Makes an array of the elements start to end of an array, or copies them to a given one") \
    KEYWORD(MAKE,           "MAKE",           109, MakeFree,           None,          "( type count -- array 0 | 1 )", "Makes an array of the type and count in the program's list; pushes it and 0, or 1") \
    KEYWORD(MAKE4,          "MAKE4",          110, MakeFree,           None,          "( type count level -- array 0 | 1 )", "As MAKE, in the list of the program with the given system level") \
    KEYWORD(FREE,           "FREE",           111, MakeFree,           None,          "( value -- )", "Frees an array or function made by MAKE or COMPILE") \
    KEYWORD(AMOVE,          "AMOVE",          112, ArrayWords,         None,          "( dst src count array -- )", "Moves count elements within an array from position src to position dst") \
    KEYWORD(INSERT,         "INSERT",         113, ArrayWords,         None,          "( source pos dest -- )", "Inserts the ready elements of the source array into dest at position pos") \
    KEYWORD(DELETE,         "DELETE",         114, ArrayWords,         None,          "( pos count array -- )", "Deletes count elements of an array from position pos on") \
    KEYWORD(COMPARE,        "COMPARE",        115, ArrayWords,         None,          "( a b -- flag )", "Pushes 1 if two arrays have the same type and the same ready elements, else 0") \
    KEYWORD(APP,            "APP",            116, ArrayWords,         None,          "( item array -- )", "Appends an item to the ready elements of an array") \
    KEYWORD(LOCK,           "LOCK",           117, ArrayWords,         None,          "( flag array -- )", "Locks (flag 1) or unlocks (flag 0) an array against changes of its size") \
    KEYWORD(AMAXI,          "AMAXI",          118, ArrayWords,         None,          "( array -- position )", "Pushes the position of the first largest element of a numeric array, -1 when empty") \
    KEYWORD(AMINI,          "AMINI",          119, ArrayWords,         None,          "( array -- position )", "Pushes the position of the first smallest element of a numeric array, -1 when empty") \
    KEYWORD(EQUAL,          "==",             120, MathBinaryInteger,  None,          "( a b -- flag )", "Pushes 1 if a equals b, else 0") \
    KEYWORD(NOT_EQUAL,      "!=",             121, MathBinaryInteger,  None,          "( a b -- flag )", "Pushes 1 if a differs from b, else 0") \
    KEYWORD(NOT_EQUAL_ALT,  "<>",             121, MathBinaryInteger,  None,          "( a b -- flag )", "Pushes 1 if a differs from b, else 0") \
    KEYWORD(LESS,           "<",              123, MathBinaryInteger,  None,          "( a b -- flag )", "Pushes 1 if a is less than b, else 0") \
    KEYWORD(GREATER,        ">",              124, MathBinaryInteger,  None,          "( a b -- flag )", "Pushes 1 if a is greater than b, else 0") \
    KEYWORD(GREATER_EQUAL,  ">=",             125, MathBinaryInteger,  None,          "( a b -- flag )", "Pushes 1 if a is greater than or equal to b, else 0") \
    KEYWORD(LESS_EQUAL,     "<=",             126, MathBinaryInteger,  None,          "( a b -- flag )", "Pushes 1 if a is less than or equal to b, else 0") \
    KEYWORD(NOT,            "NOT",            127, MathUnaryInteger,   None,          "( a -- flag )", "Pushes 1 if a is 0, else 0") \
    KEYWORD(AND,            "AND",            128, MathBinaryInteger,  None,          "( a b -- flag )", "Pushes 1 if both a and b are nonzero, else 0") \
    KEYWORD(OR,             "OR",             129, MathBinaryInteger,  None,          "( a b -- flag )", "Pushes 1 if a or b is nonzero, else 0") \
    KEYWORD(SAME,           "SAME",           130, MathBinaryInteger,  None,          "( a b -- a flag )", "Takes b and pushes 1 if a and b designate the same variable or object, else 0; a stays") \
    KEYWORD(PRINT,          "PRINT",          131, IOManager,          None,          "( items format [path] -- )", "Prints the items in the format to the path, the display by default") \
    KEYWORD(ENTER,          "ENTER",          132, IOManager,          None,          "( variables format [path] -- count )", "Reads values into the variables in the format from the path, the keyboard by default") \
    KEYWORD(SPRINT,         "SPRINT",         133, IOManager,          None,          "( items format path|chars -- )", "Prints the items in the format into a char array or path") \
    KEYWORD(SENTER,         "SENTER",         134, IOManager,          None,          "( variables format path|chars -- count )", "Reads values into the variables in the format from a char array or path") \
    KEYWORD(READLINE,       "READLINE",       135, IOManager,          None,          "( variables [path] -- found assigned )", "Reads one line from the path and assigns its fields to the variables") \
    KEYWORD(BPRINT,         "BPRINT",         136, BinaryRecords,      None,          "( item path -- n )", "Writes an item as a binary record to the path; pushes the bytes written") \
    KEYWORD(BENTER,         "BENTER",         137, BinaryRecords,      None,          "( item path -- n )", "Reads an item from a binary record of the path; pushes the bytes read") \
    KEYWORD(OPEN_LCD,       "OPEN_LCD",       138, IOManager,          None,          "( -- path 0 )", "Opens a path to the display") \
    KEYWORD(OPEN_COMM,      "OPEN_COMM",      139, IOManager,          None,          "( -- path 0 )", "Opens a path to the serial port") \
    KEYWORD(OPEN_FILE,      "OPEN_FILE",      140, IOManager,          None,          "( mode name -- path 0 | 1 )", "Opens a file by name with the mode letters r, w or a") \
    KEYWORD(OPEN_FILE_ASK,  "OPEN_FILE_ASK",  141, IOManager,          None,          "( mode name title options -- path 0 | 1 )", "Asks for a file in the file dialog and opens it") \
    KEYWORD(OPEN_CHARS,     "OPEN_CHARS",     142, IOManager,          None,          "( [chars] -- path 0 )", "Opens a path that reads and writes a char array") \
    KEYWORD(OPEN_BUFF,      "OPEN_BUFF",      143, IOManager,          None,          "( size -- path 0 )", "Opens an empty memory buffer path") \
    KEYWORD(OPEN_KBD,       "OPEN_KBD",       144, IOManager,          None,          "( -- path 0 )", "Opens a path to the keyboard") \
    KEYWORD(OPEN_QUE,       "OPEN_QUE",       145, IOManager,          None,          "( size -- path 0 )", "Opens a queue path") \
    KEYWORD(OPEN_NET,       "OPEN_NET",       146, IOManager,          None,          "( client service -- path 0 )", "Opens a path to a client of a network service port, or to all its clients (client 0)") \
    KEYWORD(SEARCH,         "SEARCH",         147, IOManager,          None,          "( path text [mode] -- flag )", "Searches the path for the text; pushes 1 when found, else 0") \
    KEYWORD(CLOSE,          "CLOSE",          148, IOManager,          None,          "( path -- )", "Closes a path") \
    KEYWORD(PATHSTAT,       "PATHSTAT",       149, IOManager,          None,          "( selector path -- n | read write size type )", "Pushes the read position, write position, size or type of a path") \
    KEYWORD(SETEMPTY,       "SETEMPTY",       150, IOManager,          None,          "( offset ref path -- )", "Moves the read position of a path") \
    KEYWORD(SETFILL,        "SETFILL",        151, IOManager,          None,          "( offset ref path -- )", "Moves the write position of a path") \
    KEYWORD(ISEMPTY,        "ISEMPTY",        152, IOManager,          None,          "( path -- flag )", "Pushes 1 if nothing is waiting to be read from the path, else 0") \
    KEYWORD(XFER,           "XFER",           153, IOManager,          None,          "( source destination [fct|n] -- )", "Copies the source path to the destination path, or starts a background transfer") \
    KEYWORD(XFERSTOP,       "XFERSTOP",       154, IOManager,          None,          "( source destination -- )", "Stops the background transfer between two paths") \
    KEYWORD(GETCH,          "GETCH",          155, IOManager,          None,          "( path -- char )", "Reads the next character from the path; pushes -1 when there is none") \
    KEYWORD(PUTCH,          "PUTCH",          156, IOManager,          None,          "( char path -- result )", "Writes a character to the path; pushes the result, -1 when refused") \
    KEYWORD(UNGETCH,        "UNGETCH",        157, IOManager,          None,          "( char path -- result )", "Puts a character back to be read next from the path") \
    KEYWORD(CONVERTIN,      "CONVERTIN",      158, IOManager,          None,          "( text path -- )", "Sets the write-side conversion filters of a path") \
    KEYWORD(CONVERTOUT,     "CONVERTOUT",     159, IOManager,          None,          "( text path -- )", "Sets the read-side conversion filters of a path") \
    KEYWORD(GETCONVERTOUT,  "GETCONVERTOUT",  160, IOManager,          None,          "( [destination] path -- )", "Gives the read-side conversion filter letters of a path") \
    KEYWORD(GETCONVERTIN,   "GETCONVERTIN",   161, IOManager,          None,          "( [destination] path -- )", "Gives the write-side conversion filter letters of a path") \
    KEYWORD(RESET,          "RESET",          162, IOManager,          None,          "( path -- )", "Resets a path: positions to 0, pushed-back characters dropped") \
    KEYWORD(IOERR,          "IOERR",          163, IOManager,          None,          "( path -- error )", "Pushes the error state of a path (0 none)") \
    KEYWORD(IOCLEAR,        "IOCLEAR",        164, IOManager,          None,          "( path -- )", "Clears the error state of a path") \
    KEYWORD(SETDFCOUT,      "SETDFCOUT",      165, IOManager,          None,          "( text -- )", "Sets the default read-side filters of files the program opens") \
    KEYWORD(SETDFCIN,       "SETDFCIN",       166, IOManager,          None,          "( text -- )", "Sets the default write-side filters of files the program opens") \
    KEYWORD(GETDFCOUT,      "GETDFCOUT",      167, IOManager,          None,          "( [destination] -- )", "Gives the program's default read-side filter letters") \
    KEYWORD(GETDFCIN,       "GETDFCIN",       168, IOManager,          None,          "( [destination] -- )", "Gives the program's default write-side filter letters") \
    KEYWORD(RESETDFC,       "RESETDFC",       169, DefaultFilters,     None,          "( -- )", "Sets both default filter letters of the program back to \"e\"") \
    KEYWORD(CLEAR,          "CLEAR",          170, Console,            None,          "( -- )", "Clears the console window and puts the cursor home") \
    KEYWORD(CLREOL,         "CLREOL",         171, Console,            None,          "( -- )", "Clears from the cursor to the right edge of the window") \
    KEYWORD(SETCURSOR,      "SETCURSOR",      172, WindowWords,        None,          "( type -- )", "Sets the cursor type") \
    KEYWORD(SETATTR,        "SETATTR",        173, WindowWords,        None,          "( attribute -- )", "Sets the attribute of the text written next") \
    KEYWORD(BLKATTR,        "BLKATTR",        174, WindowWords,        None,          "( rect attribute -- )", "Sets the attribute of every cell of a rectangle of the window") \
    KEYWORD(SCRLOCK,        "SCRLOCK",        175, WindowWords,        None,          "( flag -- )", "Stops (nonzero) or allows (0) scrolling of the window") \
    KEYWORD(POSXY,          "POSXY",          176, WindowWords,        None,          "( point -- )", "Moves the cursor to a point of the window") \
    KEYWORD(GETTEXT,        "GETTEXT",        177, WindowWords,        None,          "( rect path|chars [attribute] -- )", "Writes the text of a rectangle of the display to a path or char array") \
    KEYWORD(PUTTEXT,        "PUTTEXT",        178, WindowWords,        None,          "( rect path|chars [attribute] -- )", "Writes text from a path or char array into a rectangle of the display") \
    KEYWORD(WINDOW,         "WINDOW",         179, WindowWords,        None,          "( rect border [label2] [label1] -- )", "Opens a console window on a rectangle, with a border and up to two labels") \
    KEYWORD(GETWINDOW,      "GETWINDOW",      180, WindowWords,        None,          "( array -- )", "Stores the console's window state in a numeric array") \
    KEYWORD(PUTWINDOW,      "PUTWINDOW",      181, WindowWords,        None,          "( array -- )", "Restores the console's window state from a numeric array") \
    KEYWORD(GETDISP,        "GETDISP",        182, WindowWords,        None,          "( rect -- saved )", "Saves a rectangle of the display and pushes the saved copy") \
    KEYWORD(PUTDISP,        "PUTDISP",        183, WindowWords,        None,          "( saved -- )", "Restores a saved display rectangle and frees the copy") \
    KEYWORD(MOVETEXT,       "MOVETEXT",       184, WindowWords,        None,          "( point rect -- )", "Moves the text of a window rectangle to a point") \
    KEYWORD(DISPWIDTH,      "DISPWIDTH",      185, WindowWords,        None,          "( -- width )", "Pushes the display's width in columns") \
    KEYWORD(DISPHEIGHT,     "DISPHEIGHT",     186, WindowWords,        None,          "( -- height )", "Pushes the display's height in rows") \
    KEYWORD(ALPHA,          "ALPHA",          187, DisplayManager,     None,          "( flag -- )", "Shows (nonzero) or hides (0) the text layer of the display") \
    KEYWORD(GETALPHA,       "GETALPHA",       188, DisplayManager,     None,          "( -- flag )", "Pushes 1 if the text layer is shown, else 0") \
    KEYWORD(DISPUPDATE,     "DISPUPDATE",     189, DisplayManager,     None,          "( n -- )", "Begins (0) or ends (1, or other to also send it to the PC) a batch of display updates") \
    KEYWORD(GTMODE,         "GTMODE",         190, DisplayManager,     None,          "( mode -- )", "Sets how the text layer combines with the graphics") \
    KEYWORD(GTMDGET,        "GTMDGET",        191, DisplayManager,     None,          "( -- mode )", "Pushes how the text layer combines with the graphics") \
    KEYWORD(BACKLIGHT,      "BACKLIGHT",      192, DisplayManager,     None,          "( n -- )", "Sets the backlight (no effect in the simulator)") \
    KEYWORD(ISBACKLIGHT,    "ISBACKLIGHT",    193, DisplayManager,     None,          "( -- state )", "Pushes the backlight state (0 in the simulator)") \
    KEYWORD(CONTRAST,       "CONTRAST",       194, DisplayManager,     None,          "( n -- )", "Sets the display contrast (no effect in the simulator)") \
    KEYWORD(GETCONTRAST,    "GETCONTRAST",    195, DisplayManager,     None,          "( -- contrast )", "Pushes the display contrast (0 in the simulator)") \
    KEYWORD(GSTATUS,        "GSTATUS",        196, DisplayManager,     None,          "( -- shown count )", "Pushes the graphics port the display shows and the number of ports") \
    KEYWORD(GSETPORT,       "GSETPORT",       197, DisplayManager,     None,          "( n -- )", "Makes graphics port n (0 to 9) the one drawn on") \
    KEYWORD(GGETPORT,       "GGETPORT",       198, DisplayManager,     None,          "( -- n )", "Pushes the number of the graphics port drawn on") \
    KEYWORD(GSHOWPORT,      "GSHOWPORT",      199, DisplayManager,     None,          "( n -- )", "Makes the display show graphics port n (0 to 9)") \
    KEYWORD(GRAPH,          "GRAPH",          200, DisplayManager,     None,          "( flag -- )", "Shows (nonzero) or hides (0) the graphics layer of the display") \
    KEYWORD(GETGRAPH,       "GETGRAPH",       201, DisplayManager,     None,          "( -- flag )", "Pushes 1 if the graphics layer is shown, else 0") \
    KEYWORD(GHEIGHT,        "GHEIGHT",        202, DisplayManager,     None,          "( -- height )", "Pushes the height of the graphics window in pixels, less 1") \
    KEYWORD(GWIDTH,         "GWIDTH",         203, DisplayManager,     None,          "( -- width )", "Pushes the width of the graphics window in pixels, less 1") \
    KEYWORD(GWINDOW,        "GWINDOW",        204, DisplayManager,     None,          "( rect -- )", "Sets the graphics window of the current port, rows counted from the bottom") \
    KEYWORD(GWIGET,         "GWIGET",         205, DisplayManager,     None,          "( [array] -- [rect] )", "Gives the graphics window of the current port as a rectangle") \
    KEYWORD(GINIT,          "GINIT",          206, DisplayManager,     None,          "( -- )", "Resets the current graphics port's window, scale, pen and label settings") \
    KEYWORD(GMODE,          "GMODE",          207, DisplayManager,     None,          "( mode -- )", "Sets the drawing mode of the current graphics port") \
    KEYWORD(GMDGET,         "GMDGET",         208, DisplayManager,     None,          "( -- mode )", "Pushes the drawing mode of the current graphics port") \
    KEYWORD(GSCALE,         "GSCALE",         209, DisplayManager,     None,          "( rect -- )", "Sets the user coordinates of the graphics window") \
    KEYWORD(GSCGET,         "GSCGET",         210, DisplayManager,     None,          "( [array] -- [rect] )", "Gives the user coordinates of the graphics window as a rectangle") \
    KEYWORD(GRMOVE,         "GRMOVE",         211, DisplayManager,     None,          "( point -- )", "Moves the pen by a distance") \
    KEYWORD(GMOVE,          "GMOVE",          212, DisplayManager,     None,          "( point -- )", "Moves the pen to a point") \
    KEYWORD(GWHERE,         "GWHERE",         213, DisplayManager,     None,          "( -- x y )", "Pushes the pen's position in user coordinates") \
    KEYWORD(GRDRAW,         "GRDRAW",         214, DisplayManager,     None,          "( point -- )", "Draws a line from the pen by a distance") \
    KEYWORD(GDRAW,          "GDRAW",          215, DisplayManager,     None,          "( point -- )", "Draws a line from the pen to a point") \
    KEYWORD(GPLOT,          "GPLOT",          216, DisplayManager,     None,          "( sym xs ys -- )", "Plots the points of the x and y arrays as a line (sym 0) or as character glyphs") \
    KEYWORD(GICON,          "GICON",          217, DisplayManager,     None,          "( mask -- )", "Draws a 5 by 5 glyph from a bit mask centred on the pen") \
    KEYWORD(GCLEAR,         "GCLEAR",         218, DisplayManager,     None,          "( -- )", "Clears the graphics window") \
    KEYWORD(GBOX,           "GBOX",           219, DisplayManager,     None,          "( kind rect -- )", "Clears (0), outlines (1) or fills (2) a rectangle of the graphics window") \
    KEYWORD(GSHIFT,         "GSHIFT",         220, DisplayManager,     None,          "( point rect -- )", "Moves the pixels of a rectangle by a distance") \
    KEYWORD(GISIZE,         "GISIZE",         221, DisplayManager,     None,          "( rect -- size )", "Pushes the size in bytes of a rectangle's image block") \
    KEYWORD(GIGET,          "GIGET",          222, DisplayManager,     None,          "( path|chars rect -- )", "Writes the pixels of a rectangle as an image block to a path or char array") \
    KEYWORD(GIPUT,          "GIPUT",          223, DisplayManager,     None,          "( path|chars rect -- )", "Draws an image block from a path or char array into a rectangle") \
    KEYWORD(GPGET,          "GPGET",          224, DisplayManager,     None,          "( point -- value )", "Pushes nonzero if the pixel at the point is set, else 0") \
    KEYWORD(GPPUT,          "GPPUT",          225, DisplayManager,     None,          "( point -- )", "Sets the pixel at a point") \
    KEYWORD(GSCROLL,        "GSCROLL",        226, DisplayManager,     None,          "( x y -- )", "Sets the steps by which the graphics window scrolls when the pen leaves it") \
    KEYWORD(GLABEL,         "GLABEL",         227, DisplayManager,     None,          "( text -- )", "Draws a text at the pen") \
    KEYWORD(GLSIZE,         "GLSIZE",         228, DisplayManager,     None,          "( text -- height width )", "Pushes the height and width in pixels a text would take") \
    KEYWORD(GLORG,          "GLORG",          229, DisplayManager,     None,          "( n -- )", "Sets which point (1 to 9) of a text's box lies at the pen") \
    KEYWORD(GLDIR,          "GLDIR",          230, DisplayManager,     None,          "( d -- )", "Sets the direction of graphics text (-1, 0 or 1)") \
    KEYWORD(GETKEY,         "GETKEY",         231, AppKeyManager,      None,          "( -- key )", "Waits for a key and pushes its code") \
    KEYWORD(GETKEY2,        "GETKEY2",        232, AppKeyManager,      None,          "( ms flag -- key )", "Waits at most ms milliseconds for a key; pushes its code, or 0 on time-out") \
    KEYWORD(GETKEYDEF,      "GETKEYDEF",      233, AppKeyManager,      None,          "( flag -- )", "Lets the program's timer, alarm and A/D events run during key waits (nonzero) or not") \
    KEYWORD(UNGETKEY,       "UNGETKEY",       234, AppKeyManager,      None,          "( key -- 0 )", "Puts a key back at the front of the key queue") \
    KEYWORD(NEXTKEY,        "NEXTKEY",        235, AppKeyManager,      None,          "( -- key )", "Pushes the first key waiting without taking it, or -1 when none is waiting") \
    KEYWORD(KBDDELAY,       "KBDDELAY",       236, KbdManager,         None,          "( ms -- )", "Sets the key-repeat delay (no effect in the simulator)") \
    KEYWORD(KBDREPEAT,      "KBDREPEAT",      237, KbdManager,         None,          "( rate -- )", "Sets the key-repeat rate (no effect in the simulator)") \
    KEYWORD(KBDCLICK,       "KBDCLICK",       238, KbdManager,         None,          "( flag -- )", "Switches the key click on or off (no effect in the simulator)") \
    KEYWORD(BEEP,           "BEEP",           239, KbdManager,         None,          "( ms -- )", "Sounds the beeper for ms milliseconds") \
    KEYWORD(MESSBOX,        "MESSBOX",        240, WindowWords,        None,          "( [seconds] [keys] flags [label2] [label1] message -- key )", "Shows a message box with labels and keys; pushes the key that closed it") \
    KEYWORD(STDLINE,        "STDLINE",        241, StandardDialogs,    None,          "( text -- flag )", "Edits a text as one line at the cursor; pushes 1 when ended by Enter, else 0") \
    KEYWORD(STDLINE2,       "STDLINE2",       242, StandardDialogs,    None,          "( [width rows] [format] label variable n -- flag )", "Edits a variable's value in a framed prompt; pushes 1 when a value was stored") \
    KEYWORD(STDEDIT,        "STDEDIT",        243, StandardDialogs,    None,          "( [name] text -- )", "Edits a text in the full-screen editor, with the file name shown when given") \
    KEYWORD(STDMENU,        "STDMENU",        244, StandardDialogs,    None,          "( [softkeys] [title] flags [keys2] [keys] text -- key )", "Shows a pick menu over the lines of a text; pushes the key that ended it") \
    KEYWORD(SETTARGET,      "SETTARGET",      245, StandardDialogs,    None,          "( text -- )", "Sets the editors' search text") \
    KEYWORD(GETTARGET,      "GETTARGET",      246, StandardDialogs,    None,          "( [destination] -- )", "Gives the editors' search text") \
    KEYWORD(EDOPEN,         "EDOPEN",         247, EditManager,        None,          "( chars|[path] [sys count rows] -- editor 0 | 1 )", "Makes a text editor over a char array or text path; pushes it and 0, or 1") \
    KEYWORD(EDCLOSE,        "EDCLOSE",        248, EditManager,        None,          "( editor -- )", "Deletes a text editor") \
    KEYWORD(EDCTL,          "EDCTL",          249, EditManager,        None,          "( codes editor -- )", "Performs edit operation codes in a text editor") \
    KEYWORD(EDSTAT,         "EDSTAT",         250, EditManager,        None,          "( [line] selector editor -- item )", "Pushes an item of a text editor's state chosen by the selector") \
    KEYWORD(EDWRITE,        "EDWRITE",        251, EditManager,        None,          "( codes editor -- )", "Types characters into a text editor") \
    KEYWORD(EDKEY,          "EDKEY",          252, EditManager,        None,          "( codes editor -- )", "Gives key codes to a text editor as key presses") \
    KEYWORD(EDWINDOW,       "EDWINDOW",       253, EditManager,        None,          "( rect frame editor -- )", "Sets a text editor's window and frame") \
    KEYWORD(EDDEFKEY,       "EDDEFKEY",       254, EditManager,        None,          "( op key editor -- ) or ( op softkey hotkey label editor -- )", "Binds a key or a soft key of a text editor to an edit operation") \
    KEYWORD(EDEXECUTE,      "EDEXECUTE",      255, EditManager,        None,          "( editor -- result )", "Runs a text editor until an exit key; pushes its result") \
    KEYWORD(FILER,          "FILER",          256, FileManager,        None,          "( [folder] -- )", "Runs the file manager, from the given folder when there is one") \
    KEYWORD(FEDIT,          "FEDIT",          257, FileManager,        None,          "( name -- )", "Edits a file in the full-screen editor") \
    KEYWORD(FVIEW,          "FVIEW",          258, FileManager,        None,          "( name -- )", "Shows a file in the file viewer") \
    KEYWORD(SHOW,           "SHOW",           259, StackWords,         None,          "( n [path] -- )", "Lists the top n stack items on the path, the display by default") \
    KEYWORD(FLUSH,          "FLUSH",          260, StackWords,         None,          "( ... -- )", "Empties the stack") \
    KEYWORD(DUP,            "DUP",            261, StackWords,         None,          "( a -- a a )", "Duplicates the top item") \
    KEYWORD(SWAP,           "SWAP",           262, StackWords,         None,          "( a b -- b a )", "Exchanges the top two items") \
    KEYWORD(DROP,           "DROP",           263, StackWords,         None,          "( a -- )", "Removes the top item") \
    KEYWORD(ROT,            "ROT",            264, StackWords,         None,          "( a b c -- c b a )", "Exchanges the top item with the third") \
    KEYWORD(STKSIZE,        "STKSIZE",        265, StackWords,         None,          "( -- n )", "Pushes the number of items on the stack") \
    KEYWORD(STKREADY,       "STKREADY",       266, StackWords,         None,          "( -- n )", "Pushes the number of items on the stack, as STKSIZE") \
    KEYWORD(STKRESIZE,      "STKRESIZE",      267, StackWords,         None,          "( n -- )", "Removes its argument; the stack grows as needed") \
    KEYWORD(STKCHECK,       "STKCHECK",       268, StackWords,         None,          "( n -- )", "Removes its argument; the stack cannot overflow") \
    KEYWORD(MATHERR,        "MATHERR",        269, StackWords,         None,          "( flag -- )", "Makes math errors give 0 silently (nonzero) or report an error (0)") \
    KEYWORD(ASSIGN,         "=",              270, StackWords,         None,          "( value address -- )", "Stores a value into the variable, array or element at an address") \
    KEYWORD(ADR_QUERY,      "ADR?",           271, StackWords,         None,          "( x -- x flag )", "Pushes 0 if the top item is a number, else 1; keeps the item") \
    KEYWORD(VAL,            "VAL",            272, StackWords,         None,          "( address -- value )", "Replaces an address by the value it designates") \
    KEYWORD(PVAL,           "PVAL",           273, StackWords,         None,          "( address -- handle )", "Replaces an address by the handle it designates, with pointers followed") \
    KEYWORD(PDRF,           "PDRF",           274, StackWords,         None,          "( pointer -- handle )", "Replaces a PTR variable by the handle stored in it") \
    KEYWORD(TYPE,           "TYPE",           275, StackWords,         None,          "( x -- x type )", "Pushes the type code of the top item; keeps the item") \
    KEYWORD(PTRTOLL,        "PTRTOLL",        276, StackWords,         None,          "( x -- address type | x )", "Replaces the top item by its object's address and its type code; a number stays") \
    KEYWORD(PTRSET,         "PTRSET",         277, StackWords,         None,          "( target pointer -- )", "Aims a PTR variable at the target given") \
    KEYWORD(TIME,           "TIME",           278, TimeManager,        None,          "( secs -- second minute hour )", "Splits a time in seconds into second, minute and hour") \
    KEYWORD(DATE,           "DATE",           279, TimeManager,        None,          "( secs -- day month year )", "Splits a time in seconds into day, month and year") \
    KEYWORD(GETTZ,          "GETTZ",          280, TimeManager,        None,          "( [destination] -- )", "Gives the name of the time zone (\"LocalTime\")") \
    KEYWORD(SETTZ,          "SETTZ",          281, TimeManager,        None,          "( text -- )", "Takes a time zone name and ignores it") \
    KEYWORD(GETTZALL,       "GETTZALL",       282, TimeManager,        None,          "( [destination] -- )", "Gives the list of time zones") \
    KEYWORD(GETTDS,         "GETTDS",         283, TimeManager,        None,          "( -- secs )", "Pushes the device clock's time in seconds") \
    KEYWORD(SETTDS,         "SETTDS",         284, TimeManager,        None,          "( secs -- )", "Sets the device clock to a time in seconds") \
    KEYWORD(TD2SECS,        "TD2SECS",        285, TimeManager,        None,          "( second minute hour day month year -- secs )", "Converts a local date and time to seconds") \
    KEYWORD(SECS2TD,        "SECS2TD",        286, TimeManager,        None,          "( secs -- second minute hour day month year )", "Splits a time in seconds into second, minute, hour, day, month and year") \
    KEYWORD(DAYOFWK,        "DAYOFWK",        287, TimeManager,        None,          "( day month year -- n )", "Pushes the day of the week of a date, 1 for Sunday") \
    KEYWORD(DAYOFYR,        "DAYOFYR",        288, TimeManager,        None,          "( day month year -- n )", "Pushes the day of the year of a date") \
    KEYWORD(CTIME,          "CTIME",          289, TimeManager,        None,          "( [destination] secs -- )", "Gives a time in seconds as a date and time text") \
    KEYWORD(GETMS,          "GETMS",          290, MsCount,            None,          "( -- ms )", "Pushes the millisecond counter") \
    KEYWORD(SLEEP,          "SLEEP",          291, TimeManager,        None,          "( ms -- )", "Waits ms milliseconds") \
    KEYWORD(QEL,            "QEL",            292, SystemWords,        None,          "( [destination] -- )", "Gives the language version text") \
    KEYWORD(MEM,            "MEM",            293, SystemWords,        None,          "( -- free free )", "Pushes the free memory as the device reports it") \
    KEYWORD(SYSID,          "SYSID",          294, ProgramLevel,       None,          "( -- sys )", "Pushes the system level of the running program") \
    KEYWORD(SETID,          "SETID",          295, SystemWords,        None,          "( level value -- )", "Moves a value from this program's lists to the program of the given system level") \
    KEYWORD(RUN,            "RUN",            296, ProgramLevel,       None,          "( path|file -- )", "Runs a program from a path or a file and waits until it ends") \
    KEYWORD(STKSHARE,       "STKSHARE",       297, ProgramLevel,       None,          "( flag -- )", "Sets whether programs started by RUN work on a copy of this program's stack") \
    KEYWORD(COMPILE,        "COMPILE",        298, SystemWords,        None,          "( text [level] [xref-path] [error-path] [mode] -- fct 0 | 1 )", "Compiles a text as a new function; pushes it and 0, or 1 on errors") \
    KEYWORD(CALL,           "CALL",           299, ProgramLevel,       None,          "( fct -- )", "Calls a function") \
    KEYWORD(SAFECALL,       "SAFECALL",       300, ProgramLevel,       None,          "( fct -- )", "Calls a function, undoing its effect on the stack; a HALT in it ends only the call") \
    KEYWORD(LINK,           "LINK",           301, ModuleWords,        None,          "( [sys [errpath] flag] file|name n|path -- r )", "Links a module into a program and compiles it; pushes the result") \
    KEYWORD(UNLINK,         "UNLINK",         302, ModuleWords,        None,          "( flag n|name sys -- r )", "Removes a module from a program by number or name; pushes 0 when found, else 1") \
    KEYWORD(ISLINK,         "ISLINK",         303, ModuleWords,        None,          "( n|name sys -- flag )", "Pushes 1 if a program has a module with that number or name, else 0") \
    KEYWORD(SETMODNUM,      "SETMODNUM",      304, ModuleWords,        None,          "( n sys -- )", "Sets a program's module counter; the next module linked gets n + 1") \
    KEYWORD(GETMODNUM,      "GETMODNUM",      305, ModuleWords,        None,          "( sys -- n )", "Pushes a program's module counter") \
    KEYWORD(KBDEXEC,        "KBDEXEC",        306, ProgramLevel,       None,          "( -- )", "Runs the command shell") \
    KEYWORD(DEBUG,          "DEBUG",          307, DeveloperTools,     None,          "( -- )", "Opens the symbol browser on the calling program") \
    KEYWORD(DEBUGV,         "DEBUGV",         308, DeveloperTools,     None,          "( errors -- )", "Shows the errors written to a path in the error viewer") \
    KEYWORD(STRIP,          "STRIP",          309, DeveloperTools,     None,          "( -- )", "Removes the debugging information of the calling program") \
    KEYWORD(XREF,           "XREF",           310, DeveloperTools,     None,          "( file out -- )", "Writes a cross-reference listing of a source file to a path") \
    KEYWORD(USES,           "USES",           311, DeveloperTools,     None,          "( path|addresses types mode name [sys] -- )", "Lists the names in a symbol's cross-reference set to a path or into arrays") \
    KEYWORD(MODSIZE,        "MODSIZE",        312, ModuleWords,        None,          "( lo hi path [sys] -- )", "Lists the sizes of a program's modules numbered lo to hi to a path") \
    KEYWORD(FINDADDR,       "FINDADDR",       313, DeveloperTools,     None,          "( name [sys] -- value 0 | code -1 | 1 )", "Finds a symbol by name; pushes its value and 0, a keyword's number and -1, or 1") \
    KEYWORD(FINDTOKEN,      "FINDTOKEN",      314, DeveloperTools,     None,          "( flags address sys -- )", "Writes the name of the symbol at an address, or its module's name, by the flags") \
    KEYWORD(FLIST,          "FLIST",          315, FileManager,        None,          "( type pattern format [path] -- n )", "Writes a catalog line for each file matching the pattern; pushes the count") \
    KEYWORD(FERASE,         "FERASE",         316, FileManager,        None,          "( name -- result )", "Deletes a file; pushes 0 when deleted, else 1") \
    KEYWORD(FRENAME,        "FRENAME",        317, FileManager,        None,          "( old new -- result )", "Renames a file or folder; pushes 0 when done") \
    KEYWORD(FCOPY,          "FCOPY",          318, FileManager,        None,          "( source destination [flag] -- result )", "Copies a file; pushes 0 when done") \
    KEYWORD(FMOVE,          "FMOVE",          319, FileManager,        None,          "( source destination [flag] -- result )", "Moves a file; pushes 0 when done, -1 when it failed") \
    KEYWORD(FUPDATE,        "FUPDATE",        320, FileManager,        None,          "( contents name -- result )", "Writes the text as the whole content of a file; pushes 0 when written") \
    KEYWORD(FGETTDS,        "FGETTDS",        321, FileManager,        None,          "( name -- secs )", "Gives when a file last changed, in seconds") \
    KEYWORD(FSETTDS,        "FSETTDS",        322, FileManager,        None,          "( secs name -- result )", "Sets the file's modification time (not supported by the simulator: pushes 1)") \
    KEYWORD(FSIZE,          "FSIZE",          323, FileManager,        None,          "( name -- size )", "Gives the byte count of a file, or -1 for a missing one") \
    KEYWORD(FPARSE,         "FPARSE",         324, FileManager,        None,          "( [folder-destination] [name-destination] path -- )", "Splits a file path into its name and its folder") \
    KEYWORD(FMERGE,         "FMERGE",         325, FileManager,        None,          "( [destination] folder name -- )", "Joins a folder and a file name into one file path") \
    KEYWORD(FTRASH,         "FTRASH",         326, FileManager,        None,          "( [destination] name -- )", "Gives the trash folder of the volume that holds a file or folder") \
    KEYWORD(FTYPE,          "FTYPE",          327, FileManager,        None,          "( name -- kind )", "Tells what a name is: 1 a file, 2 a folder, 0 nothing at all") \
    KEYWORD(DIRSAVE,        "DIRSAVE",        328, FileManager,        None,          "( -- )", "Flushes pending file writes") \
    KEYWORD(DIRMAKE,        "DIRMAKE",        329, FileManager,        None,          "( folder [flag] -- result )", "Makes a folder; pushes 0 when done, -1 when it failed") \
    KEYWORD(DIRERASE,       "DIRERASE",       330, FileManager,        None,          "( folder [flag] -- result )", "Removes a folder, with everything in it when the flag is set; pushes 0 when done") \
    KEYWORD(DIRSET,         "DIRSET",         331, FileManager,        None,          "( folder -- result )", "Makes a folder the current folder; pushes 0 when done, -1 when there is none") \
    KEYWORD(DIRCURR,        "DIRCURR",        332, FileManager,        None,          "( [destination] -- )", "Gives the current folder") \
    KEYWORD(DIRALL,         "DIRALL",         333, FileManager,        None,          "( [path] -- )", "Writes every folder path, one per line, to a path") \
    KEYWORD(FWPICK,         "FWPICK",         334, FileManager,        None,          "( pattern [row] -- result )", "Lets the user pick a file matching a wildcard pattern; pushes 1 when picked") \
    KEYWORD(DSKFORMAT,      "DSKFORMAT",      335, DiskNoOp,           None,          "( -- )", "Does nothing") \
    KEYWORD(DSKSPACE,       "DSKSPACE",       336, FileManager,        None,          "( [volume] -- used free )", "Pushes the bytes in use and the bytes free on a volume") \
    KEYWORD(DSKONLINE,      "DSKONLINE",      337, DiskNoOp,           None,          "( -- )", "Does nothing") \
    KEYWORD(DSKOFFLINE,     "DSKOFFLINE",     338, DiskNoOp,           None,          "( -- )", "Does nothing") \
    KEYWORD(DSKPACK,        "DSKPACK",        339, DiskNoOp,           None,          "( -- )", "Does nothing") \
    KEYWORD(DSKISSWAP,      "DSKISSWAP",      340, DiskNoOp,           None,          "( -- )", "Does nothing") \
    KEYWORD(FSETWP,         "FSETWP",         341, FileManager,        None,          "( flag name -- result )", "Sets or clears a file's write protection (not supported by the simulator: pushes -1)") \
    KEYWORD(FGETWP,         "FGETWP",         342, FileManager,        None,          "( name -- state )", "Pushes the file's write-protect state (0 in the simulator)") \
    KEYWORD(CFSTATE,        "CFSTATE",        343, FileManager,        None,          "( -- state )", "Pushes the flash card's state (-1, no card, in the simulator)") \
    KEYWORD(CFUNMOUNT,      "CFUNMOUNT",      344, FileManager,        None,          "( -- result )", "Unmounts the flash card (-1 in the simulator)") \
    KEYWORD(COMMPORTCOUNT,  "COMMPORTCOUNT",  345, CommManager,        None,          "( -- n )", "Pushes the number of serial ports") \
    KEYWORD(COMMSETPORT,    "COMMSETPORT",    346, CommManager,        None,          "( port -- )", "Makes a serial port the current port") \
    KEYWORD(COMMGETPORT,    "COMMGETPORT",    347, CommManager,        None,          "( -- port )", "Pushes the number of the current serial port") \
    KEYWORD(COMMGETTYPE,    "COMMGETTYPE",    348, CommManager,        None,          "( port -- type )", "Pushes the type of a serial port") \
    KEYWORD(COMMSETTYPE,    "COMMSETTYPE",    349, CommManager,        None,          "( type port -- )", "Sets the type of a serial port (no effect in the simulator)") \
    KEYWORD(COMMCONFIG,     "COMMCONFIG",     350, CommManager,        None,          "( settings -- result )", "Sets up the current serial port from a settings text; pushes 0, or 1 if incomplete") \
    KEYWORD(COMMSTATUS,     "COMMSTATUS",     351, CommManager,        None,          "( [destination] -- )", "Gives the current serial port's settings as text") \
    KEYWORD(COMMBREAK,      "COMMBREAK",      352, CommManager,        None,          "( -- )", "Sends a break on the serial port (no effect in the simulator)") \
    KEYWORD(COMMUART,       "COMMUART",       353, CommManager,        None,          "( -- status )", "Pushes the serial port's UART status") \
    KEYWORD(COMMLS,         "COMMLS",         354, CommManager,        None,          "( -- status )", "Pushes the serial port's line status") \
    KEYWORD(COMMLC,         "COMMLC",         355, CommManager,        None,          "( value -- )", "Sets the serial line control (no effect in the simulator)") \
    KEYWORD(BLKSEND,        "BLKSEND",        356, CommManager,        None,          "( path -- result )", "Sends a path's contents by block transfer over the serial port; pushes the result") \
    KEYWORD(BLKREC,         "BLKREC",         357, CommManager,        None,          "( path -- result )", "Receives a block transfer over the serial port into a path; pushes the result") \
    KEYWORD(FX,             "FX",             358, CommManager,        None,          "( -- )", "Enters file-exchange mode on the current serial port until it ends") \
    KEYWORD(ECHO,           "ECHO",           359, CommManager,        None,          "( [flag] -- )", "Switches the serial remote echo on or off, or toggles it without a flag") \
    KEYWORD(ISECHO,         "ISECHO",         360, CommManager,        None,          "( -- flag )", "Pushes 1 if the serial remote echo is on, else 0") \
    KEYWORD(AINUM,          "AINUM",          361, A2dCount,           None,          "( -- grounds channels groups )", "Pushes the numbers of A/D grounds, channels and timed groups") \
    KEYWORD(AINEW,          "AINEW",          362, A2dManager,         None,          "( sys -- setup 0 | 1 )", "Makes an A/D set-up owned by the program of the given system level") \
    KEYWORD(AIGDEF,         "AIGDEF",         363, A2dManager,         None,          "( capacity second first period group setup -- result )", "Defines an A/D group's period, counts and capacity; pushes 0, or 1 if refused") \
    KEYWORD(AICDEF,         "AICDEF",         364, A2dManager,         None,          "( destination option ground group channel setup -- result )", "Binds an A/D channel to a group, a ground and a FLOAT destination; pushes 0 or 1") \
    KEYWORD(AIPREP,         "AIPREP",         365, A2dManager,         None,          "( setup -- result )", "Prepares an A/D set-up and makes it current; pushes 0, or why it was refused") \
    KEYWORD(AISTART,        "AISTART",        366, A2dManager,         None,          "( -- 0 )", "Starts the A/D converter") \
    KEYWORD(AISTOP,         "AISTOP",         367, A2dManager,         None,          "( -- )", "Stops the A/D converter") \
    KEYWORD(AIREADY,        "AIREADY",        368, A2dManager,         None,          "( group -- missed available )", "Pushes the number of readings an A/D group missed and the number waiting") \
    KEYWORD(AIGET,          "AIGET",          369, A2dManager,         None,          "( count group -- n )", "Copies up to count waiting readings of an A/D group into their destinations") \
    KEYWORD(AITGET,         "AITGET",         370, A2dManager,         None,          "( times count group -- n )", "As AIGET, also delivering the times of the readings") \
    KEYWORD(AIFLUSH,        "AIFLUSH",        371, A2dManager,         None,          "( group -- )", "Discards the waiting readings of an A/D group") \
    KEYWORD(AIFREE,         "AIFREE",         372, A2dManager,         None,          "( [setup] -- )", "Frees an A/D set-up") \
    KEYWORD(AIOPEN,         "AIOPEN",         373, A2dManager,         None,          "( -- setup 0 | 1 )", "Makes a new A/D set-up owned by this program; pushes it and 0, or 1") \
    KEYWORD(AICLOSE,        "AICLOSE",        374, A2dManager,         None,          "( [setup] -- )", "Frees an A/D set-up, as AIFREE") \
    KEYWORD(AONUM,          "AONUM",          375, AnalogOut,          None,          "( -- n )", "Pushes the number of D/A output channels") \
    KEYWORD(AOMIN,          "AOMIN",          376, AnalogOut,          None,          "( channel -- min )", "Pushes the minimum value of a D/A channel") \
    KEYWORD(AOMAX,          "AOMAX",          377, AnalogOut,          None,          "( channel -- max )", "Pushes the maximum value of a D/A channel") \
    KEYWORD(AORES,          "AORES",          378, AnalogOut,          None,          "( channel -- resolution )", "Pushes the resolution of a D/A channel") \
    KEYWORD(AOSET,          "AOSET",          379, AnalogOut,          None,          "( value channel -- )", "Sets the value of a D/A channel") \
    KEYWORD(AOVAL,          "AOVAL",          380, AnalogOut,          None,          "( channel -- value )", "Pushes the value last set on a D/A channel") \
    KEYWORD(AOBATCH,        "AOBATCH",        381, AnalogOut,          None,          "( values channels -- )", "Sets several D/A channels at once from a channel array and a value array") \
    KEYWORD(DIONPORTS,      "DIONPORTS",      382, DigitalIO,          None,          "( -- n )", "Pushes the number of digital I/O ports") \
    KEYWORD(DIONPINS,       "DIONPINS",       383, DigitalIO,          None,          "( port -- n )", "Pushes the number of pins of a digital port") \
    KEYWORD(DIOSTATUS,      "DIOSTATUS",      384, DigitalIO,          None,          "( port -- status )", "Pushes the status of a digital port") \
    KEYWORD(DIODEFPORT,     "DIODEFPORT",     385, DigitalIO,          None,          "( flag port -- )", "Defines a digital port's direction (no effect in the simulator)") \
    KEYWORD(DIOSETPORT,     "DIOSETPORT",     386, DigitalIO,          None,          "( bits mask port -- )", "Sets the bits of a digital output port selected by the mask") \
    KEYWORD(DIOGETPORT,     "DIOGETPORT",     387, DigitalIO,          None,          "( mask port -- bits )", "Pushes the levels of a digital port's pins selected by the mask") \
    KEYWORD(DIOSET,         "DIOSET",         388, DigitalIO,          None,          "( level address -- )", "Sets a digital pin to a level") \
    KEYWORD(DIOGET,         "DIOGET",         389, DigitalIO,          None,          "( address -- level )", "Pushes the level (0 or 1) of a digital pin") \
    KEYWORD(DIOCOUNTMS,     "DIOCOUNTMS",     390, DigitalIO,          None,          "( ms -- )", "Sets the counting interval of the digital counters (no effect in the simulator)") \
    KEYWORD(DIODEFCOUNT,    "DIODEFCOUNT",    391, DigitalIO,          None,          "( flag address -- )", "Starts (nonzero) or stops (0) counting the changes of a digital pin") \
    KEYWORD(DIOCOUNT,       "DIOCOUNT",       392, DigitalIO,          None,          "( address -- count )", "Pushes the changes counted on a digital pin since it was started or last read") \
    KEYWORD(DIOERR,         "DIOERR",         393, DigitalIO,          None,          "( -- 0 )", "Pushes 0") \
    KEYWORD(HSCOUNTS,       "HSCOUNTS",       394, DigitalIO,          None,          "( -- 0 )", "Pushes 0") \
    KEYWORD(LBNEW,          "LBNEW",          395, ListBoxes,          None,          "( sys nkeys rows -- lb )", "Makes a list box owned by the program of the given system level and pushes it") \
    KEYWORD(LBFREE,         "LBFREE",         396, ListBoxes,          None,          "( lb -- )", "Deletes a list box") \
    KEYWORD(LBSTART,        "LBSTART",        397, ListBoxes,          None,          "( index lb -- )", "Makes line index (from 0) the cursor line of a list box") \
    KEYWORD(LBEXECUTE,      "LBEXECUTE",      398, ListBoxes,          None,          "( [flags] lb -- key )", "Runs a list box until an exit key; pushes the key that ended it") \
    KEYWORD(LBSEL,          "LBSEL",          399, ListBoxes,          None,          "( lb -- index )", "Pushes the index of a list box's cursor line") \
    KEYWORD(LBCOUNT,        "LBCOUNT",        400, ListBoxes,          None,          "( lb -- count )", "Pushes the number of lines of a list box") \
    KEYWORD(LBGETSTR,       "LBGETSTR",       401, ListBoxes,          None,          "( [destination] index lb -- )", "Gives the text of a list box line") \
    KEYWORD(LBGETOBJ,       "LBGETOBJ",       402, ListBoxes,          None,          "( index lb -- obj 0 | 1 )", "Pushes the object of a list box line and 0, or only 1 when it has none") \
    KEYWORD(LBGETNODE,      "LBGETNODE",      403, ListBoxes,          None,          "( [destination] selector index lb -- )", "Gives the name, value or full value of the XML node shown on a list box line") \
    KEYWORD(LBSTARTNODE,    "LBSTARTNODE",    404, ListBoxes,          None,          "( path index lb -- )", "Opens the XML node named by the path and makes its line the cursor line") \
    KEYWORD(LBSETSTR,       "LBSETSTR",       405, ListBoxes,          None,          "( text index lb -- )", "Replaces the text of a list box line") \
    KEYWORD(LBSETOBJ,       "LBSETOBJ",       406, ListBoxes,          None,          "( obj|n index lb -- )", "Replaces the object of a list box line; a number stands for no object") \
    KEYWORD(LBCLEAR,        "LBCLEAR",        407, ListBoxes,          None,          "( lb -- )", "Removes every line of a list box") \
    KEYWORD(LBAPPEND,       "LBAPPEND",       408, ListBoxes,          None,          "( text lb -- ) or ( n text2 doc text lb -- )", "Appends a line of text to a list box, or the nodes of an XML document") \
    KEYWORD(LBAPPOBJ,       "LBAPPOBJ",       409, ListBoxes,          None,          "( text obj lb -- )", "Appends a line of text carrying an object to a list box") \
    KEYWORD(LBDEFKEY,       "LBDEFKEY",       410, ListBoxes,          None,          "( op key lb -- ) or ( op softkey hotkey text lb -- )", "Binds a key or a soft key of a list box to an edit operation") \
    KEYWORD(LBWINDOW,       "LBWINDOW",       411, ListBoxes,          None,          "( rect frame lb -- )", "Sets a list box's window and frame") \
    KEYWORD(LBBORDER,       "LBBORDER",       412, ListBoxes,          None,          "( frame lb -- )", "Sets a list box's frame") \
    KEYWORD(LBERASE,        "LBERASE",        413, ListBoxes,          None,          "( lb -- )", "Hides a list box's soft keys and restores what the box covered") \
    KEYWORD(NLADD,          "NLADD",          414, NameLists,          None,          "( text obj id nl -- )", "Appends an entry of a label text, an object and an id to a name list") \
    KEYWORD(NLFIND,         "NLFIND",         415, NameLists,          None,          "( text nl -- index )", "Pushes the index of the first entry with the label, ignoring case, or -1") \
    KEYWORD(NLGET,          "NLGET",          416, NameLists,          None,          "( index nl -- obj id 1 | 0 )", "Pushes the object and id of a name list entry and 1, or only 0 when out of range") \
    KEYWORD(NLGETSTR,       "NLGETSTR",       417, NameLists,          None,          "( [destination] index nl -- )", "Gives the label of a name list entry") \
    KEYWORD(NLCOUNT,        "NLCOUNT",        418, NameLists,          None,          "( nl -- count )", "Pushes the number of entries of a name list") \
    KEYWORD(NLCLEAR,        "NLCLEAR",        419, NameLists,          None,          "( nl -- )", "Removes every entry of a name list") \
    KEYWORD(NLNEW,          "NLNEW",          420, NameLists,          None,          "( sys -- nl )", "Makes an empty name list for the program of the given system level and pushes it") \
    KEYWORD(NLFREE,         "NLFREE",         421, NameLists,          None,          "( nl -- )", "Deletes a name list made by NLNEW") \
    KEYWORD(PRDELIM,        "PRDELIM",        422, ParseTool,          None,          "( text path -- )", "Sets the characters that separate the items of a parsed line") \
    KEYWORD(PRQUOTE,        "PRQUOTE",        423, ParseTool,          None,          "( text path -- )", "Sets the quote characters of a parsed line") \
    KEYWORD(PRNEXTLINE,     "PRNEXTLINE",     424, ParseTool,          None,          "( path -- n )", "Reads and splits the path's next line; pushes its number of items, 0 at the end") \
    KEYWORD(PRGET,          "PRGET",          425, ParseTool,          None,          "( target|number i path -- [v] )", "Delivers item i of the current parsed line as text or a number") \
    KEYWORD(PRLINE,         "PRLINE",         426, ParseTool,          None,          "( target path -- )", "Gives the current parsed line as read") \
    KEYWORD(PRCOUNT,        "PRCOUNT",        427, ParseTool,          None,          "( path -- n )", "Pushes the number of items of the current parsed line") \
    KEYWORD(PRQCOUNT,       "PRQCOUNT",       428, ParseTool,          None,          "( path -- n )", "Pushes the number of quoted items of the current parsed line") \
    KEYWORD(RTGNEW,         "RTGNEW",         429, RtgManager,         None,          "( names path label key port nkeys -- graph )", "Makes a real-time graph on a graphics port over a name list and pushes it") \
    KEYWORD(RTGFREE,        "RTGFREE",        430, RtgManager,         None,          "( graph -- )", "Deletes a real-time graph made by RTGNEW") \
    KEYWORD(RTGMAKE,        "RTGMAKE",        431, RtgManager,         None,          "( names path label key port nkeys graph -- )", "Binds an existing real-time graph again, with RTGNEW's arguments") \
    KEYWORD(RTGDEF,         "RTGDEF",         432, RtgManager,         None,          "( values kind plot graph -- )", "Replaces the definition of one plot of a real-time graph") \
    KEYWORD(RTGCLEAR,       "RTGCLEAR",       433, RtgManager,         None,          "( graphs -- )", "Discards the data of every plot of the real-time graphs") \
    KEYWORD(RTGSTART,       "RTGSTART",       434, RtgManager,         None,          "( graphs -- )", "Rescales, lays out and draws the real-time graphs afresh") \
    KEYWORD(RTGADD,         "RTGADD",         435, RtgManager,         None,          "( graphs -- )", "Adds the current values of the plots' variables to the real-time graphs") \
    KEYWORD(RTGADD2,        "RTGADD2",        436, RtgManager,         None,          "( graphs xvar yvar xs ys -- )", "Adds arrays of points to the plots bound to the two variables") \
    KEYWORD(RTGLOG,         "RTGLOG",         437, RtgManager,         None,          "( graphs -- )", "Records a log mark or point from the plots' variables on the real-time graphs") \
    KEYWORD(RTGEDIT,        "RTGEDIT",        438, RtgManager,         None,          "( graph -- flag )", "Runs the graph editor on a real-time graph; pushes 1 when it changed, else 0") \
    KEYWORD(RTGNAME,        "RTGNAME",        439, RtgManager,         None,          "( [destination] graph -- )", "Gives a real-time graph's key letter and the names of its active plots") \
    KEYWORD(RTGREAD,        "RTGREAD",        440, RtgManager,         None,          "( graphs [destination] -- flag )", "Reads real-time graph definitions; pushes 1 when done, else 0") \
    KEYWORD(RTGWRITE,       "RTGWRITE",       441, RtgManager,         None,          "( graphs [destination] -- flag )", "Stores real-time graph definitions; pushes 1 when done, else 0") \
    KEYWORD(RTGVARS,        "RTGVARS",        442, RtgManager,         None,          "( [names] graphs -- )", "Rebinds the plots of real-time graphs to their variables, from a name list if given") \
    KEYWORD(RTGTIME,        "RTGTIME",        443, RtgManager,         None,          "( n graph -- )", "Lengthens (1), shortens (-1) or sets in seconds the time shown by strip plots") \
    KEYWORD(RTGSCROLLX,     "RTGSCROLLX",     444, RtgManager,         None,          "( n graph -- )", "Scrolls a real-time graph horizontally") \
    KEYWORD(RTGSCROLLY,     "RTGSCROLLY",     445, RtgManager,         None,          "( n graph -- )", "Scrolls a real-time graph vertically") \
    KEYWORD(RTGSELECT,      "RTGSELECT",      446, RtgManager,         None,          "( n graph -- )", "Selects the next (n > 0) or previous (n < 0) plot of a graph, or none (0)") \
    KEYWORD(RTGACTIVATE,    "RTGACTIVATE",    447, RtgManager,         None,          "( [port] graphs -- )", "Repaints a real-time graph and shows its graphics port") \
    KEYWORD(STFLUSH,        "STFLUSH",        448, StabilityTracking,  None,          "( list|n set -- )", "Removes every tracker of a stability set and binds the set to a name list or none") \
    KEYWORD(STADD,          "STADD",          449, StabilityTracking,  None,          "( T var set -- index )", "Adds a tracker of a variable with a period in seconds; pushes its position, or -1") \
    KEYWORD(STSIZE,         "STSIZE",         450, StabilityTracking,  None,          "( set -- n )", "Pushes the number of trackers of a stability set") \
    KEYWORD(STUPDATE,       "STUPDATE",       451, StabilityTracking,  None,          "( t set -- )", "Gives every tracker of a set its variable's current value as the sample at time t") \
    KEYWORD(STNUMSTABLE,    "STNUMSTABLE",    452, StabilityTracking,  None,          "( set -- n )", "Pushes the number of stable trackers of a stability set") \
    KEYWORD(STRESET,        "STRESET",        453, StabilityTracking,  None,          "( dt set -- )", "Restarts every tracker of a stability set with the sample interval dt") \
    KEYWORD(STEDIT,         "STEDIT",         454, StabilityTracking,  None,          "( name set -- changed )", "Runs the stability definition editor; pushes whether anything changed") \
    KEYWORD(STREAD,         "STREAD",         455, StabilityTracking,  None,          "( path|name set -- result )", "Reads a stability set's definitions from a path or file") \
    KEYWORD(STWRITE,        "STWRITE",        456, StabilityTracking,  None,          "( path|name set -- result )", "Writes a stability set's definitions to a path or file") \
    KEYWORD(STGET,          "STGET",          457, StabilityTracking,  None,          "( selector index set -- value )", "Pushes a property of a tracker, chosen by the selector, or -1 when there is none") \
    KEYWORD(STSET,          "STSET",          458, StabilityTracking,  None,          "( value selector index set -- )", "Sets a property of a tracker, chosen by the selector") \
    KEYWORD(STNEW,          "STNEW",          459, StabilityTracking,  None,          "( list n -- set )", "Makes an empty stability set over a name list and pushes it") \
    KEYWORD(STFREE,         "STFREE",         460, StabilityTracking,  None,          "( set -- )", "Deletes a stability set made by STNEW and its trackers") \
    KEYWORD(CFNEW,          "CFNEW",          461, CurveFit,           None,          "( item flag power -- cf )", "Makes a polynomial curve fit of the power, constrained by the flag, and pushes it") \
    KEYWORD(CFFREE,         "CFFREE",         462, CurveFit,           None,          "( cf -- )", "Deletes a curve fit made by CFNEW") \
    KEYWORD(CFDEF,          "CFDEF",          463, CurveFit,           None,          "( flag power cf -- )", "Sets the power and the constraint of a curve fit") \
    KEYWORD(CFFIT,          "CFFIT",          464, CurveFit,           None,          "( xs ys [[flag] power] cf -- ok )", "Fits the curve to the xs and ys; pushes 1 when its statistics are valid, else 0") \
    KEYWORD(CFVALID,        "CFVALID",        465, CurveFit,           None,          "( cf -- ok )", "Pushes 1 when the curve fit's statistics are valid, else 0") \
    KEYWORD(CFERR,          "CFERR",          466, CurveFit,           None,          "( [destination] cf -- )", "Gives the curve fit's last error text, empty while it is valid") \
    KEYWORD(CFVAL,          "CFVAL",          467, CurveFit,           None,          "( x cf -- y )", "Pushes the fitted curve's value at x") \
    KEYWORD(CFINV,          "CFINV",          468, CurveFit,           None,          "( start y cf -- x )", "Pushes the x at which the fitted curve gives y, searching from start") \
    KEYWORD(CFSTATS,        "CFSTATS",        469, CurveFit,           None,          "( sel cf -- v )", "Pushes one statistic of the curve fit, chosen by the selector") \
    KEYWORD(CFCOEFFS,       "CFCOEFFS",       470, CurveFit,           None,          "( darray cf -- ) or ( i cf -- c ) or ( cf -- 0 )", "Fills a double array with the fit's coefficients, or pushes coefficient i") \
    KEYWORD(RMTNEW,         "RMTNEW",         471, RemoteVariables,    None,          "( sys text -- reg )", "Makes a remote-variable registry with a name for the program of the system level") \
    KEYWORD(RMTCLEAR,       "RMTCLEAR",       472, RemoteVariables,    None,          "( reg -- )", "Removes every entry of a remote-variable registry") \
    KEYWORD(RMTADD,         "RMTADD",         473, RemoteVariables,    None,          "( format name id var reg -- )", "Adds a variable with a name, an id and a format to a remote-variable registry") \
    KEYWORD(RMTSIGNAL,      "RMTSIGNAL",      474, RemoteVariables,    None,          "( level reg -- )", "Signals a level to the PC link for a remote-variable registry") \
    KEYWORD(RMTFREE,        "RMTFREE",        475, RemoteVariables,    None,          "( reg -- )", "Deletes a remote-variable registry") \
    KEYWORD(XMSTART,        "XMSTART",        476, TagText,            None,          "( name path -- )", "Writes the start tag of an element to the path and indents what follows") \
    KEYWORD(XMEND,          "XMEND",          477, TagText,            None,          "( path -- )", "Writes the end tag of the element open on the path") \
    KEYWORD(XMWRITE,        "XMWRITE",        478, TagText,            None,          "( items format name path -- )", "Writes an element holding the items printed in the format") \
    KEYWORD(XMCLIP,         "XMCLIP",         479, TagText,            None,          "( name path -- flag )", "Narrows reading of the path to the next element of the name; pushes 1 if found") \
    KEYWORD(XMUNCLIP,       "XMUNCLIP",       480, TagText,            None,          "( path -- )", "Widens reading of the path back to the enclosing range") \
    KEYWORD(XMSKIP,         "XMSKIP",         481, TagText,            None,          "( name path -- )", "Moves the reading of the path past the next element of the name") \
    KEYWORD(XMREAD,         "XMREAD",         482, TagText,            None,          "( variables format name path -- count )", "Reads the variables in the format from the next element of the name; pushes ENTER's count") \
    KEYWORD(XMLABEL,        "XMLABEL",        483, TagText,            None,          "( [destination] path -- )", "Gives the name of the next start tag of the path") \
    KEYWORD(XMCLEAR,        "XMCLEAR",        484, XmlDocuments,       None,          "( xml -- )", "Empties an XML document") \
    KEYWORD(XMLOAD,         "XMLOAD",         485, XmlDocuments,       None,          "( dest text sys xml -- n )", "Loads tags from a text into an XML document; pushes 0 when done, else 1") \
    KEYWORD(XMLOADF,        "XMLOADF",        486, XmlDocuments,       None,          "( dest file sys xml -- n )", "Loads tags from a file into an XML document; pushes 0 when done, else 1") \
    KEYWORD(XMEXEC,         "XMEXEC",         487, XmlDocuments,       None,          "( dest text obj -- n )", "Runs query and set tags from a text on an XML document; pushes 0 when all matched") \
    KEYWORD(XMEXECF,        "XMEXECF",        488, XmlDocuments,       None,          "( dest file obj -- n )", "Runs query and set tags from a file on an XML document; pushes 0 when all matched") \
    KEYWORD(XMVIEW,         "XMVIEW",         489, XmlDocuments,       None,          "( title flags obj -- )", "Shows an XML document in the tree browser until it is left") \
    KEYWORD(XMFIND,         "XMFIND",         490, XmlDocuments,       None,          "( path xml -- flag )", "Pushes 1 if the path names a node of the XML document, else 0") \
    KEYWORD(XMREMOVE,       "XMREMOVE",       491, XmlDocuments,       None,          "( path xml -- n )", "Removes the node named by the path and its subtree; pushes 0, or 1 when missing") \
    KEYWORD(XMINSERT,       "XMINSERT",       492, XmlDocuments,       None,          "( dest text sys path xml -- n )", "Inserts tags from a text or file at the node named by the path; pushes 0 when done") \
    KEYWORD(XMREPLACE,      "XMREPLACE",      493, XmlDocuments,       None,          "( p1 x1 p2 x2 -- n )", "Replaces a node of one XML document by a copy of a node of another; pushes 0 when done") \
    KEYWORD(XMCAPTURE,      "XMCAPTURE",      494, XmlDocuments,       None,          "( path xml -- n )", "Makes a node's current values the point to revert to; pushes 0, or 1 when missing") \
    KEYWORD(XMREVERT,       "XMREVERT",       495, XmlDocuments,       None,          "( path xml -- n )", "Reverts a node to its captured values; pushes 0, or 1 when missing") \
    KEYWORD(XMCHANGED,      "XMCHANGED",      496, XmlDocuments,       None,          "( path xml -- n )", "Pushes 1 if a node changed since its capture, 0 if not, -1 when missing") \
    KEYWORD(XMGETVAL,       "XMGETVAL",       497, XmlDocuments,       None,          "( dest path obj -- n )", "Gives the value of a node; pushes 0, or 1 when the node is missing") \
    KEYWORD(XMSETVAL,       "XMSETVAL",       498, XmlDocuments,       None,          "( text path obj -- n )", "Sets the value of a node; pushes 0, or 1 when the node is missing") \
    KEYWORD(XMSETCVAL,      "XMSETCVAL",      499, XmlDocuments,       None,          "( text path obj -- n )", "Sets the captured value of a node; pushes 0, or 1 when the node is missing") \
    KEYWORD(XMNODES,        "XMNODES",        500, XmlDocuments,       None,          "( dest path obj -- n )", "Gives the names of a node's sub-nodes, one per line; pushes their number or -1") \
    KEYWORD(XMSETATTR,      "XMSETATTR",      501, XmlDocuments,       None,          "( letters path xml -- [-1] )", "Applies attribute letters to a node; pushes -1 when the node is missing") \
    KEYWORD(XMSETSTATE,     "XMSETSTATE",     502, XmlDocuments,       None,          "( flags state path xml -- n )", "Sets the state of a node, and of its sub-nodes or ancestors by the flags") \
    KEYWORD(XMEDITABLE,     "XMEDITABLE",     503, XmlDocuments,       None,          "( path xml -- n )", "Pushes 1 if a node is editable in the browser, 0 if not, -1 when missing") \
    KEYWORD(XMVISIBLE,      "XMVISIBLE",      504, XmlDocuments,       None,          "( path xml -- n )", "Pushes 1 if a node and its ancestors are visible, 0 if not, -1 when missing") \
    KEYWORD(NTSTATE,        "NTSTATE",        505, Network,            None,          "( -- state )", "Pushes 0 when networking is available, else -1") \
    KEYWORD(NTGETUSER,      "NTGETUSER",      506, Network,            None,          "( [destination] -- 0 )", "Gives the network user name") \
    KEYWORD(NTSETUSER,      "NTSETUSER",      507, Network,            None,          "( text -- 0 )", "Takes a network user name and drops it (the user name is fixed)") \
    KEYWORD(NTGETIP,        "NTGETIP",        508, Network,            None,          "( [destination] -- 0 )", "Gives the device's IP address") \
    KEYWORD(NTGETHOST,      "NTGETHOST",      509, Network,            None,          "( [destination] -- 0 )", "Gives the device's host name") \
    KEYWORD(NTSETHOST,      "NTSETHOST",      510, Network,            None,          "( text -- 0 )", "Sets the device's host name") \
    KEYWORD(NTGETMAC,       "NTGETMAC",       511, Network,            None,          "( [destination] -- 0 )", "Gives the device's MAC address") \
    KEYWORD(NTSETPASS,      "NTSETPASS",      512, Network,            None,          "( text -- 0 )", "Sets the network password") \
    KEYWORD(NTCLIENTS,      "NTCLIENTS",      513, Network,            None,          "( [array] port -- n )", "Pushes the number of clients on a service port, or on all with port 0") \
    KEYWORD(NTOPENSRV,      "NTOPENSRV",      514, Network,            None,          "( port -- result )", "Opens a service port; pushes 0, or -1 when it cannot listen") \
    KEYWORD(NTOPENCLT,      "NTOPENCLT",      515, Network,            None,          "( [[path] remote local] port host -- id )", "Asks for a connection to a host and port; pushes the client id, or -1") \
    KEYWORD(NTINFO,         "NTINFO",         516, Network,            None,          "( [destination] [id|mask|port] mode -- n )", "Reports on network clients or services by the mode; pushes a count or a flag") \
    KEYWORD(NTCLOSESRV,     "NTCLOSESRV",     517, Network,            None,          "( port -- 0 )", "Closes a service port") \
    KEYWORD(NTCLOSECLT,     "NTCLOSECLT",     518, Network,            None,          "( id -- result )", "Disconnects a client; pushes 0 when it was connected, else -1") \
    KEYWORD(XLOPEN,         "XLOPEN",         519, Spreadsheet,        None,          "( noOverwrite name xl -- err )", "Creates a spreadsheet file; pushes 0 when it is open") \
    KEYWORD(XLADDCOL,       "XLADDCOL",       520, Spreadsheet,        None,          "( label addr xl -- )", "Adds a column bound to a variable to the spreadsheet") \
    KEYWORD(XLADDCONTROL,   "XLADDCONTROL",   521, Spreadsheet,        None,          "( newBlock label addr xl -- )", "Adds a labelled control cell showing a variable to the spreadsheet") \
    KEYWORD(XLPREP,         "XLPREP",         522, Spreadsheet,        None,          "( n|fct xl -- )", "Clears the formulas (0), writes the label rows (other n) or adds a function's formulas") \
    KEYWORD(XLADDOBS,       "XLADDOBS",       523, Spreadsheet,        None,          "( xl -- )", "Writes a row of all columns to the spreadsheet and advances the row") \
    KEYWORD(XLADDITEMS,     "XLADDITEMS",     524, Spreadsheet,        None,          "( iN ... i2 i1 n xl -- )", "Writes n items into the current spreadsheet row and advances the row") \
    KEYWORD(XLCLOSE,        "XLCLOSE",        525, Spreadsheet,        None,          "( xl -- )", "Ends and closes the spreadsheet file") \
    KEYWORD(XLREOPEN,       "XLREOPEN",       526, Spreadsheet,        None,          "( xl -- err )", "Reopens the last spreadsheet file to append to it; pushes 0 when it is open") \
    KEYWORD(RMTHOOK,        "RMTHOOK",        527, RemoteHook,         None,          "( [item] code -- [0] )", "Remote-control hook: pops a code; codes -9 and 7 (which drops one item) push 0") \
    KEYWORD(ISPC,           "ISPC",           528, DeviceWords,        None,          "( -- 1 )", "Pushes 1: the program runs on a PC") \
    KEYWORD(LOWWARN,        "LOWWARN",        529, DeviceWords,        None,          "( flag -- )", "Enables (nonzero) or disables (0) the low-battery warning") \
    KEYWORD(GETBATT,        "GETBATT",        530, DeviceWords,        None,          "( -- state )", "Pushes the battery state: 0 OK, 1 low, 2 critical") \
    KEYWORD(POWEROFF,       "POWEROFF",       531, DeviceWords,        None,          "( -- )", "Switches the device off (nothing happens in the simulator)") \
    KEYWORD(RESTART,        "RESTART",        532, DeviceWords,        None,          "( -- )", "Restarts the device (nothing happens in the simulator)") \
    KEYWORD(DEVNAME,        "DEVNAME",        533, FileManager,        None,          "( [destination] path -- )", "Gives the device name that a path maps to (a host path in the simulator)") \
    KEYWORD(HASCOPRO,       "HASCOPRO",       534, DeviceWords,        None,          "( -- flag )", "Pushes 1 if a floating-point coprocessor is present (always in the simulator)") \
    KEYWORD(VREFSET,        "VREFSET",        535, DeviceWords,        None,          "( array -- result )", "Writes the seven calibration values from a double array; pushes 0, or 1 if not written") \
    KEYWORD(VREFGET,        "VREFGET",        536, DeviceWords,        None,          "( array -- )", "Reads the seven calibration values into a double array") \
    KEYWORD(SYSTEM,         "SYSTEM",         537, SystemCalls,        None,          "( command -- status ) or ( -- flag )", "Runs a host shell command and pushes its status; without one, asks if a shell exists") \
    KEYWORD(SYSERR,         "SYSERR",         538, SystemCalls,        None,          "( [path|n] -- )", "Sends system errors to a path, or back to a window without one")
