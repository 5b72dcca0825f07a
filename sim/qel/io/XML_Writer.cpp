/*
 * Builds each element's text in memory and passes it to the path as one piece; a stack of open
 * names supplies both the end tags and the indentation depth.
 */
#include "io/XML_Writer.h"

#include "io/PathAccess.h"

void XML_Writer::Start(const std::string& name)
{
    // Written before the name is pushed, as End writes after popping it, so both tags of an
    // element get the same indentation.
    _Write(_Start(name));
    open_.push_back(name);
}

void XML_Writer::End()
{
    if (open_.empty())
        return;
    std::string name = std::move(open_.back());
    open_.pop_back();
    _Write(_End(name));
}

void XML_Writer::Write(const std::string& name, const std::string& text)
{
    _Write(_Start(name) + text + _End(name));
}

void XML_Writer::WriteQuoted(const std::string& name, const std::string& text)
{
    _Write(_Start(name) + '"' + text + '"' + _End(name));
}

void XML_Writer::Write(const std::string& name, int value)
{
    Write(name, std::to_string(value));
}

void XML_Writer::Write(const std::string& name, bool value)
{
    Write(name, std::string(value ? "TRUE" : "FALSE"));
}

void XML_Writer::_Write(const std::string& line)
{
    if (!indent_) {
        output_string(path, line.c_str());
        return;
    }
    std::string indented(open_.size(), '\t');
    indented += line;
    indented += '\n';
    output_string(path, indented.c_str());
}
