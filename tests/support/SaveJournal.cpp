/*
 * Collects the file calls of one save and judges their order. Recorders call Record between Start
 * and Stop, and the entries then go to RenamedBeforeItsContentWasOnTheDisk, which returns an empty
 * string for a good order and a description for a bad one.
 */
#include "SaveJournal.h"

#include <algorithm>

namespace lexenta::test {

void SaveJournal::Start()
{
    // Each start drops the earlier entries, so one journal can serve several saves; Stop keeps
    // them for reading.
    entries_.clear();
    recording_ = true;
}

void SaveJournal::Stop()
{
    recording_ = false;
}

void SaveJournal::Record(FileCall call, std::uint64_t file)
{
    // Calls made outside a recording, such as a test preparing its files, are ignored.
    if (recording_)
        entries_.push_back({call, file});
}

std::string RenamedBeforeItsContentWasOnTheDisk(const std::vector<JournalEntry>& entries)
{
    const auto isRename = [](const JournalEntry& entry) { return entry.call == FileCall::Rename; };
    const auto renames = std::count_if(entries.begin(), entries.end(), isRename);
    // With exactly one rename the search below cannot come back with end().
    if (renames != 1)
        return "the save made " + std::to_string(renames) + " renames, not one";
    const auto rename = std::find_if(entries.begin(), entries.end(), isRename);
    bool written = false;
    bool flushedSinceLastWrite = false;
    for (auto entry = entries.begin(); entry != rename; ++entry) {
        // Files are matched by identity, not by name, so writes to other files do not count.
        if (entry->file != rename->file)
            continue;
        if (entry->call == FileCall::Write) {
            written = true;
            // A later write undoes an earlier flush: Write, Flush, Write, Rename is reported,
            // Write, Write, Flush, Rename is not.
            flushedSinceLastWrite = false;
        } else if (entry->call == FileCall::Flush) {
            flushedSinceLastWrite = true;
        }
    }
    if (!written)
        return "the renamed file was never written through the file layer's calls";
    if (!flushedSinceLastWrite)
        return "the renamed file took its name before its last write was flushed to the disk";
    return {};
}

}  // namespace lexenta::test
