#pragma once

#include <string>
#include <utility>
#include <vector>

// One end-to-end case: a device file system to start from, a driver script,
// and what the driver must answer and which files must hold what afterwards.
//
// The case file is plain text in sections, each started by a line
// "=== <kind> [argument]"; lines before the first section are comments.
//   === options <driver options>      (default: --no-probe)
//   === folder /Device/Path           an empty folder
//   === file /Device/Path             the file's content follows
//   === script                        driver commands follow
//   === expect                        the driver's whole answer follows
//   === expect-file /Device/Path      the file's content after the run
// A content ends with the line before the next section; its last line end
// is part of it unless the section header ends with " -n" (no final line
// end). Trailing blanks of the driver's answer lines are not compared, so
// that screen rows can be written without them.
struct QelGoldenCase {
    std::string options = "--no-probe";
    std::vector<std::string> folders;
    std::vector<std::pair<std::string, std::string>> files;
    std::string script;
    std::string expect;
    std::vector<std::pair<std::string, std::string>> expectFiles;

    // False with the reason when the text is not a case.
    static bool Parse(const std::string& text, QelGoldenCase& out, std::string& error);
};
