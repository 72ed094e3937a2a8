#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lexenta::test {

// What a save did to its files, in order, as the system calls beneath the file layer saw them. A
// test puts recorders in place of those calls at link time, so the file layer runs unchanged.
enum class FileCall { Write, Flush, Rename };

struct JournalEntry {
    FileCall call;
    // The file the call acted on, as its volume knows it (an inode or a file index): a rename
    // names the file that takes the new name.
    std::uint64_t file;
};

class SaveJournal {
public:
    void Start();
    void Stop();
    void Record(FileCall call, std::uint64_t file);
    const std::vector<JournalEntry>& Entries() const { return entries_; }

private:
    bool recording_ = false;
    std::vector<JournalEntry> entries_;
};

// Empty when the journal shows one rename, of a file whose every write had been flushed to the disk
// before it took its new name; otherwise what the journal shows instead.
std::string RenamedBeforeItsContentWasOnTheDisk(const std::vector<JournalEntry>& entries);

}  // namespace lexenta::test
