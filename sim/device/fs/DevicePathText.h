#pragma once

#include <QString>

#include <string>

class QFileInfo;

// Text helpers for device paths. The four slash helpers edit the text in
// place and also return the edited copy.

// Drops one trailing '/'; an empty text stays empty.
std::string removeTrailingSlash(std::string& path);
// Appends '/' unless the text already ends in one; an empty text becomes "/".
std::string addTrailingSlash(std::string& path);
// Drops one leading '/' or backslash.
std::string removeLeadingSlash(std::string& path);
// Puts '/' in front of a non-empty text, whatever it starts with; an empty
// text becomes "/".
std::string addLeadingSlash(std::string& path);

// A device path is absolute when it starts with '/' or a backslash.
bool isAbsoluteDevicePath(const std::string& path);

// Names that listings never show (".svn", ".DS_Store", work files).
bool onNoFlyList(const QString& name);

// The character that marks the host name of a work file beside a device
// file (HostFolder::openWork). No device name holds it, since each byte of a
// device name is a character below 256, so no device path names a work file.
constexpr char16_t kWorkFileMark = u'\u2191';

// The one place where the device compares names without regard to case:
// both sides are folded to upper case. Host lookups themselves always use
// the exact case.
QString upperCaseName(const QString& name);
// Orders two host entries by their names compared in upper case.
bool caseInsensitiveLessThan(const QFileInfo& a, const QFileInfo& b);
// Wildcard match of a name: '*' any run of characters, '?' exactly one,
// everything else itself; letters match without regard to case.
bool wildcardMatch(const QString& pattern, const QString& name);

// Device names are bytes; the host sees each byte as the character of that
// value (ISO 8859-1), which round-trips through the host's file names.
QString hostNameOf(const std::string& deviceText);
std::string deviceNameOf(const QString& hostText);
