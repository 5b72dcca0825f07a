// The XL keywords in running programs: the files they write, byte for byte,
// their results and their errors.
#include "XLProgramFixture.h"

#include <csignal>
#include <sys/resource.h>

#include "device/fs/HostFileSystem.h"
#include "values/MakeInfo.h"

using namespace xltest;

namespace {

using XLKeywords = XLProgram;

// Cell records as the checks spell them.
std::string Integer(int row, int column, int value)
{
    // The length 9 counts two bytes each for row and column, three zero bytes and two for the
    // value, low byte first. The value is cast to a short, so anything larger has to be checked as
    // a Number.
    return Bytes("02 00 09 00") + XLBuilder::LEInt(static_cast<short>(row)) +
           XLBuilder::LEInt(static_cast<short>(column)) + Bytes("00 00 00") +
           XLBuilder::LEInt(static_cast<short>(value));
}
std::string Number(int row, int column, double value)
{
    // The length is 15: 2 + 2 + 3 and the eight bytes of the double. With opcode and length a
    // record takes 19 bytes, the row size used in the failed write test.
    return Bytes("03 00 0F 00") + XLBuilder::LEInt(static_cast<short>(row)) +
           XLBuilder::LEInt(static_cast<short>(column)) + Bytes("00 00 00") + Double(value);
}
std::string Label(int row, int column, const std::string& text)
{
    // The length is 8 plus the text, the eighth byte being the character count: "ab" gives 10.
    return Bytes("04 00") + XLBuilder::LEInt(static_cast<short>(8 + text.size())) +
           XLBuilder::LEInt(static_cast<short>(row)) + XLBuilder::LEInt(static_cast<short>(column)) +
           Bytes("00 00 00") + static_cast<char>(text.size()) + text;
}

TEST_F(XLKeywords, OpenAndCloseWriteBofAndEofOnce)
{
    // XLOPEN leaves 0 for success and XLCLOSE leaves nothing. The second XLCLOSE finds the file
    // already closed and must not add another EOF.
    RunProgram(":XLB xl\n:FCT main { 0 \"/User/data\" xl XLOPEN xl XLCLOSE xl XLCLOSE }");
    EXPECT_EQ(Numbers(), (std::vector<long>{0}));
    EXPECT_EQ(Hex(File("User/data.xls")), Hex(kStart + kEOF));
    EXPECT_TRUE(reports.empty());
}

TEST_F(XLKeywords, OpenNamesTheFileAndClosesThePreviousOne)
{
    // A leading 1 asks for a name not yet taken, so with data.xls and data1.xls present the file
    // becomes data2.xls. A leading 0 writes over what is there.
    struct Case {
        const char* note;
        std::vector<std::string> files;     // present before, "name/" a folder
        const char* open;                   // the XLOPEN arguments
        const char* created;
        const char* cwd = "/";
    } cases[] = {
        {"first free name", {"data.xls", "data1.xls"}, "1 \"/User/data\"", "data2.xls"},
        {"a folder counts", {"data.xls/"}, "1 \"/User/data\"", "data1.xls"},
        {"replaced", {"data.xls"}, "0 \"/User/data\"", "data.xls"},
        {"extension always added", {}, "0 \"/User/data.xls\"", "data.xls.xls"},
        {"relative to the current folder", {"data.xls"}, "1 \"data\"", "data1.xls", "/User"},
    };
    for (const Case& c : cases) {
        vell::test::TempFolder fresh;
        thread.setFileSystemBase(QString::fromStdString(fresh.path()));
        fresh.write("User/keep", "");
        for (const std::string& file : c.files) {
            if (file.back() == '/')
                fresh.write("User/" + file + "inside", "");
            else
                fresh.write("User/" + file, "old");
        }
        // Set after the file system base, since the folder must be one of the new base. From /User
        // the name "data" meets the data.xls there and becomes data1.xls.
        ASSERT_EQ(file_chdir(c.cwd), 0);
        RunProgram(std::string(":XLB xl\n:FCT main { ") + c.open + " xl XLOPEN xl XLCLOSE }");
        EXPECT_EQ(Numbers().back(), 0) << c.note;
        EXPECT_EQ(fresh.read(std::string("User/") + c.created), kStart + kEOF) << c.note;
        for (const std::string& file : c.files) {
            if (file.back() != '/' && file != c.created) {
                EXPECT_EQ(fresh.read("User/" + file), "old") << c.note;
            }
        }
    }
    // What follows works in the fixture's folder again, and the last case left /User as the
    // current folder.
    thread.setFileSystemBase(QString::fromStdString(fs.path()));
    file_chdir("/");

    // A second open ends the first file and forgets its columns.
    RunProgram(":XLB xl\n:DOUBLE a 1\n"
               ":FCT main { 0 \"/User/one\" xl XLOPEN DROP \"a\" &a xl XLADDCOL\n"
               "  0 \"/User/two\" xl XLOPEN DROP xl XLADDOBS xl XLCLOSE }");
    // one.xls has its EOF although the program closed only two.xls. The latter holds no cell,
    // because column a was gone when XLADDOBS ran.
    EXPECT_EQ(File("User/one.xls"), kStart + kEOF);
    EXPECT_EQ(File("User/two.xls"), kStart + kEOF);

    // A file that cannot be created: 1, and the builder keeps its columns.
    RunProgram(":XLB xl\n:DOUBLE a 1\n"
               ":FCT main { \"a\" &a xl XLADDCOL 0 \"/User/none/data\" xl XLOPEN xl XLADDOBS }");
    EXPECT_EQ(Numbers(), (std::vector<long>{1}));
    EXPECT_EQ(Builder("xl").Columns().size(), 1u);
}

TEST_F(XLKeywords, ANameEndsAtItsFirstZeroByte)
{
    XLBuilder xl;
    // The length 9 is given because a plain literal would end the string at the zero byte, before
    // the y.
    ASSERT_TRUE(xl.Open(std::string("/User/x\0y", 9), false));
    xl.Close();
    EXPECT_EQ(xl.FileName(), "/User/x.xls");
    EXPECT_EQ(File("User/x.xls"), kStart + kEOF);
}

TEST_F(XLKeywords, ReopenContinuesBelowTheLastRowWithOneEof)
{
    // The builder never has had no file, so its XLREOPEN gives 1; reopening xl while it is already
    // open still gives 0. The second value stands in row 1, so the row count outlives the close,
    // and the first EOF has been cut off.
    RunProgram(":XLB xl\n:XLB never\n:DOUBLE a 1\n"
               ":FCT main { never XLREOPEN 0 \"/User/data\" xl XLOPEN DROP \"a\" &a xl XLADDCOL\n"
               "  xl XLADDOBS xl XLCLOSE 2 &a = xl XLREOPEN xl XLREOPEN xl XLADDOBS xl XLCLOSE }");
    EXPECT_EQ(Numbers(), (std::vector<long>{1, 0, 0}));
    EXPECT_EQ(Hex(File("User/data.xls")), Hex(kStart + Number(0, 0, 1) + Number(1, 0, 2) + kEOF));
}

TEST_F(XLKeywords, ReopenCutsOnlyATrailingEofRecordAndRefusesOtherFiles)
{
    XLBuilder xl;
    ASSERT_TRUE(xl.Open("/User/data", false));
    xl.Close();

    // A last record that merely ends in the EOF record's bytes stays whole.
    const std::string label = Label(0, 0, std::string("\x0A\x00\x00\x00", 4));
    // The label's text is the four bytes of kEOF, so a look at the end of the file alone would cut
    // the text away. Only following the records from the start shows that these bytes belong to
    // the label.
    fs.write("User/data.xls", kBOF + label);
    ASSERT_TRUE(xl.ReOpen());
    // With -1 for row and column the item goes to the builder's own place, still row 0 and column
    // 0. The label put in from outside does not move it.
    xl.AddItem(-1, -1, 1L);
    xl.Close();
    EXPECT_EQ(Hex(File("User/data.xls")), Hex(kBOF + label + Integer(0, 0, 1) + kEOF));

    // A file that is no worksheet, or ends inside a record, is left alone.
    for (const std::string& content : {std::string("plain text, not a worksheet"), kBOF + label.substr(0, 9)}) {
        // The second content stops 9 bytes into a 16-byte label: its header promises 12 bytes and
        // only 5 follow.
        fs.write("User/data.xls", content);
        EXPECT_FALSE(xl.ReOpen());
        EXPECT_FALSE(xl.IsOpen());
        EXPECT_EQ(File("User/data.xls"), content);
    }
    // Files that begin with the BOF words the other way round are taken too.
    const std::string otherBof = Bytes("09 00 04 00 10 00 02 00");
    fs.write("User/data.xls", otherBof + kEOF);
    ASSERT_TRUE(xl.ReOpen());
    xl.Close();
    EXPECT_EQ(File("User/data.xls"), otherBof + kEOF);
}

TEST_F(XLKeywords, AddItemsFillsTheRowFromTheTopOfTheStackAndStartsANewRow)
{
    // The last number before xl is the item count, taken from the top down, so 1 2 3 lands as 3,
    // 2, 1. A count of 0 passes over row 1. The array ds is one item but fills three cells, which
    // puts "t" in column 3 and 7 in column 4. A count of 5 with only 9 on the stack writes that
    // one cell.
    RunProgram(":XLB xl\n:DOUBLE ds[3] {0.5 1.5 2.5}\n"
               ":FCT main { 0 \"/User/data\" xl XLOPEN DROP\n"
               "  1 2 3 3 xl XLADDITEMS 0 xl XLADDITEMS 7 \"t\" ds 3 xl XLADDITEMS 9 5 xl XLADDITEMS\n"
               "  xl XLCLOSE }");
    EXPECT_EQ(Numbers(), std::vector<long>{});
    EXPECT_EQ(Hex(File("User/data.xls")),
              Hex(kStart + Integer(0, 0, 3) + Integer(0, 1, 2) + Integer(0, 2, 1) +        //
                  Number(2, 0, 0.5) + Number(2, 1, 1.5) + Number(2, 2, 2.5) + Label(2, 3, "t") +
                  Integer(2, 4, 7) +                                                        //
                  Integer(3, 0, 9) + kEOF));
    EXPECT_TRUE(reports.empty());
}

// A column whose variable has gone (its call returned, FREE) reads as a
// value that is no number; its storage is never read again.
TEST_F(XLKeywords, AColumnWhoseVariableWentWritesZero)
{
    struct Case {
        const char* note;
        const char* program;
        std::string first;   // the row written while the variable lived
    } cases[] = {
        {"a call's local", ":FCT bind { ::DOUBLE t 2.5 \"t\" &t xl XLADDCOL xl XLADDOBS }\n"
                           ":FCT main { 0 \"/User/data\" xl XLOPEN DROP bind ::DOUBLE other 9 xl XLADDOBS xl XLCLOSE }",
         Number(0, 0, 2.5)},
        {"a value made at run time", ":PTR p p\n"
                                     ":FCT main { 0 \"/User/data\" xl XLOPEN DROP CHAR 4 MAKE DROP &p PTRSET\n"
                                     "  \"ab\" p = \"t\" p xl XLADDCOL xl XLADDOBS p FREE xl XLADDOBS xl XLCLOSE }",
         Label(0, 0, "ab")},
    };
    // Both rows come from the same column, row 0 while the variable lives and row 1 after it has
    // gone. In the first case other is made with 9 after bind returned, so a read of the old
    // storage could show 9 where 0 is due.
    for (const Case& c : cases) {
        RunProgram(std::string(":XLB xl\n") + c.program);
        EXPECT_TRUE(reports.empty()) << c.note;
        EXPECT_EQ(Hex(File("User/data.xls")), Hex(kStart + c.first + Number(1, 0, 0) + kEOF)) << c.note;
    }
}

TEST_F(XLKeywords, PrepWritesLabelAndStatusRowsAndFormulaCells)
{
    // XLPREP with a function adds its result c as a formula column, and with 2 it writes the label
    // and status rows. The later 0 and -1 together write one more label row and make c a plain
    // number. The function is not run again, so c still holds 7.
    RunProgram(":XLB xl\n:DOUBLE a 3\n:DOUBLE b 4\n:DOUBLE c 0\n:FCT f { a b + &c = }\n"
               ":FCT main { 0 \"/User/data\" xl XLOPEN DROP \"a\" &a xl XLADDCOL \"b\" &b xl XLADDCOL\n"
               "  &f xl XLPREP 2 xl XLPREP f xl XLADDOBS 0 xl XLPREP -1 xl XLPREP xl XLADDOBS xl XLCLOSE }");
    // The length 0x1B is 27: 17 bytes up to and including the expression's length, then its 10
    // bytes (0x0A). The stored value is 3 + 4 = 7, and the operands point at row 2, columns 0 and
    // 1, the cells of a and b.
    const std::string formula = Bytes("06 00 1B 00 02 00 02 00 40 00 00") + Double(7) + Bytes("01 0A") +
                                Bytes("44 02 C0 00 44 02 C0 01 03 15");
    EXPECT_EQ(Hex(File("User/data.xls")),
              Hex(kStart + Label(0, 0, "a") + Label(0, 1, "b") + Label(0, 2, "c") +   //
                  Label(1, 0, "in") + Label(1, 1, "in") + Label(1, 2, "out") +      //
                  Number(2, 0, 3) + Number(2, 1, 4) + formula +                     //
                  Label(3, 0, "a") + Label(3, 1, "b") + Label(3, 2, "c") +          //
                  Number(4, 0, 3) + Number(4, 1, 4) + Number(4, 2, 7) + kEOF));
}

TEST_F(XLKeywords, ControlsStandInBlocksAboveTheDataAndFormulasReferToThem)
{
    // A leading 1 begins a block, labels in row 1 and values in row 2; a leading 0 puts the
    // control beside the last one. Since k is already a control, XLADDCOL adds no column for it
    // and a stands in column 0. The value 70000 does not fit an integer cell and becomes a Number.
    RunProgram(":XLB xl\n:DOUBLE a 3\n:DOUBLE k 10\n:DOUBLE c 0\n:LONG n 5\n:FCT f { a k * &c = }\n"
               ":FCT main { 0 \"/User/data\" xl XLOPEN DROP\n"
               "  1 \"k\" &k xl XLADDCONTROL 0 \"n\" &n xl XLADDCONTROL 0 \"x\" 70000 xl XLADDCONTROL\n"
               "  \"k\" &k xl XLADDCOL \"a\" &a xl XLADDCOL &f xl XLPREP f xl XLADDOBS xl XLCLOSE }");
    // The operand a is taken from the formula's own row 3, k from its control cell in row 2. Only
    // the first carries the bits 0xC0, which mark a reference that moves with its cell; the one to
    // the control stays fixed.
    const std::string formula = Bytes("06 00 1A 00 03 00 01 00 40 00 00") + Double(30) + Bytes("01 09") +
                                Bytes("44 03 C0 00 44 02 00 00 05");
    EXPECT_EQ(Hex(File("User/data.xls")),
              Hex(kStart + Label(1, 0, "k") + Number(2, 0, 10) + Label(1, 1, "n") + Integer(2, 1, 5) +
                  Label(1, 2, "x") + Number(2, 2, 70000) +   //
                  Number(3, 0, 3) + formula + kEOF));
    EXPECT_TRUE(reports.empty());
}

TEST_F(XLKeywords, WrongOperandsEndTheProgramWithTheirErrors)
{
    struct Case {
        const char* body;
        const char* error;
    } cases[] = {
        {"0 \"x\" 5 XLOPEN", "ERROR: XLBuilder required"},
        {"5 XLREOPEN", "ERROR: XLBuilder required"},
        {"5 XLCLOSE", "ERROR: XLBuilder required"},
        {"\"l\" &a 5 XLADDCOL", "ERROR: XLBuilder required"},
        {"0 \"l\" &a 5 XLADDCONTROL", "ERROR: XLBuilder required"},
        {"0 5 XLADDITEMS", "ERROR: XLBuilder required"},
        {"5 XLADDOBS", "ERROR: XLBuilder required"},
        {"1 5 XLPREP", "ERROR: XLBuilder required"},
        {"0 5 xl XLOPEN", "ERROR: IOPATH or CHAR array required"},
        {"\"l\" 5 xl XLADDCOL", "ERROR: IOPATH or CHAR array required"},
        {"0 5 &a xl XLADDCONTROL", "ERROR: IOPATH or CHAR array required"},
        {"\"f\" xl XLPREP", "ERROR: FCT required"},
    };
    for (const Case& c : cases) {
        reports.clear();
        RunProgram(std::string(":XLB xl\n:DOUBLE a 1\n:FCT main { ") + c.body + " 99 }");
        EXPECT_EQ(ErrorTexts(), std::vector<std::string>{c.error}) << c.body;
        // The 99 stands after the failing word, so finding it on top would mean that the program
        // ran on.
        const Stack& left = app->OperandStack();
        EXPECT_FALSE(left.Numeric() && left.LongValue() == 99) << c.body;
    }
}

TEST_F(XLKeywords, ABuilderLetGoWithItsFileOpenEndsTheFile)
{
    // The cell is in the file before any close, but the EOF is not: the builder has to write it
    // when it is destroyed.
    RunProgram(":XLB xl\n:FCT main { 0 \"/User/data\" xl XLOPEN DROP 1 1 xl XLADDITEMS }");
    EXPECT_EQ(File("User/data.xls"), kStart + Integer(0, 0, 1));
    app.reset();   // the program's values go with it
    EXPECT_EQ(File("User/data.xls"), kStart + Integer(0, 0, 1) + kEOF);
}

TEST_F(XLKeywords, BuilderValuesAreMadeEmptyAndClonedEmpty)
{
    const QelPtr made = QelPtr(qtXLBuilder, nullptr).Make(MakeInfo());
    ASSERT_EQ(made.type, qtXLBuilder);
    ASSERT_NE(made.ptr, nullptr);
    auto& xl = *static_cast<XLBuilder*>(made.ptr);
    double a = 0;
    // Open forgets this column, so NextObs writes one cell, from the column added afterwards. Two
    // cells would show that the first had survived.
    xl.AddColumn("a", QelPtr(qtDouble, &a), VariableHold::Kept());
    ASSERT_TRUE(xl.Open("/User/data", false));
    xl.AddColumn("a", QelPtr(qtDouble, &a), VariableHold::Kept());
    xl.NextObs();

    // A clone that shared the open file could end it early or twice. The single EOF checked below
    // is due only when the original goes.
    const QelPtr copy = made.Clone();
    ASSERT_NE(copy.ptr, made.ptr);
    const auto& clone = *static_cast<const XLBuilder*>(copy.ptr);
    EXPECT_TRUE(clone.Columns().empty());
    EXPECT_FALSE(clone.IsOpen());
    EXPECT_EQ(clone.CurrentRow(), 0);
    copy.Suicide();

    made.Suicide();
    EXPECT_EQ(File("User/data.xls"), kStart + Number(0, 0, 0) + kEOF);
}

// Files cannot grow past a limit while it is set (the host's answer to a
// full disk, for this process).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Ignored before the limit is set: by default SIGXFSZ ends the process, while an ignored
        // signal lets the write fail with an error that can be reported.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        // Only the soft limit is lowered, because an unprivileged process could not raise a
        // lowered hard limit again in the destructor.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        // The limit is lifted first, so that no write can meet it once the old handler is back.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(XLKeywords, CellsBeyondTheSheetAreNotWrittenAndReportedOncePerFile)
{
    // A row of 257 items, then data rows of 257 columns: the last cell of
    // each is not written.
    std::string wideRows = kStart;
    for (int column = 0; column < 256; ++column)
        wideRows += Integer(0, column, 1);
    for (int row = 1; row <= 2; ++row)
        for (int column = 0; column < 256; ++column)
            wideRows += Number(row, column, 1);
    struct Case {
        const char* note;
        const char* cells;   // after the open and a column for a
        std::string file;
    } cases[] = {
        {"rows: 16383 passed over, then rows 16383 (the last) to 16386",
         "16383 NLOOP 0 xl XLADDITEMS ENDLOOP xl XLADDOBS xl XLADDOBS 2 1 xl XLADDITEMS 3 xl XLPREP",
         kStart + Number(16383, 0, 1) + kEOF},
        {"columns", "257 NLOOP 1 ENDLOOP 257 xl XLADDITEMS 256 NLOOP \"a\" &a xl XLADDCOL ENDLOOP xl XLADDOBS",
         wideRows + kEOF},
    };
    for (const Case& c : cases) {
        reports.clear();
        // The common ending reopens the file and writes one more row, so in both cases cells fall
        // outside the sheet again and a second report is due.
        RunProgram(std::string(":XLB xl\n:DOUBLE a 1\n:FCT main { 0 \"/User/data\" xl XLOPEN DROP \"a\" &a xl XLADDCOL ") +
                   c.cells + " xl XLCLOSE xl XLREOPEN DROP xl XLADDOBS xl XLCLOSE 7 }");
        const std::string file = File("User/data.xls");
        EXPECT_TRUE(file == c.file) << c.note << ": " << file.size() << " bytes, not " << c.file.size();
        // The program went on, told once for the file and once for the file
        // reopened.
        EXPECT_EQ(Numbers(), (std::vector<long>{7})) << c.note;
        ASSERT_EQ(reports.size(), 2u) << c.note;
        for (const auto& report : reports) {
            EXPECT_EQ(report[0], "ERROR: Spreadsheet cells beyond the sheet not written") << c.note;
            EXPECT_EQ(report[1], "Details: /User/data.xls") << c.note;
        }
        EXPECT_EQ(types[0], rtNotFatal);
    }
}

TEST_F(XLKeywords, AFailedWriteIsReportedOnceAndTheFileKeepsItsWholeRows)
{
    Build(":XLB xl\n:DOUBLE a 1\n"
          ":FCT main { 0 \"/User/data\" xl XLOPEN DROP \"a\" &a xl XLADDCOL\n"
          "  100 NLOOP xl XLADDOBS ENDLOOP xl XLCLOSE 0 \"/User/next\" xl XLOPEN }");
    {
        // Room for the opening records, ten rows of 19 bytes and the EOF,
        // not an 11th row.
        FileSizeLimit limit(kStart.size() + 10 * 19 + 4 + 10);
        // The limit is 36 + 190 + 4 + 10 = 240 bytes. Ten rows end at 226 and an 11th would end at
        // 245. Part of it may still fit, and must not be left in front of the EOF.
        app->Run();
    }
    std::string expected = kStart;
    for (int row = 0; row < 10; ++row)
        expected += Number(row, 0, 1);
    EXPECT_EQ(Hex(File("User/data.xls")), Hex(expected + kEOF));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0][0], "ERROR: Spreadsheet file not written");
    EXPECT_EQ(reports[0][1], "Details: /User/data.xls");
    EXPECT_EQ(types[0], rtNotFatal);
    // The program went on.
    EXPECT_EQ(Numbers(), (std::vector<long>{0}));
    // No EOF here, because the program does not close this file and app is still alive.
    EXPECT_EQ(File("User/next.xls"), kStart);
}

}  // namespace
