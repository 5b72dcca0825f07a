#pragma once

// What every fuzz target runs in: a Qt core application in the "C" numeric
// locale, one OS object (OS()) whose error reports go nowhere, and the
// thread object (TheQELThread) with the device file system in a fresh
// temporary folder, removed when the process exits. The folder holds a few
// small files that inputs may name (see kBaselineFiles in FuzzSupport.cpp).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class DispManager;
class OSServices;
class QelApp;
class QelOS;

namespace vell::fuzz {

// Called from LLVMFuzzerInitialize; later calls do nothing.
void Start(int* argc, char*** argv);

QelOS& OS();
// The same object as the services every program carries.
OSServices* Services();
// The host folder that is the device file system.
const std::string& Folder();
// Removes a device file an input may have made ("/recv" -> <folder>/recv).
void RemoveDeviceFile(const char* deviceName);

// The one program the format and tag-text targets run their keywords in,
// made on first use and the OS's active program from then on (making a program costs more
// than most inputs: its local stack alone is a megabyte). Its operand stack
// is empty at the start of each input.
QelApp& Program();

// The display service with every graphics port back at its start state.
DispManager& PortsAtStart();

// Writes a device file ("/User/x" -> <folder>/User/x) holding the bytes.
void WriteDeviceFile(const char* deviceName, const std::string& bytes);

// The input up to its first line end (not included) and what follows it; a
// text without a line end is all head.
struct Split {
    std::string head;
    std::string rest;
};
Split SplitFirstLine(const uint8_t* data, std::size_t size);

// Removes every file and folder an input added to the device file system
// since the first call, which records what was there.
void RemoveAddedFiles();

// The entries of a host folder, as paths relative to it ("User/x"); with
// below, those of its folders too, each folder before its own entries.
// Links are not followed.
struct FolderEntry {
    std::string path;
    bool isFolder;
};
std::vector<FolderEntry> Entries(const std::string& folder, bool below);

// For a device file's conversion chain: the text before the first '|' of a
// picks line (at most 16 letters, lengthening what passes at most eight
// times), removed with the '|'; none without one.
std::string TakeChain(std::string& picks);

}  // namespace vell::fuzz
