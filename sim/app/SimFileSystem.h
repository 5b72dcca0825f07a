#pragma once

#include <QString>

class QSettings;
class QTextStream;

// The host folder that holds the simulated instrument's file system: which
// folder it is, and its seeding from the "FileSys*" folders shipped beside
// the executable into the simulator's folder in the user's documents.
namespace sim_filesys {

// Version of the seeded file systems; a stored version that differs seeds again.
inline constexpr int currentVersion = 4;
inline constexpr char defaultFolderName[] = "FileSys_6.2.3";
inline constexpr char fallbackFolderName[] = "FileSys_6.2.1";
inline constexpr char seedPattern[] = "FileSys*";

struct Choice {
    QString appDir;    // "VellSim" in the documents folder
    QString fileSys;   // the file-system folder to use
    QString log;       // copy failures, one message per line; empty when none
    bool seeded = false;
};

// Decides the folder and seeds when the stored version is not current or the
// default folder is missing; writes "main/filesys" and "main/fsver" as needed.
Choice checkFileSystem(QSettings& settings, const QString& documentsFolder, const QString& seedSource);

// Copies the entries of source that match nameFilter into destination,
// folders recursively (everything below the top level); failures go to log
// and never stop the copy.
void copyfiles(const QString& source, const QString& destination, const QString& nameFilter,
               QTextStream& log);

// Copies one file, replacing the destination. The data go to a temporary
// file beside the destination first, which then takes its place, so a failed
// copy leaves an existing destination as it was.
bool copyfile(const QString& source, const QString& destination);

}  // namespace sim_filesys
