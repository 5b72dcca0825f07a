/*
 * Turns a manual's Markdown into runnable examples and decides whether a display shows a given
 * picture. The text is split into lines, then into an ordered list of code blocks and example
 * comments, and FindManualExamples walks that list once. What stands before a program is held as
 * pending state until the program arrives; what follows goes to the last example found, so the
 * order in the text decides who owns what. Mistakes are added to the problems list and the walk
 * goes on, so one pass can report several.
 */
#include "ManualExamples.h"

#include <regex>
#include <sstream>

namespace {

// Blank lines are kept as empty strings, but a final newline adds no extra line: "a\n\nb\n" gives
// three lines. Empty text gives none, which ScreenShows relies on.
std::vector<std::string> MarkdownLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::string TrimRight(const std::string& text)
{
    // The carriage return is in the set so that text with CRLF line ends compares equal to text
    // without.
    const auto end = text.find_last_not_of(" \t\r");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string TrimLeft(const std::string& text)
{
    const auto start = text.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : text.substr(start);
}

bool IsProgram(const std::string& code)
{
    // The \n alternative finds a definition below the first line, and \b keeps a longer name such
    // as main2 from counting. Case is ignored. The regex is static so that it is built once, not
    // for each block.
    static const std::regex main(R"((^|\n)\s*:FCT\s+main\b)", std::regex::icase);
    return std::regex_search(code, main);
}

// A Markdown text as a list of what matters here: fenced code blocks and
// example comments, each with the line it starts on.
struct Piece {
    enum Kind { Code, Comment } kind;
    // Counted from 1, as an editor shows it.
    int line;
    std::string info;  // the code block's info string, or the comment's words after "example"
    std::string body;  // the block's text, or the comment's lines after its first
};

std::vector<Piece> Pieces(const std::vector<std::string>& lines)
{
    std::vector<Piece> pieces;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string text = TrimLeft(lines[i]);
        if (text.rfind("```", 0) == 0) {
            // A fence inside a list item is indented along with its contents. That same width is
            // cut from each line of the block, so a program under a fence indented by 3 gets its
            // own left margin back.
            const size_t indent = lines[i].size() - text.size();
            Piece piece{Piece::Code, static_cast<int>(i + 1), TrimRight(text.substr(3)), {}};
            // Stops on the closing fence, and the outer loop's ++i then steps past it; otherwise
            // it would be read as the opening of another block. Comments inside the block stay
            // part of its body. A block that is never closed runs to the end of the text.
            for (++i; i < lines.size() && TrimLeft(lines[i]).rfind("```", 0) != 0; ++i)
                piece.body += (lines[i].size() > indent ? lines[i].substr(indent) : TrimLeft(lines[i])) + "\n";
            pieces.push_back(piece);
        } else if (text.rfind("<!-- example", 0) == 0) {
            Piece piece{Piece::Comment, static_cast<int>(i + 1), {}, {}};
            // 12 is the length of "<!-- example", so "<!-- example run /User/name -->" leaves "run
            // /User/name" once the end mark and blanks are gone.
            std::string first = text.substr(12);
            bool closed = false;
            if (const auto end = first.find("-->"); end != std::string::npos) {
                first.resize(end);
                closed = true;
            }
            piece.info = TrimLeft(TrimRight(first));
            // Text before the end mark on the closing line is added without a newline. With the
            // mark on a line of its own, the body therefore ends in the newline of the last
            // content line.
            while (!closed && ++i < lines.size()) {
                if (const auto end = lines[i].find("-->"); end != std::string::npos) {
                    piece.body += lines[i].substr(0, end);
                    closed = true;
                } else {
                    piece.body += lines[i] + "\n";
                }
            }
            pieces.push_back(piece);
        }
    }
    return pieces;
}

}  // namespace

std::vector<ManualExample> FindManualExamples(const std::string& source, const std::string& markdown,
                                              std::vector<std::string>& problems)
{
    std::vector<ManualExample> examples;
    std::vector<std::pair<std::string, std::string>> files;
    // Pending values for the next block or program; empty means nothing is pending.
    std::string nextFile, nextName, nextSkip;
    for (const Piece& piece : Pieces(MarkdownLines(markdown))) {
        const std::string where = source + ":" + std::to_string(piece.line);
        if (piece.kind == Piece::Comment) {
            const std::string word = piece.info.substr(0, piece.info.find(' '));
            const std::string rest = piece.info.size() > word.size() ? TrimLeft(piece.info.substr(word.size())) : "";
            // A body tells the two forms of the file comment apart: with one, the content is
            // already here; without, the path waits for the next code block.
            if (word == "file" && !rest.empty() && !piece.body.empty()) {
                files.emplace_back(rest, piece.body);
            } else if (word == "file" && !rest.empty()) {
                nextFile = rest;
            } else if (word == "expect-file" && !rest.empty()) {
                if (examples.empty())
                    problems.push_back(where + ": an expected file with no program before it");
                else
                    examples.back().expectFiles.emplace_back(rest, piece.body);
            } else if (word == "run" && !rest.empty()) {
                nextName = rest;
            } else if (word == "skip" && !rest.empty()) {
                nextSkip = rest;
            } else if (word == "script" && rest.empty()) {
                if (examples.empty())
                    problems.push_back(where + ": a script with no program before it");
                else
                    examples.back().steps.push_back({false, piece.body});
            } else {
                // Also reached by a known word in the wrong form, such as "run" with no name or
                // "script" with words after it.
                problems.push_back(where + ": not an example comment: <!-- example " + piece.info + " -->");
            }
            continue;
        }
        // Tested first, so a block that was announced as a file is stored as one even if it holds
        // a main function.
        if (!nextFile.empty()) {
            files.emplace_back(nextFile, piece.body);
            nextFile.clear();
        } else if (piece.info == "screen") {
            if (!examples.empty())
                examples.back().steps.push_back({true, piece.body});
        } else if (IsProgram(piece.body)) {
            ManualExample example;
            example.where = where;
            example.program = piece.body;
            example.files = files;
            example.skip = nextSkip;
            if (!nextName.empty())
                example.name = nextName;
            examples.push_back(example);
            // Cleared so that files, name and skip reason apply to this program alone and don't
            // carry over to the next.
            files.clear();
            nextName.clear();
            nextSkip.clear();
        }
    }
    if (!nextFile.empty())
        problems.push_back(source + ": 'example file " + nextFile + "' is followed by no code block");
    for (const ManualExample& example : examples) {
        // A picture or an expected file counts as something to check; a script alone does not.
        bool shows = !example.expectFiles.empty();
        for (const ManualExample::Step& step : example.steps)
            shows = shows || step.isScreen;
        if (!shows && example.skip.empty())
            problems.push_back(example.where + ": the program is followed by no screen picture to check");
    }
    return examples;
}

bool ScreenShows(const std::string& screen, const std::string& picture)
{
    std::vector<std::string> rows = MarkdownLines(screen);
    std::vector<std::string> wanted = MarkdownLines(picture);
    for (std::string& row : rows)
        row = TrimRight(row);
    for (std::string& row : wanted)
        row = TrimRight(row);
    // An empty picture would match at every position, so it is refused.
    if (wanted.empty() || wanted.size() > rows.size())
        return false;
    // With 8 rows and a picture of 3, start runs from 0 to 5.
    for (size_t start = 0; start + wanted.size() <= rows.size(); ++start) {
        bool all = true;
        for (size_t i = 0; all && i < wanted.size(); ++i)
            all = rows[start + i] == wanted[i];
        if (all)
            return true;
    }
    return false;
}
