#include "QelGoldenCase.h"

#include <sstream>

namespace {

struct Section {
    std::string kind;
    std::string argument;
    bool noFinalNewline = false;
    std::string body;
};

}  // namespace

bool QelGoldenCase::Parse(const std::string& text, QelGoldenCase& out, std::string& error)
{
    std::vector<Section> sections;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("=== ", 0) == 0) {
            Section s;
            std::string header = line.substr(4);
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
        }
    }
    bool haveScript = false;
    for (Section& s : sections) {
        if (s.noFinalNewline && !s.body.empty())
            s.body.pop_back();
        if (s.kind == "options") {
            out.options = s.argument;
        } else if (s.kind == "folder") {
            out.folders.push_back(s.argument);
        } else if (s.kind == "file") {
            out.files.emplace_back(s.argument, s.body);
        } else if (s.kind == "script") {
            out.script = s.body;
            haveScript = true;
        } else if (s.kind == "expect") {
            out.expect = s.body;
        } else if (s.kind == "expect-file") {
            out.expectFiles.emplace_back(s.argument, s.body);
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
