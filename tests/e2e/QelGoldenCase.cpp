/*
 * Turns the plain text of a golden case into its parts, writes new expected contents back into
 * such a text, and reads a driver's answer against the script that caused it. Parsing and
 * rebaselining share one splitter, so both see the same section borders and final line ends. The
 * answer reader works apart from them and produces text in the form of the expect block, which can
 * then be compared or passed on as the new one.
 */
#include "QelGoldenCase.h"

#include <sstream>

namespace {

struct Section {
    std::string header;  // the whole "=== ..." line
    std::string kind;
    std::string argument;
    // Set by a header ending in " -n"; the body is then held without its last line end, which is
    // put back on writing.
    bool noFinalNewline = false;
    std::string body;
};

// The sections of a case text; the lines before the first are returned as
// the preamble.
std::vector<Section> SplitSections(const std::string& text, std::string& preamble)
{
    std::vector<Section> sections;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // A content line that itself starts with "=== " cannot be expressed: it would open a new
        // section.
        if (line.rfind("=== ", 0) == 0) {
            Section s;
            s.header = line;
            std::string header = line.substr(4);
            // The suffix goes before the kind is split off, so "=== expect-file /User/a -n" gives
            // the argument "/User/a", not "/User/a -n".
            if (header.size() >= 3 && header.compare(header.size() - 3, 3, " -n") == 0) {
                s.noFinalNewline = true;
                header.resize(header.size() - 3);
            }
            const auto space = header.find(' ');
            s.kind = header.substr(0, space);
            if (space != std::string::npos)
                s.argument = header.substr(space + 1);
            sections.push_back(std::move(s));
        } else if (!sections.empty()) {
            sections.back().body += line + "\n";
        } else {
            preamble += line + "\n";
        }
    }
    // Every body line was stored with "\n", even a last line that had none in the text, so one
    // character is dropped here; an empty body has none to drop.
    for (Section& s : sections)
        if (s.noFinalNewline && !s.body.empty())
            s.body.pop_back();
    return sections;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

// Sections add to whatever `out` already holds, so pass a fresh case. On failure `out` keeps what
// the earlier sections filled in. A repeated script or expect section replaces the one before it.
bool QelGoldenCase::Parse(const std::string& text, QelGoldenCase& out, std::string& error)
{
    std::string preamble;
    bool haveScript = false;
    for (Section& s : SplitSections(text, preamble)) {
        if (s.kind == "options") {
            out.options = s.argument;
        } else if (s.kind == "folder") {
            out.folders.push_back(s.argument);
        } else if (s.kind == "file") {
            out.files.emplace_back(s.argument, s.body);
        } else if (s.kind == "file-time") {
            // The first space ends the path, so the path cannot contain one; the time keeps its
            // own space, as in "2024-05-06 07:08:09".
            const auto space = s.argument.find(' ');
            if (space == std::string::npos) {
                error = "file-time needs a path and a time";
                return false;
            }
            out.fileTimes.emplace_back(s.argument.substr(0, space), s.argument.substr(space + 1));
        } else if (s.kind == "script") {
            out.script = s.body;
            haveScript = true;
        } else if (s.kind == "expect") {
            out.expect = s.body;
        } else if (s.kind == "expect-file") {
            out.expectFiles.emplace_back(s.argument, s.body);
        } else if (s.kind == "expect-host-file") {
            out.expectHostFiles.emplace_back(s.argument, s.body);
        } else {
            error = "unknown section: " + s.kind;
            return false;
        }
    }
    if (!haveScript) {
        error = "no script section";
        return false;
    }
    return true;
}

std::string QelGoldenCase::Rebaseline(const std::string& text, const std::string& expect,
                                      const std::vector<std::pair<std::string, std::string>>& files,
                                      const std::vector<std::pair<std::string, std::string>>& hostFiles)
{
    auto contentOf = [](const std::vector<std::pair<std::string, std::string>>& list,
                        const std::string& name, const std::string& fallback) {
        for (const auto& [n, content] : list)
            if (n == name)
                return content;
        // A name without new content keeps its old body.
        return fallback;
    };
    std::string preamble;
    std::vector<Section> sections = SplitSections(text, preamble);
    bool haveExpect = false;
    for (Section& s : sections) {
        std::string body = s.body;
        if (s.kind == "expect") {
            body = expect;
            haveExpect = true;
        } else if (s.kind == "expect-file") {
            body = contentOf(files, s.argument, s.body);
        } else if (s.kind == "expect-host-file") {
            body = contentOf(hostFiles, s.argument, s.body);
        } else {
            continue;
        }
        // A content without a final line end needs the " -n" header.
        const bool noFinal = !body.empty() && body.back() != '\n';
        std::string header = "=== " + s.kind + (s.argument.empty() ? "" : " " + s.argument);
        // The header is rebuilt because the new content may end differently: "abc" gets " -n" and
        // "abc\n" loses it.
        s.header = noFinal ? header + " -n" : header;
        s.noFinalNewline = noFinal;
        s.body = body;
    }
    std::string out = preamble;
    for (const Section& s : sections) {
        out += s.header + "\n" + s.body;
        // The next header must start on its own line; reading the text again removes this line end
        // because of " -n".
        if (s.noFinalNewline && !s.body.empty())
            out += "\n";
    }
    if (!haveExpect && !expect.empty())
        out += "=== expect\n" + expect;
    return out;
}

DriverView ReadDriverAnswer(const std::string& script, const std::string& answer)
{
    DriverView view;
    const std::vector<std::string> lines = Lines(answer);
    std::size_t at = 0;
    // Takes the next answer line; false once the answer is used up.
    auto next = [&](std::string& line) {
        if (at >= lines.size())
            return false;
        line = lines[at++];
        return true;
    };
    for (const std::string& raw : Lines(script)) {
        const std::string command = Trimmed(raw);
        if (command.empty() || command[0] == '#')
            continue;
        const std::string verb = command.substr(0, command.find(' '));
        std::string line;
        if (verb == "screen" || verb == "attrs") {
            // Both always print their 8 rows before the answer.
            std::string rows;
            int count = 0;
            // The rows are consumed first so that the line read next is the command's status. A
            // block cut short is not shown, and the missing status then reports the error.
            while (count < 8 && next(line)) {
                rows += line + "\n";
                ++count;
            }
            if (count == 8)
                view.shown += "--- " + verb + "\n" + rows;
        }
        if (!next(line)) {
            view.errors += command + " -> (no answer: the driver ended)\n";
            break;
        }
        if (line.rfind("OK", 0) != 0) {
            view.errors += command + " -> " + line + "\n";
            // Reading goes on after a failed command, since its one status line is consumed and
            // the next command still meets its own answer.
            continue;
        }
        // Cutting "OK" leaves the leading space: "OK 3 5 1" becomes "--- cursor 3 5 1".
        if (verb == "cursor")
            view.shown += "--- cursor" + line.substr(2) + "\n";
        if (verb == "quit")
            break;
    }
    return view;
}
