/*
 * Runs the keywords that write and read tagged text on an IOPath. The path is popped first and the
 * tag name, where a keyword takes one, after it. Most of the work goes through the XML_Writer or
 * XML_Reader that the path keeps, made when first needed. XMWRITE and XMREAD put the path back on
 * the operand stack, because PRINT and ENTER, which move the values, take it from there. XMLABEL
 * uses neither helper and reads the path's characters itself.
 */
#include "iowords/QelXml.h"

#include <string>

#include "program/QelApp.h"
#include "io/IOPath.h"
#include "io/PathAccess.h"
#include "iowords/QelIOManager.h"
#include "io/XML_Reader.h"
#include "io/XML_Writer.h"
#include "osapi/StopPoll.h"
#include "values/RuntimeError.h"
#include "values/Stack.h"

namespace {

// A keyword's stop poll, lent to the path's reader while the keyword runs,
// so that a search through a long text ends at a power off.
class LentPoll {
public:
    LentPoll(XML_Reader& reader, OSServices* os) : reader_(reader), poll_(os) { reader_.SetStopPoll(&poll_); }
    // The reader stays with the path after the keyword, while poll_ dies with this object. Without
    // the reset the reader would keep a dangling pointer, also when an error unwinds the keyword.
    ~LentPoll() { reader_.SetStopPoll(nullptr); }
    LentPoll(const LentPoll&) = delete;
    LentPoll& operator=(const LentPoll&) = delete;

private:
    XML_Reader& reader_;
    StopPoll poll_;
};

}  // namespace

QelXml::QelXml(QelApp& owner) : app_(&owner) {}

Stack& QelXml::stack()
{
    return app_->OperandStack();
}

XML_Reader* QelXml::_PopPathFatalMakeXMLReader(IOPath** popped)
{
    IOPath* path = stack().PopPathFatal();
    if (path->Type() == ptFileWrite)
        QELfatal_error("Can't do XML reading from a write-only iopath");
    if (!path->XmlReader())
        path->SetXmlReader(MakePathCompanion<XML_Reader>(new XML_Reader(path)));
    if (popped)
        *popped = path;
    return path->XmlReader();
}

XML_Writer* QelXml::_PopPathFatalMakeXMLWriter(IOPath** popped)
{
    IOPath* path = stack().PopPathFatal();
    if (path->Type() == ptFileRead)
        QELfatal_error("Can't do XML Writing to a read-only iopath");
    if (!path->XmlWriter())
        path->SetXmlWriter(MakePathCompanion<XML_Writer>(new XML_Writer(path, true)));
    if (popped)
        *popped = path;
    return path->XmlWriter();
}

void QelXml::XMSTART()
{
    XML_Writer* writer = _PopPathFatalMakeXMLWriter(nullptr);
    writer->Start(stack().PopStringFatal());
}

void QelXml::XMEND()
{
    _PopPathFatalMakeXMLWriter(nullptr)->End();
}

void QelXml::XMWRITE()
{
    IOPath* path = nullptr;
    _PopPathFatalMakeXMLWriter(&path);
    const std::string name = stack().PopStringFatal();
    // Written straight to the path: the open elements give no indentation.
    output_string(path, XML_base::_Start(name).c_str());
    // PRINT looks for its path on top of the stack, with the values to print below it, so the path
    // popped above goes back first.
    stack().Push(QelPtr(qtIOPath, path));
    QelIOManager(*app_).PRINT();
    output_string(path, (XML_base::_End(name) + "\n").c_str());
}

void QelXml::XMCLIP()
{
    XML_Reader* reader = _PopPathFatalMakeXMLReader(nullptr);
    const std::string name = stack().PopStringFatal();
    const LentPoll polled(*reader, app_->OS());
    stack().Push(reader->Clip(name) ? 1L : 0L);
}

void QelXml::XMUNCLIP()
{
    _PopPathFatalMakeXMLReader(nullptr)->Unclip(false);
}

void QelXml::XMSKIP()
{
    XML_Reader* reader = _PopPathFatalMakeXMLReader(nullptr);
    const std::string name = stack().PopStringFatal();
    const LentPoll polled(*reader, app_->OS());
    reader->Skip(name);
}

void QelXml::XMREAD()
{
    IOPath* path = nullptr;
    XML_Reader* reader = _PopPathFatalMakeXMLReader(&path);
    const std::string name = stack().PopStringFatal();
    bool found = false;
    {
        // The inner block ends the loan before ENTER runs, so the poll serves the tag search
        // alone.
        const LentPoll polled(*reader, app_->OS());
        found = reader->Clip(name);
    }
    // A missing element leaves the range read to its end, so ENTER assigns
    // nothing and counts 0.
    stack().Push(QelPtr(qtIOPath, path));
    QelIOManager(*app_).ENTER();
    // Unclip is paired with a Clip that succeeded; after a failed search there is no new range to
    // give up.
    if (found)
        reader->Unclip(false);
}

// Looks ahead for the next start tag and yields all text between its angle brackets, attributes
// included. End tags are passed over: from "</A> <B>" the result is "B". When the text ends before
// a start tag, the result is an empty string.
void QelXml::XMLABEL()
{
    IOPath* path = stack().PopPathFatal();
    const unsigned long start = path->GetEmpty();
    StopPoll poll(app_->OS());
    std::string name;
    for (;;) {
        short c;
        while ((c = path->GetChar()) >= 0 && c != '<')
            poll.Step();
        if (c < 0)
            break;
        name.clear();
        while ((c = path->GetChar()) >= 0 && c != '>') {
            name.push_back(static_cast<char>(c));
            poll.Step();
        }
        if (name.empty() || name[0] != '/')
            break;
        // An end tag: look on for the next start tag.
        name.clear();
        if (c < 0)
            break;
    }
    // The read position goes back to where it was, so the keyword only peeks and the next read
    // meets the same tag.
    path->SetEmpty(static_cast<long>(start), srStart, true);
    stack().StringToPathOrChar(nullptr, name);
}
