#pragma once

#include <string>
#include <utility>
#include <vector>

// The complete example programs of the manuals' Markdown, with what the
// text says they show, so that a test can run each one and compare.
//
// A complete program is a fenced code block holding a line that starts
// ":FCT main". The program is saved as /User/example and run from the
// opening menu (R, f1 to clear the offered name, the name, Enter). What
// follows it in the same file, up to the next program, says what it shows:
//   ```screen          a picture of display rows: they stand, one after
//   ...                the other, in the display's 8 rows at that point
//   ```                (trailing blanks are not compared)
//   <!-- example script
//   key 13             headless-driver commands run at that point, each
//   wait-idle          of which must answer OK
//   -->
//   <!-- example expect-file /User/log.txt
//   1 squared is 1     a device file's content once the steps are done
//   -->
// and before it:
//   <!-- example file /User/mathlib -->   the next code block is a file
//                                         the program needs, not a program
//   <!-- example file /User/mathlib       the same, with the content in
//   ...                                   the comment
//   -->
//   <!-- example run /User/name -->       the next program's file name
//   <!-- example skip the reason -->      the next program is not run
// The comments do not print; the screen pictures do.
struct ManualExample {
    struct Step {
        bool isScreen = false;
        std::string text;  // the rows of a screen picture, or driver commands
    };
    std::string where;     // "docs/manual/40-stack.md:12"
    std::string name = "/User/example";
    std::string program;
    std::vector<std::pair<std::string, std::string>> files;  // device path, content
    std::vector<Step> steps;
    std::vector<std::pair<std::string, std::string>> expectFiles;  // device path, content
    std::string skip;      // why it is not run; empty when it runs
};

// The examples of one Markdown text; problems collects what makes an
// example or a comment unusable (source is the file's name in messages).
std::vector<ManualExample> FindManualExamples(const std::string& source, const std::string& markdown,
                                              std::vector<std::string>& problems);

// True when the picture's rows stand one after the other among the screen's
// rows, trailing blanks ignored on both sides.
bool ScreenShows(const std::string& screen, const std::string& picture);
