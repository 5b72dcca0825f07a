#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/PathFilter.h"
#include "values/PathTypes.h"

class JParseTool;
class StopPoll;
class TextPositions;
class XML_Writer;
class XML_Reader;

// An object a path owns on behalf of the keywords that attach it (the parse
// tool, the tag-text writer and reader). The one who attaches it supplies how
// it is deleted, so the path needs no knowledge of its class.
template <class T>
using PathCompanion = std::unique_ptr<T, void (*)(T*)>;

// For example: path->SetParseTool(MakePathCompanion<JParseTool>(new ParsePath));
template <class T>
PathCompanion<T> MakePathCompanion(T* object) {
    return PathCompanion<T>(object, [](T* p) { delete p; });
}

// The one byte stream of the language system. Keyboard, display, serial
// port, network, host file, buffer, char array and queue are all paths. The
// base defines every byte-level and transferring operation once, in terms of
// six per-kind primitives and the position operations.
//
// Results: byte operations give 0..255 for a byte read and -1 for none; a
// write gives -1 when refused and anything else when accepted. Scanners give
// 0 (a value was read), 1 (no value at this point) or -1 (closed path or end
// of data). Nothing here throws; the reason of a refusal is kept in the
// sticky error code.
class IOPath {
public:
    // The tag of a path made for the span of one keyword's work and never
    // handed to a program (the char array SPRINT writes to, a format read
    // from a char array): it stays out of the list IsLive reads, whose upkeep
    // takes a lock, and IsLive is false for it.
    struct Unlisted {};

    IOPath(PathType type, bool open);
    IOPath(PathType type, bool open, Unlisted);
    virtual ~IOPath();
    IOPath(const IOPath&) = delete;
    IOPath& operator=(const IOPath&) = delete;

    // --- primitives of the kinds -------------------------------------------
    // Writes one byte: -1 when refused (the kind sets error 2).
    virtual short _add_char(char b) = 0;
    // Reads one byte: 0..255, or -1 when nothing is there (error 1).
    virtual short _get_char() = 0;
    // Writes the bytes as _add_char writes each, up to the first one
    // refused; the number written. Kinds that store bytes take them at once.
    virtual size_t _add_run(const char* bytes, size_t count);
    virtual void _SetEmpty(long offset, SeekRef ref) {}
    virtual void _SetFill(long offset, SeekRef ref) {}
    virtual bool _is_empty() { return GetEmpty() == GetFill(); }
    virtual void _reset() {}
    // The unread bytes the kind stores in one piece from the read position
    // on, up to the fill, so that a search can go over them without a call
    // per byte; null (count 0) when it holds none there. The unget stack and
    // the read-side chain are not applied: a caller asks only while both
    // are empty. _passStored moves the read position on within that run.
    virtual const char* _storedRun(unsigned long& count)
    {
        count = 0;
        return nullptr;
    }
    virtual void _passStored(unsigned long count) {}

    // --- state and positions -----------------------------------------------
    virtual void Close();
    // Closes the path: false when what was written to it did not all reach
    // its device (a write was refused, or a file's last buffered bytes could
    // not be written out). Writers that must know whether they succeeded
    // close with this.
    virtual bool Finish();
    // Writes out what the path still holds back for its device (a file's
    // buffered bytes), so that a failure shows in the error now (2, write
    // refused) rather than being lost at the close.
    virtual void WriteOut() {}
    virtual void Reset();
    virtual unsigned long GetEmpty() { return 0; }
    // Moves the read position; with reset the read chain and the unget
    // stack are cleared first.
    virtual void SetEmpty(long offset, SeekRef ref, bool reset);
    virtual unsigned long GetFill() { return 0; }
    // Moves the write position; the write chain is always reset.
    virtual void SetFill(long offset, SeekRef ref);
    virtual unsigned long GetSize() { return 0; }
    // Nothing waits to be read: bytes still inside the read chain do not count.
    virtual bool IsEmpty();
    virtual long BytesReady() { return 0; }
    virtual void SaveState();
    virtual void RestoreState();

