/*
 * Chooses the host folder for the simulated file system and fills it when needed. checkFileSystem
 * either seeds through copyfiles, which hands each file to copyfile, or validates the stored
 * folder. The outcome is kept in the settings store, so a later start normally only validates.
 */
#include "SimFileSystem.h"

#include "SettingsKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QTextStream>

namespace sim_filesys {

bool copyfile(const QString& source, const QString& destination)
{
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(QFileInfo(destination).absoluteFilePath());
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        // A file of 150000 bytes, for example, is read as 65536, 65536 and 18928 bytes, then 0
        // ends the loop. An empty file ends it at once and is committed as an empty file.
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got < 0) {
            out.cancelWriting();
            break;
        }
        if (got == 0)
            break;
        if (out.write(buffer, got) != got) {
            out.cancelWriting();
            break;
        }
    }
    // commit() would put the file in place even when its last buffered
    // bytes could not be written (a full disk), so they are written out
    // first. commit() fails after cancelWriting(); the temporary file is
    // removed and an existing destination is untouched.
    if (!out.flush())
        out.cancelWriting();
    return out.commit();
}

void copyfiles(const QString& source, const QString& destination, const QString& nameFilter,
               QTextStream& log)
{
    const QFileInfoList entries = QDir(source).entryInfoList(
        QStringList{nameFilter}, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDir::Name | QDir::IgnoreCase);

    // mkpath also succeeds when the folder already exists. A failure gives up this folder only; a
    // calling copyfiles goes on with its next entry.
    if (!QDir().mkpath(destination)) {
        log << "Failed to create directory " << QFileInfo(destination).absoluteFilePath() << "\n";
        return;
    }
    for (const QFileInfo& entry : entries) {
        const QString target = destination + "/" + entry.fileName();
        if (entry.isDir()) {
            // The name filter applies to folders as well as files, so it is widened to "*" below
            // the top level; otherwise the contents of a matching folder would be skipped.
            copyfiles(entry.absoluteFilePath(), target, QStringLiteral("*"), log);
        } else if (!copyfile(entry.absoluteFilePath(), target)) {
            log << "Failed to copy file " << entry.absoluteFilePath() << "\n";
            log << "  to: " << destination << "\n";
        }
    }
}

Choice checkFileSystem(QSettings& settings, const QString& documentsFolder, const QString& seedSource)
{
    Choice choice;
    choice.appDir = QFileInfo(documentsFolder + "/VellSim").absoluteFilePath();
    const QString defaultFolder = choice.appDir + "/" + defaultFolderName;
    choice.fileSys = defaultFolder;

    const int version = settings.value(settings_sim_fsver, 0).toInt();
    // A store without a version reads as 0 and so seeds. Seeding replaces files of the same name,
    // leaves others in place, and resets the stored folder to the default.
    if (version != currentVersion || !QFileInfo(defaultFolder).isDir()) {
        QTextStream log(&choice.log);
        copyfiles(seedSource, choice.appDir, seedPattern, log);
        log.flush();
        settings.setValue(settings_sim_filesys, choice.fileSys);
        settings.setValue(settings_sim_fsver, currentVersion);
        choice.seeded = true;
        return choice;
    }

    if (settings.contains(settings_sim_filesys))
        choice.fileSys = settings.value(settings_sim_filesys).toString();
    const QFileInfo folder(choice.fileSys);
    // A folder whose path starts with appDir only has to exist; one elsewhere must also be
    // writable by the user.
    const bool usable = folder.isDir()
        && (choice.fileSys.startsWith(choice.appDir, Qt::CaseSensitive) || folder.permission(QFile::WriteUser));
    if (!usable) {
        choice.fileSys = choice.appDir + "/" + fallbackFolderName;
        settings.setValue(settings_sim_filesys, choice.fileSys);
    }
    return choice;
}

}  // namespace sim_filesys
