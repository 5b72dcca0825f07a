#pragma once

// The desktop spreadsheet readers the files are checked with, through
// list_cells.py: the Python reader of the python3-xlrd package and
// Gnumeric's converter (ssconvert, package gnumeric). A check whose reader
// is not installed is skipped.
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <string>

namespace xlreaders {

// A Python interpreter that has the xlrd reader; empty when none has.
inline QString PythonWithReader()
{
    for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import xlrd")});
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return python;
    }
    return {};
}

inline bool HaveGnumeric()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ssconvert")).isEmpty();
}

// What list_cells.py prints for the arguments (before them the script),
// with what it complains of.
inline std::string ListCells(const QString& python, const QStringList& arguments)
{
    QProcess reader;
    reader.start(python, QStringList{QStringLiteral(VELL_TEST_DATA "/list_cells.py")} + arguments);
    if (!reader.waitForFinished(120000))
        return "<the reader did not finish>";
    const QByteArray out = reader.readAllStandardOutput() + reader.readAllStandardError();
    return out.toStdString();
}

}  // namespace xlreaders

#define VELL_NEED_XLRD(python)                                                                             \
    const QString python = xlreaders::PythonWithReader();                                                   \
    if (python.isEmpty())                                                                                   \
    GTEST_SKIP() << "python3-xlrd is not installed (apt-get install python3-xlrd); the reader check is skipped"

#define VELL_NEED_GNUMERIC()                                                                                \
    if (!xlreaders::HaveGnumeric())                                                                         \
    GTEST_SKIP() << "ssconvert is not installed (apt-get install gnumeric); the reader check is skipped"