    // --- formatted and text output (PathAccess.cpp) --------------------------
    virtual short output(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Writes the bytes of the text until its end or the first refusal; the
    // number of bytes accepted.
    virtual short output_string(const char* text);

    // --- direct access: only the contiguous stores implement these -----------
    virtual char* DataAt(unsigned long index) { return nullptr; }
    virtual void SetDataAt(unsigned long index, char b) {}
    virtual std::string MakeString(unsigned long start, unsigned long count) { return {}; }
    // The unread data.
    virtual std::string MakeString();
    virtual const char* DataAsCStr(unsigned long index) { return nullptr; }
    virtual const char* DataAsCStr();
    virtual bool Grow(unsigned long count) { return false; }
    virtual bool Copy(unsigned long to, unsigned long from, unsigned long count) { return false; }
    virtual bool Copy(unsigned long to, const char* bytes, unsigned long count) { return false; }
    virtual void Set(unsigned long start, char b, unsigned long count) {}

    // --- transfers ---------------------------------------------------------
    // Copies everything readable into destination; -1 at the end of the data.
    // A byte the destination refuses is pushed back and ends the copy. A
    // path copied into itself copies the bytes waiting when it starts.
    // What GetChar would give goes to what AddChar would take, in blocks
    // wherever the chains allow (PathCopy.cpp).
    virtual short SendTo(IOPath* destination);
    // Copies at most count bytes from start; the number of bytes accepted.
    virtual long SendTo(IOPath* destination, long start, long count, bool restore);

    // --- scanners and searches (IOPathScan.cpp) -------------------------------
    // Reads on past the first occurrence of the text, in any letter case: 1
    // when found, -1 when the data ended first (all of it was read). The poll
    // is stepped once for every byte passed, so that a long search ends at a
    // power off.
    short ReadThru(const char* text, StopPoll* poll = nullptr);
    virtual short FirstNonSpace();

    // --- conversion chains -------------------------------------------------
    virtual void SetConvertIn(const char* letters) { convertIn.Define(letters); }
    virtual void SetConvertOut(const char* letters) { convertOut.Define(letters); }
    virtual void GetConvertIn(std::string& letters) { letters = convertIn.GetDef(); }
    virtual void GetConvertOut(std::string& letters) { letters = convertOut.GetDef(); }
    // Whether the read-side chain, having just delivered c, goes on as after
    // a reset of the read position (PathFilter::FreshAfter).
    bool ReadsAfreshAfter(uint8_t c) const { return convertOut.FreshAfter(c); }

    // --- binary transfers: no chains, no unget stack -------------------------
    virtual long BinWrite(const char* bytes, long count);
    virtual long BinRead(char* buffer, long count);

    // --- scanners (IOPathScan.cpp) --------------------------------------------
    virtual short Scan(short* value);
    virtual short Scan(long* value);
    virtual short ScanLong(short maxDigits, short radix, SkipType skip, long* value);
    virtual short ScanDouble(short maxChars, SkipType skip, double* value);
    virtual short ScanString(std::string& text);
    virtual short ScanStringEOL(std::string& text);

    // --- bytes ---------------------------------------------------------------
    // True for kinds with one contiguous store (buffer, char array).
    virtual bool IsText() { return false; }
    virtual short GetChar();
    // Reads on as GetChar does and appends what it delivers to text: up to
    // `most` bytes of a stored run at a time when the unget stack is empty
    // (one call into the kind for them), else one character. Gives the
    // number of characters appended, 0 at the end of the data. Positions,
    // when given, note the read position after each character.
    size_t ReadInto(std::string& text, unsigned long most, TextPositions* positions = nullptr);
    virtual short AddChar(short c);
    // Writes the bytes as AddChar writes each, up to the first one refused;
    // the number accepted. Through no write chain, or through one that takes
    // runs, the kind gets them at once.
    size_t AddText(const char* text, size_t count);
    virtual short UngetChar(short c);
    virtual bool IsValid() { return open; }
    virtual void SetPP(PathPos pos);
    virtual PathPos GetPP();

    // --- non-virtual -----------------------------------------------------------
    PathType Type() const { return type; }
    PathError GetError() const { return error; }
    void SetError(PathError code) { error = code; }
    void ResetError() { error = peNone; }
    // True when the address is that of a path not yet destroyed; never reads
    // the path's memory, so a handle a program kept after CLOSE is safe to ask.
    static bool IsLive(const IOPath* path);

    // Searches (IOPathScan.cpp).
    bool Find(const std::string& text, int mode, unsigned long& where);
    bool ReadThru(char target, bool exactCase, bool skipQuoted, bool keepPosition,
                  std::string* collected);

    // Companion objects, made on first use by their keywords and deleted with
    // the path (the parse tool first, then the writer, then the reader).
    JParseTool* ParseTool() const { return parseTool.get(); }
    void SetParseTool(PathCompanion<JParseTool> tool) { parseTool = std::move(tool); }
    XML_Writer* XmlWriter() const { return xmlWriter.get(); }
    void SetXmlWriter(PathCompanion<XML_Writer> writer) { xmlWriter = std::move(writer); }
    XML_Reader* XmlReader() const { return xmlReader.get(); }
    void SetXmlReader(PathCompanion<XML_Reader> reader) { xmlReader = std::move(reader); }

protected:
    PathType type;
    bool open;
    PathFilter convertOut;   // the read side: bytes GetChar delivers
    PathFilter convertIn;    // the write side: bytes AddChar receives
    std::vector<uint8_t> ungetStack;
    std::vector<uint8_t> savedUnget;
    unsigned long savedEmpty = 0;
    PathError error = peNone;

private:
    // Copies into the destination what GetChar gives, at most `most`
    // characters (negative: to the end of the data); the characters
    // accepted. A character the destination refuses is pushed back and
    // given in refused, which stays as it is otherwise. CopyRuns takes a
    // stored run at a time where the read chain lets it, CopyBytes a
    // character at a time.
    long CopyRuns(IOPath* destination, long most, short& refused);
    long CopyBytes(IOPath* destination, long most, short& refused);
    // ReadInto's run through a chain that takes a run at once; false when
    // the chain does not.
    bool PushRunThroughChain(const char* run, unsigned long count, uint64_t from, std::string& text,
                             TextPositions* positions);
    bool listed_ = true;
    short _consumeThruDQ(SkipType skip);
    void _buildTime(double* value);
    short _scanCharLiteral(long* value);
    // Skips white space other than a newline; a newline is left unread and
    // reported as 10.
    short _skipBlanksToNewline();

    PathCompanion<JParseTool> parseTool{nullptr, nullptr};
    PathCompanion<XML_Writer> xmlWriter{nullptr, nullptr};
    PathCompanion<XML_Reader> xmlReader{nullptr, nullptr};
};
