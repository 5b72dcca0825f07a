#pragma once

#include <string>
#include <vector>

class IOPath;

// The common part of the tag-text writer and reader: the path (borrowed) and
// the tag texts. Names are used exactly as passed in.
class XML_base {
public:
    explicit XML_base(IOPath* target) : path(target) {}
    virtual ~XML_base() = default;

    static std::string _Start(const std::string& name) { return "<" + name + ">"; }
    static std::string _End(const std::string& name) { return "</" + name + ">"; }

protected:
    IOPath* path;
};

// Writes tag text: one element per line, with one TAB per open element when
// indentation is on, or everything back to back when it is off. Nothing is
// escaped.
class XML_Writer : public XML_base {
public:
    XML_Writer(IOPath* target, bool indent) : XML_base(target), indent_(indent) {}

    // Writes the start tag as one line and opens the element.
    void Start(const std::string& name);
    // Closes the innermost element with its end tag; nothing when none is open.
    void End();
    // One line: <name>text</name>.
    void Write(const std::string& name, const std::string& text);
    void Write(const std::string& name, const char* text) { Write(name, std::string(text ? text : "")); }
    // One line: <name>"text"</name>.
    void WriteQuoted(const std::string& name, const std::string& text);
    void Write(const std::string& name, int value);
    void Write(const std::string& name, bool value);

    // Writes one line through the path's write filters.
    void _Write(const std::string& line);

    std::size_t Depth() const { return open_.size(); }

private:
    std::vector<std::string> open_;
    bool indent_;
};
