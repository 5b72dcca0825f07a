#pragma once

class IOPath;
class QelApp;
class Stack;
class XML_Reader;
class XML_Writer;

// The tag-text keywords of one program (XMSTART to XMLABEL). A path keeps
// one writer and one reader, made on first use and deleted with the path, so
// open elements and clipped ranges persist from one keyword to the next.
class QelXml {
public:
    explicit QelXml(QelApp& owner);

    void XMSTART();
    void XMEND();
    void XMWRITE();
    void XMCLIP();
    void XMUNCLIP();
    void XMSKIP();
    void XMREAD();
    void XMLABEL();

    // Pop the path (fatal 14 or 32) and give its reader or writer, made on
    // first use. Reading a write-only file or writing a read-only one is a
    // fatal error.
    XML_Reader* _PopPathFatalMakeXMLReader(IOPath** popped);
    XML_Writer* _PopPathFatalMakeXMLWriter(IOPath** popped);

private:
    Stack& stack();

    QelApp* app_;
};
