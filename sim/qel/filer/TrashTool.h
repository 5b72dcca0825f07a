#pragma once

#include <cstdint>
#include <string>

class OSServices;
struct dirinfo;

// The trash seen by the user: its statistics, and the questions before it
// is emptied (the filer's delete and empty-trash commands, the directory
// dialog's purge).
class TrashTool {
public:
    // Under the OS whose display asks and whose directory tree goes stale
    // when the trash is emptied (null: none).
    explicit TrashTool(OSServices* os) : os_(os) {}

    // Counts the plain files directly in the folder (subfolders neither
    // counted nor summed) and sums their sizes.
    void Stats(const std::string& folder);

    // Shows how many files and bytes the trash of where's volume holds and
    // asks whether to empty it (Y, N or Escape on the soft keys); true when
    // the answer was Y and the trash was removed. False without a word when
    // the volume has no trash folder. The screen is restored afterwards and
    // the current folder is as before (the volume's folder when it was in
    // the removed trash).
    bool EmptyTheTrash(const std::string& where);
    // True when the path is itself a trash folder (case respected); the
    // message, when given, is then shown in a box that waits for a key.
    static bool IsTrash(const std::string& path, const char* message);
    // "Do you want to empty the Trash? (Y/N)" at the cursor; on Y, the
    // result of EmptyTheTrash.
    bool WantToEmpty(const std::string& path);

    int32_t files = 0;
    int64_t bytes = 0;

private:
    OSServices* os_;
};

// The listing callback of Stats (tool: the TrashTool): adds the entry's
// size; always 1.
short _TrashCount(void* tool, const char* text, dirinfo* entry);
