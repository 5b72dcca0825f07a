// The files programs write open in a desktop spreadsheet reader: the Python
// reader of the python3-xlrd package lists their cells (list_cells.py).
#include "XLProgramFixture.h"

#include <QProcess>
#include <QStringList>

namespace {

// A Python interpreter that has the reader; empty when none has.
QString PythonWithReader()
{
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import xlrd")});
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return python;
    }
    return {};
}

class XLReader : public XLProgram {
protected:
    // The reader's listing of a device file, or the reader's complaint.
    std::string Listing(const QString& python, const std::string& relative)
    {
        QProcess reader;
        reader.start(python, {QStringLiteral(VELL_TEST_DATA "/list_cells.py"),
                              QString::fromStdString(fs.path() + "/" + relative)});
        if (!reader.waitForFinished(30000))
            return "<the reader did not finish>";
        const QByteArray out = reader.readAllStandardOutput() + reader.readAllStandardError();
        return out.toStdString();
    }
};

TEST_F(XLReader, ListsTheCellsNumbersAndTextsTheProgramWrote)
{
    const QString python = PythonWithReader();
    if (python.isEmpty())
        GTEST_SKIP() << "python3-xlrd is not installed (apt-get install python3-xlrd); the reader check is skipped";

    RunProgram(":XLB xl\n:DOUBLE a 1.5\n:DOUBLE b 2.5\n:DOUBLE c 0\n:DOUBLE k 10\n:INT i -5\n"
               ":FCT f { a b > IF a ELSE b THEN k * &c = }\n"
               ":FCT main { 0 \"/User/data\" xl XLOPEN DROP\n"
               "  1 \"k\" &k xl XLADDCONTROL\n"
               "  \"a\" &a xl XLADDCOL \"b\" &b xl XLADDCOL \"i\" &i xl XLADDCOL &f xl XLPREP 2 xl XLPREP\n"
               "  f xl XLADDOBS 4 &a = f xl XLADDOBS xl XLCLOSE\n"
               "  xl XLREOPEN DROP \"\" \"" + std::string(300, 'x') + "\" 65535 70000 4 xl XLADDITEMS\n"
               "  xl XLCLOSE }");
    ASSERT_TRUE(reports.empty());
    EXPECT_EQ(Listing(python, "User/data.xls"),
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
              "7 3 text ''\n");
}

}  // namespace
