/*
 * Holds a settings file in memory as one run of code units and edits it in place, so comments,
 * order and spacing elsewhere in the text survive a write. The constructor loads and decodes the
 * file. Reading and writing a value both find the line through Locate, which parses the text
 * afresh on each call, so no offset has to outlive an edit. Writes change only the memory;
 * UpdateFile encodes the whole text and replaces the file, or throws IniWriteError.
 */
#include "dictionary/IniFile.h"

#include "dictionary/AtomicFile.h"
#include "dictionary/FileBytes.h"
#include "dictionary/IniEncoding.h"
#include "dictionary/IniInteger.h"
#include "dictionary/IniLine.h"

#include <optional>
#include <utility>

namespace lexenta {
namespace {

// Windows hands values over in a buffer of 2048 characters, one of them the terminator.
constexpr std::size_t kMaxValueLength = 2047;

// Where a key stands in its section, or where it would go.
struct KeyLocation {
    std::optional<IniLine> header;   // the first section of the name
    std::optional<IniLine> key;      // the first line of the key in that section
    std::optional<IniLine> lastKey;  // the section's last key line, when the key is not there
};

KeyLocation Locate(std::u16string_view text, std::u16string_view section, std::u16string_view key)
{
    KeyLocation location;
    for (std::size_t pos = 0; pos < text.size();) {
        const IniLine line = ParseIniLine(text, pos);
        pos = line.next;
        const auto name = text.substr(line.nameBegin, line.nameEnd - line.nameBegin);
        if (line.kind == IniLineKind::Section) {
            // A further header ends the search even if it repeats the name, so keys under a second
            // section of that name are neither read nor changed.
            if (location.header)
                break;
            if (IniNamesMatch(name, section))
                location.header = line;
        } else if (line.kind == IniLineKind::Key && location.header) {
            if (IniNamesMatch(name, key)) {
                location.key = line;
                break;
            }
            // Comments and blank lines do not count here, so a new key goes straight below the
            // last key and not below what trails it.
            location.lastKey = line;
        }
    }
    return location;
}

std::u16string_view WithoutQuotes(std::u16string_view value)
{
    // The size test keeps a lone quote from being taken as both ends of a pair. Only one matching
    // pair goes: "a' stays as it is.
    const bool quoted = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
                        value.back() == value.front();
    return quoted ? value.substr(1, value.size() - 2) : value;
}

std::string Utf8Of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

}  // namespace

IniWriteError::IniWriteError(const std::filesystem::path& path)
    : std::runtime_error("Unable to write to " + Utf8Of(path))
{
}

struct IniFile::Impl {
    std::filesystem::path path;
    IniText text;
    // A file that exists but cannot be read must not be replaced by what little was written.
    bool unreadable = false;

    // Names and values must be in the file's own units before they are compared with its text or
    // put into it.
    std::u16string Units(std::string_view utf8) const { return ToIniUnits(utf8, text.encoding); }

    // Adds `content` as a line of its own after `line`, giving `line` an ending if it had none.
    void InsertLineAfter(const IniLine& line, std::u16string content)
    {
        // For a last line without an ending, "a=1" plus "b=2" becomes "a=1\nb=2\n".
        const std::u16string ending(LineEndingOf(text.units));
        if (line.HasLineEnding())
            text.units.insert(line.next, content + ending);
        else
            text.units.insert(line.end, ending + content + ending);
    }

    void AppendSection(std::u16string section, std::u16string keyLine)
    {
        const std::u16string ending(LineEndingOf(text.units));
        // Without this the new header would be joined to an unfinished last line and not be seen
        // as a header.
        const bool endsWithLine = text.units.empty() || text.units.back() == u'\n' || text.units.back() == u'\r';
        if (!endsWithLine)
            text.units += ending;
        text.units += u"[" + section + u"]" + ending + keyLine + ending;
    }
};

IniFile::IniFile(std::filesystem::path path) : impl_(new Impl)
{
    impl_->path = std::move(path);
    FileBytes file = ReadFileBytes(impl_->path);
    // Unless the file was read, the text stays empty, so lookups give their defaults.
    impl_->unreadable = file.status == FileReadStatus::Unreadable;
    if (file.status == FileReadStatus::Read)
        impl_->text = DecodeIniBytes(file.bytes);
}

IniFile::~IniFile()
{
    delete impl_;
}

const std::filesystem::path& IniFile::Path() const
{
    return impl_->path;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    const std::u16string_view text = impl_->text.units;
    const KeyLocation location = Locate(text, impl_->Units(section), impl_->Units(key));
    if (!location.key)
        return std::string(defaultValue);
    const IniLine& line = *location.key;
    // Blanks go before the quotes, so blanks inside quotes are kept: k= " a " gives a with a blank
    // on each side.
    const auto value = WithoutQuotes(TrimIniBlanks(text.substr(line.valueBegin, line.end - line.valueBegin)));
    return FromIniUnits(value.substr(0, kMaxValueLength), impl_->text.encoding);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const
{
    // ReadString has already removed blanks and quotes, so Left="12" reads as 12 too.
    return IniTextToInteger(ReadString(section, key, ""), defaultValue);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    const std::u16string sectionUnits = impl_->Units(section);
    const std::u16string keyUnits = impl_->Units(key);
    const std::u16string valueUnits = impl_->Units(value);
    const KeyLocation location = Locate(impl_->text.units, sectionUnits, keyUnits);
    if (location.key) {
        const IniLine& line = *location.key;
        // Everything after the '=' is replaced, old blanks and quotes included, while the key's
        // spelling stays: writing 7 over "Left = 5" gives "Left =7".
        impl_->text.units.replace(line.valueBegin, line.end - line.valueBegin, valueUnits);
    } else if (location.header) {
        // A section without keys gets its first one directly under the header.
        impl_->InsertLineAfter(location.lastKey ? *location.lastKey : *location.header,
                               keyUnits + u"=" + valueUnits);
    } else {
        impl_->AppendSection(sectionUnits, keyUnits + u"=" + valueUnits);
    }
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void IniFile::UpdateFile()
{
    // The flag is tested first, so no replacement is even tried for a file that could not be read.
    if (impl_->unreadable || !ReplaceFileAtomically(impl_->path, EncodeIniBytes(impl_->text)))
        throw IniWriteError(impl_->path);
}

}  // namespace lexenta
