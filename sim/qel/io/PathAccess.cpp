/*
 * Turns calls on a path that may be null into member calls, with a fixed default when there is no
 * path. The helpers that copy or set bytes also require a text path, because they work on stored
 * bytes at given offsets. GetPP and SetPP carry the read and write positions as a pair, so a
 * caller can note them and put them back later. StoredBytes and NtsFromPath give access to the
 * path's own storage instead of a copy, so their results do not outlive a change to it.
 */
#include "io/PathAccess.h"

#include <algorithm>

void PathResetError(IOPath* path) {
    if (path)
        path->ResetError();
}

PathError PathGetError(IOPath* path) {
    return path ? path->GetError() : peNone;
}

void PathSetError(IOPath* path, PathError code) {
    if (path)
        path->SetError(code);
}

void PathSaveState(IOPath* path) {
    if (path)
        path->SaveState();
}

void PathRestoreState(IOPath* path) {
    if (path)
        path->RestoreState();
}

void PathClose(IOPath* path) {
    if (!path)
        return;
    // Close runs while the object is still complete, before any destructor has started.
    path->Close();
    delete path;
}

void PathReset(IOPath* path) {
    if (path)
        path->Reset();
}

short output_string(IOPath* path, const char* text) {
    return path ? path->output_string(text) : 0;
}

// A null target needs no test here, since SendTo returns at once without reading anything.
void PathToPath(IOPath* from, IOPath* to) {
    if (from)
        from->SendTo(to);
}

// Only the value 1 restores the read position; any other number, such as 2 or -1, leaves it where
// the copy ended.
long PathToPathCount(IOPath* from, IOPath* to, long start, long count, int restore) {
    return from ? from->SendTo(to, start, count, restore == 1) : 0;
}

// The caller cannot tell a null path from a text that was not found, as both give -1.
short PathReadThru(IOPath* path, const char* text) {
    return path ? path->ReadThru(text) : -1;
}

short PathFirstNonSpace(IOPath* path) {
    return path ? path->FirstNonSpace() : -1;
}

void PathSetConvertIn(IOPath* path, const char* letters) {
    if (path)
        path->SetConvertIn(letters);
}

void PathSetConvertOut(IOPath* path, const char* letters) {
    if (path)
        path->SetConvertOut(letters);
}

void PathGetConvertIn(IOPath* path, std::string& letters) {
    if (path)
        path->GetConvertIn(letters);
}

void PathGetConvertOut(IOPath* path, std::string& letters) {
    if (path)
        path->GetConvertOut(letters);
}

long PathBinWrite(IOPath* path, const char* bytes, long count) {
    return path ? path->BinWrite(bytes, count) : 0;
}

long PathBinRead(IOPath* path, char* buffer, long count) {
    return path ? path->BinRead(buffer, count) : 0;
}

void PathSetFill(IOPath* path, long offset, SeekRef ref) {
    if (path)
        path->SetFill(offset, ref);
}

void PathSetEmpty(IOPath* path, long offset, SeekRef ref, bool reset) {
    if (path)
        path->SetEmpty(offset, ref, reset);
}

// On a null path value is not written, so a caller that ignores the result must set it beforehand.
short PathScan(IOPath* path, short* value) {
    return path ? path->Scan(value) : 0;
}

short PathScan(IOPath* path, long* value) {
    return path ? path->Scan(value) : 0;
}

short PathScanLong(IOPath* path, short maxDigits, short radix, SkipType skip, long* value) {
    return path ? path->ScanLong(maxDigits, radix, skip, value) : 0;
}

short PathScanDouble(IOPath* path, short maxChars, SkipType skip, double* value) {
    return path ? path->ScanDouble(maxChars, skip, value) : 0;
}

short PathScanString(IOPath* path, std::string& text) {
    return path ? path->ScanString(text) : 0;
}

short PathScanStringEOL(IOPath* path, std::string& text) {
    return path ? path->ScanStringEOL(text) : 0;
}

bool IsTextPath(IOPath* path) {
    return path && path->IsText();
}

// The default is -1 because 0 is a byte a path can deliver.
short PathGetChar(IOPath* path) {
    return path ? path->GetChar() : -1;
}

short PathAddChar(short c, IOPath* path) {
    return path ? path->AddChar(c) : -1;
}

short PathUngetChar(short c, IOPath* path) {
    return path ? path->UngetChar(c) : -1;
}

// A null path looks like the keyboard here, so a caller that must tell them apart has to test the
// pointer itself.
PathType PathGetType(IOPath* path) {
    return path ? path->Type() : ptKeyboard;
}

bool PathGrow(IOPath* path, unsigned long count) {
    return IsTextPath(path) && path->Grow(count);
}

void PathCopyBytes(IOPath* path, unsigned long to, unsigned long from, long count) {
    // The sign is tested before the cast: a count of -1 would otherwise become the largest
    // unsigned long.
    if (IsTextPath(path) && count > 0)
        path->Copy(to, from, static_cast<unsigned long>(count));
}

void PathCopyBytes(IOPath* path, unsigned long to, const char* bytes, long count) {
    if (IsTextPath(path) && count > 0 && bytes)
        path->Copy(to, bytes, static_cast<unsigned long>(count));
}

void PathMemSet(IOPath* path, unsigned long start, char b, unsigned int count) {
    // This count is unsigned, so zero is the only value to keep out.
    if (IsTextPath(path) && count != 0)
        path->Set(start, b, count);
}

bool PathCheck(IOPath* path) {
    // IsLive must come first: when it fails, the && stops and IsValid is not called through a
    // pointer to a path that is gone.
    return IOPath::IsLive(path) && path->IsValid();
}

bool PathIsValid(IOPath* path) {
    // Unlike PathCheck, this calls through any pointer that is not null, so the path must still
    // exist.
    return path && path->IsValid();
}

unsigned long PathGetEmpty(IOPath* path) {
    return path ? path->GetEmpty() : 0;
}

unsigned long PathGetFill(IOPath* path) {
    return path ? path->GetFill() : 0;
}

unsigned long PathGetSize(IOPath* path) {
    return path ? path->GetSize() : 0;
}

void SetPP(IOPath* path, PathPos pos) {
    // Both offsets count from the start of the path, which is how GetPP reports them.
    PathSetEmpty(path, static_cast<long>(pos.empty), srStart, true);
    PathSetFill(path, static_cast<long>(pos.fill), srStart);
}

PathPos GetPP(IOPath* path) {
    return PathPos{PathGetEmpty(path), PathGetFill(path)};
}

std::string GetString(IOPath* path) {
    return path ? path->MakeString() : std::string();
}

std::string GetString(IOPath* path, unsigned long start, unsigned long count) {
    return path ? path->MakeString(start, count) : std::string();
}

std::string_view StoredBytes(IOPath* path, unsigned long start, unsigned long count) {
    if (!IsTextPath(path))
        return {};
    const unsigned long size = path->GetSize();
    // Besides giving an empty view, this keeps size - start below from wrapping around.
    if (start >= size)
        return {};
    const char* data = path->DataAt(start);
    // The count is cut to what is left: with size 10, start 7 and count 100, the view has 3 bytes.
    // Comparing with size - start also avoids the overflow that start + count could have.
    return data ? std::string_view(data, std::min(count, size - start)) : std::string_view();
}

const char* NtsFromPath(IOPath* path) {
    if (!IsTextPath(path))
        return "";
    const char* text = path->DataAsCStr();
    // The caller gets a string in every case, but it may be a constant or the path's own storage,
    // so it must not be freed.
    return text ? text : "";
}
