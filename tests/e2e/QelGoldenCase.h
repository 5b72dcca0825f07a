#pragma once

#include <string>
#include <utility>
#include <vector>

// One end-to-end case: a device file system to start from, a driver script,
// and what the screen and the files must show afterwards.
//
// The case file is plain text in sections, each started by a line
// "=== <kind> [argument]"; lines before the first section are comments.
//   === options <driver options>      (default: --no-probe)
//   === folder /Device/Path           an empty folder
//   === file /Device/Path             the file's content follows
//   === file-time /Device/Path YYYY-MM-DD HH:MM:SS
//                                     the last change of a file made above,
//                                     in the host's local time
//   === script                        driver commands follow
//   === expect                        what the script's screen, attrs and
//                                     cursor commands show, in order
//   === expect-file /Device/Path      a device file's content afterwards
//   === expect-host-file NAME         a file the script wrote on the host
//                                     (e.g. "graphics 0 port0.pbm"), relative
//                                     to the driver's working folder
// A content ends with the line before the next section; its last line end
// is part of it unless the section header ends with " -n" (no final line
// end).
//
// The expect block holds only what the instrument shows: for each `screen`
// a line "--- screen" and the 8 rows, for each `attrs` a line "--- attrs"
// and the 8 rows of digits, for each `cursor` a line "--- cursor ROW COL
// TYPE". Trailing blanks of rows are not compared, so that screen rows can
// be written without them. Every other command must answer OK: an ERR
// answer fails the case.
struct QelGoldenCase {
    std::string options = "--no-probe";
    std::vector<std::string> folders;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::pair<std::string, std::string>> fileTimes;  // path, "YYYY-MM-DD HH:MM:SS"
    std::string script;
    std::string expect;
    std::vector<std::pair<std::string, std::string>> expectFiles;
    std::vector<std::pair<std::string, std::string>> expectHostFiles;

    // False with the reason when the text is not a case.
    static bool Parse(const std::string& text, QelGoldenCase& out, std::string& error);

    // The case text with the bodies of its expect sections replaced: the
    // expect block by `expect`, each expect-file and expect-host-file by the
    // content the replacer gives for its argument. Everything else is kept
    // as it stands. The update mode writes this back into the case file.
    static std::string Rebaseline(const std::string& text, const std::string& expect,
                                  const std::vector<std::pair<std::string, std::string>>& files,
                                  const std::vector<std::pair<std::string, std::string>>& hostFiles);
};

// What the golden runner compares: the driver's answer read against the
// script, command by command.
struct DriverView {
    std::string shown;   // the expect block's form (see QelGoldenCase)
    std::string errors;  // "command -> ERR ..." lines; empty when none
};

// Reads the driver's answer for the script. A short answer (the driver
// ended early) is reported as an error.
DriverView ReadDriverAnswer(const std::string& script, const std::string& answer);
