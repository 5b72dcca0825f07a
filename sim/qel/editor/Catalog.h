#pragma once

class IOPath;
struct dirinfo;

// The catalog: one text line per entry of a folder listing, its fields
// chosen by the letters of a format string (case ignored), each field
// starting with one blank: D date " %02d%02d%02d" (year modulo 100, month,
// day), N the name in double quotes, R the attribute " %3d", S the size
// " %6ld" (" <DIR> " for a folder), T the time " %02d:%02d:%02d". Other
// characters write nothing; a non-empty format ends the line with LF.
//
// Lists the entries of the kinds (QelFileType bits) that match the pattern
// (wildcards, folder part optional; empty: the current folder) and writes
// one catalog line per entry to the path; the listing's count.
short stdcat(int type, const char* pattern, const char* format, IOPath* path);
// The per-entry writer; always 1.
short _stdcat(IOPath* path, const char* format, const dirinfo* entry);
// The year modulo 100 (2024 gives 24).
int TwoDigitYear(int year);
