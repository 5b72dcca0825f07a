// The files programs write open in desktop spreadsheet readers, none of
// them told the file's character set: every cell reads as the program wrote
// it, texts above code 127 as the instrument shows them.
#include "XLProgramFixture.h"
#include "XLReaders.h"

#include <QDir>
#include <QFile>

using namespace xlreaders;

namespace {

// Controls, labels and the status row, plain and formula columns, items
// past the INTEGER range, a text cut to 255 bytes, an empty text and one
// with characters above code 127.
const std::string kMixedCells =
    ":XLB xl\n:DOUBLE a 1.5\n:DOUBLE b 2.5\n:DOUBLE c 0\n:DOUBLE k 10\n:INT i -5\n"
    ":FCT f { a b > IF a ELSE b THEN k * &c = }\n"
    ":FCT main { 0 \"/User/data\" xl XLOPEN DROP\n"
    "  1 \"k\" &k xl XLADDCONTROL\n"
    "  \"a\" &a xl XLADDCOL \"b\" &b xl XLADDCOL \"i\" &i xl XLADDCOL &f xl XLPREP 2 xl XLPREP\n"
    "  f xl XLADDOBS 4 &a = f xl XLADDOBS xl XLCLOSE\n"
    "  xl XLREOPEN DROP \"25\\xB0C caf\\xE9\" \"\" \"" + std::string(300, 'x') + "\" 65535 70000 5 xl XLADDITEMS\n"
    "  xl XLCLOSE }";

using XLReader = XLProgram;

TEST_F(XLReader, ListsTheCellsNumbersAndTextsTheProgramWrote)
{
    VELL_NEED_XLRD(python);
    RunProgram(kMixedCells);
    ASSERT_TRUE(reports.empty());
    EXPECT_EQ(ListCells(python, {QString::fromStdString(fs.path() + "/User/data.xls")}),
              "1 0 text 'k'\n"
              "2 0 number 10.0\n"
              "3 0 text 'a'\n"
              "3 1 text 'b'\n"
              "3 2 text 'i'\n"
              "3 3 text 'c'\n"
              "4 0 text 'in'\n"
              "4 1 text 'in'\n"
              "4 2 text 'in'\n"
              "4 3 text 'out'\n"
              "5 0 number 1.5\n"
              "5 1 number 2.5\n"
              "5 2 number -5.0\n"
              "5 3 number 25.0\n"
              "6 0 number 4.0\n"
              "6 1 number 2.5\n"
              "6 2 number -5.0\n"
              "6 3 number 40.0\n"
              "7 0 number 70000.0\n"
              "7 1 number 65535.0\n"
              "7 2 text '255 bytes'\n"
              "7 3 text ''\n"
              "7 4 text '25°C café'\n");
}

TEST_F(XLReader, GnumericReadsEveryCellAsTheOtherReaderDoes)
{
    VELL_NEED_XLRD(python);
    VELL_NEED_GNUMERIC();
    RunProgram(kMixedCells);
    ASSERT_TRUE(reports.empty());
    EXPECT_EQ(ListCells(python, {"--gnumeric", QString::fromStdString(fs.path() + "/User/data.xls")}),
              "cells: 23\n");
}

// A program that writes past the sheet's last column (255) and row (16383)
// leaves files that the readers read whole: the cells beyond the sheet are
// not in them.
TEST_F(XLReader, FilesWrittenPastTheSheetReadWhole)
{
    VELL_NEED_XLRD(python);
    RunProgram(":XLB xl\n:FCT main { 0 \"/User/wide\" xl XLOPEN DROP\n"
               "  257 NLOOP 1 ENDLOOP 257 xl XLADDITEMS xl XLCLOSE\n"
               "  0 \"/User/long\" xl XLOPEN DROP 16383 NLOOP 0 xl XLADDITEMS ENDLOOP\n"
               "  5 1 xl XLADDITEMS 6 1 xl XLADDITEMS xl XLCLOSE }");
    ASSERT_EQ(reports.size(), 2u);
    std::string wide;
    for (int column = 0; column < 256; ++column)
        wide += "0 " + std::to_string(column) + " number 1.0\n";
    const struct {
        const char* file;
        std::string cells;
        const char* count;
    } files[] = {{"wide.xls", wide, "cells: 256\n"}, {"long.xls", "16383 0 number 5.0\n", "cells: 1\n"}};
    for (const auto& f : files) {
        const QString path = QString::fromStdString(fs.path() + "/User/" + f.file);
        EXPECT_EQ(ListCells(python, {path}), f.cells);
        if (HaveGnumeric()) {
            EXPECT_EQ(ListCells(python, {"--gnumeric", path}), f.count);
        }
    }
}

// The instrument's display, through the headless driver, and the reader
// show a text's characters alike: the display's Latin-1 letters and signs
// above code 127.
TEST_F(XLReader, TextsReadAsTheDisplayShowsThem)
{
    VELL_NEED_XLRD(python);
    const std::string text = "25\\xB0C caf\\xE9 \\xBD \\xE4\\xF1\\xFF";
    fs.write("Sys/autost", ":XLB xl\n:FCT main { \"" + text + "\" \"%s\\n\" PRINT\n"
                           "  0 \"/User/text\" xl XLOPEN DROP \"" + text + "\" 1 xl XLADDITEMS xl XLCLOSE\n"
                           "  GETKEY DROP }\n");
    QProcess driver;
    driver.start(QStringLiteral(VELL_BIN_DIR "/vellsim-headless"),
                 {QStringLiteral("--no-probe"), QStringLiteral("--fs"), QString::fromStdString(fs.path())});
    ASSERT_TRUE(driver.waitForStarted(30000));
    driver.write("power on\nwait-idle\nscreen\nquit\n");
    driver.closeWriteChannel();
    ASSERT_TRUE(driver.waitForFinished(60000));
    const QStringList answer = QString::fromUtf8(driver.readAllStandardOutput()).split(QLatin1Char('\n'));
    // "OK" for power on and wait-idle, then the screen's first row.
    ASSERT_GE(answer.size(), 3) << answer.join(QLatin1Char('\n')).toStdString();
    const std::string shown = answer[2].trimmed().toStdString();
    EXPECT_EQ(shown, "25°C café ½ äñÿ");
    EXPECT_EQ(ListCells(python, {QString::fromStdString(fs.path() + "/User/text.xls")}),
              "0 0 text '" + shown + "'\n");
}

}  // namespace
