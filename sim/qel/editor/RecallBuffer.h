#pragma once

#include <deque>
#include <string>

// A bounded history of text lines kept in a device file, one line per entry,
// oldest first. The OS object keeps the prompts' history in one ("/dev/recall":
// every prompt adds the line typed and recalls earlier lines with Up and Down)
// and the exchange manager its message log in another ("/dev/xchangelog").
//
// It appends, drops the oldest entry at capacity, refuses an empty line and an
// immediate repeat, rewrites its file after every change and keeps one recall
// position for stepping through the entries. Language thread only.
class RecallBuffer {
public:
    explicit RecallBuffer(unsigned int capacity);
    // Does not write the file: the file always holds the state after the last
    // Update.
    ~RecallBuffer() = default;
    RecallBuffer(const RecallBuffer&) = delete;
    RecallBuffer& operator=(const RecallBuffer&) = delete;

    // Binds the buffer to its device file and loads the entries from it. A
    // missing or unreadable file leaves the entries as they were.
    void Initialize(const std::string& name);

    // Adds a line as the newest entry (dropping the oldest at capacity) and
    // rewrites the file. An empty line and a repeat of the newest entry are
    // not stored. The recall position does not change.
    void Update(const std::string& line);

    // Stepping through the entries: each gives true and stores the entry in
    // out, or gives false and leaves out as it was. GetFirst takes the newest
    // entry, Prev the next older one, Next the next newer one.
    bool GetFirst(std::string& out);
    bool Prev(std::string& out);
    bool Next(std::string& out);

    const std::deque<std::string>& Entries() const { return entries; }
    const std::string& BackingFile() const { return backingFile; }
    unsigned int Capacity() const { return capacity; }

private:
    void _Read();
    void _Save();

    std::string backingFile;
    std::deque<std::string> entries;
    int position = 0;
    unsigned int capacity;
};
