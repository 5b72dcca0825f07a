#pragma once

#include <string>

namespace vell::test {

// Puts the process into the numeric "C" locale; both test mains call it after
// the Qt application object exists (Qt adopts the user's locale on Unix).
void UseCNumericLocale();

// A fresh folder below the system's temporary folder, removed on destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // Writes a file below the folder (creating its parent folders) and
    // returns its host path.
    std::string write(const std::string& relative, const std::string& content) const;
    // Reads a file below the folder; empty when it is missing.
    std::string read(const std::string& relative) const;

private:
    std::string path_;
};

}  // namespace vell::test
