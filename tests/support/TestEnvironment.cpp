/*
 * Sets the C library and Qt to the "C" locale, and keeps a temporary folder whose files are
 * written and read by relative path. The folder is deleted with all its contents when its object
 * goes. Creating it or opening a file for writing throws on failure.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <clocale>
#include <stdexcept>

namespace vell::test {

void UseCNumericLocale()
{
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
}

TempFolder::TempFolder()
{
    QTemporaryDir dir(QDir::tempPath() + "/vellsim-test-XXXXXX");
    if (!dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    // The local QTemporaryDir would otherwise delete the folder as this constructor returns; from
    // here the destructor does it by path.
    dir.setAutoRemove(false);
    path_ = dir.path().toStdString();
}

TempFolder::~TempFolder()
{
    QDir(QString::fromStdString(path_)).removeRecursively();
}

std::string TempFolder::write(const std::string& relative, const std::string& content) const
{
    const QString full = QString::fromStdString(path_ + "/" + relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + full.toStdString());
    f.write(content.data(), static_cast<qint64>(content.size()));
    return full.toStdString();
}

std::string TempFolder::read(const std::string& relative) const
{
    QFile f(QString::fromStdString(path_ + "/" + relative));
    // A file that cannot be opened reads the same as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace vell::test
