#include "core/IniFile.h"

#include "core/IniEncoding.h"
#include "core/IniInteger.h"
#include "core/IniLine.h"
#include "core/system/AtomicFile.h"
#include "core/system/FileBytes.h"

#include <optional>
#include <utility>

namespace lexenta {
namespace {

// Windows hands values over in a buffer of 2048 characters, one of them the terminator.
constexpr std::size_t kValueBuffer = 2048;
constexpr std::size_t kMaxValueLength = kValueBuffer - 1;

// Where a key stands in its section, or where it would go; offsets into the file's code units.
struct KeyLocation {
    std::optional<IniLine> header;          // the first section of the name
    std::optional<IniLine> key;             // the first line of the key in that section
    std::optional<IniLine> lastAssignment;  // the section's last "name=value" line, when the key is not there
};

// One pair of quotes comes off, the way Windows copies a quoted value into its buffer: the text
// behind the opening quote, cut to fit, loses its last character whenever all of it fitted.
std::u16string_view WithoutQuotes(std::u16string_view value)
{
    const bool quoted =
        value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front();
    if (!quoted)
        return value.substr(0, kMaxValueLength);
    std::u16string_view copied = value.substr(1, kMaxValueLength);
    if (value.size() - 1 <= kValueBuffer)
        copied.remove_suffix(1);
    return copied;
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
    std::u16string_view newLines;
    // A file that exists but cannot be read must not be replaced by what little was written.
    bool unreadable = false;

    std::u16string Units(std::string_view utf8) const { return ToIniUnits(utf8, text.encoding); }

    // The characters a Windows reader sees from `begin` to `end` of the file's code units.
    std::u16string ReaderText(std::size_t begin, std::size_t end) const
    {
        const std::u16string_view units = std::u16string_view(text.units).substr(begin, end - begin);
        return FromIniUnits(units, text.encoding, end == text.units.size());
    }

    KeyLocation Locate(std::string_view section, std::string_view key) const
    {
        const std::u16string wantedSection(IniName(FromIniUnits(Units(section), text.encoding)));
        const std::u16string wantedKey(IniName(FromIniUnits(Units(key), text.encoding)));
        const std::u16string_view units =
            std::u16string_view(text.units).substr(0, IniReaderEnd(text.units, text.encoding));
        KeyLocation location;
        for (std::size_t pos = 0; pos < units.size();) {
            IniLine line = ParseIniLine(units, pos);
            pos = line.next;
            // A reader's last line takes in what it swallowed with a broken sequence at the end,
            // up to the line ending the file may still end with.
            if (line.end == units.size() && units.size() < text.units.size()) {
                line.next = text.units.size();
                line.end = text.units.find_last_not_of(u"\r\n") + 1;
            }
            if (line.kind == IniLineKind::Section) {
                if (location.header)
                    break;
                if (IniNamesMatch(ReaderText(line.nameBegin, line.nameEnd), wantedSection))
                    location.header = line;
            } else if (line.kind == IniLineKind::Key && location.header) {
                if (IniNamesMatch(ReaderText(line.nameBegin, line.nameEnd), wantedKey)) {
                    location.key = line;
                    break;
                }
                if (line.hasEquals && units[line.first] != u';')
                    location.lastAssignment = line;
            }
        }
        return location;
    }

    // Adds `content` as a line of its own after `line`, giving `line` an ending if it had none.
    void InsertLineAfter(const IniLine& line, std::u16string content)
    {
        const std::u16string ending(LineEndingOf(text.units, newLines));
        if (line.HasLineEnding())
            text.units.insert(line.next, content + ending);
        else
            text.units.insert(line.end, ending + content + ending);
    }

    void AppendSection(std::u16string section, std::u16string keyLine)
    {
        const std::u16string ending(LineEndingOf(text.units, newLines));
        const std::size_t readerEnd = IniReaderEnd(text.units, text.encoding);
        const bool endsWithLine = readerEnd == 0 || (readerEnd == text.units.size() &&
                                                     (text.units.back() == u'\n' || text.units.back() == u'\r'));
        if (!endsWithLine)
            text.units += ending;
        text.units += u"[" + section + u"]" + ending + keyLine + ending;
    }
};

IniFile::IniFile(std::filesystem::path path, std::u16string_view newLines) : impl_(new Impl)
{
    impl_->path = std::move(path);
    impl_->newLines = newLines;
    FileBytes file = ReadFileBytes(impl_->path);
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
    const KeyLocation location = impl_->Locate(section, key);
    if (!location.key || !location.key->hasEquals)
        return std::string(defaultValue);
    const IniLine& line = *location.key;
    // With its line ending, a blank that goes, so that a broken sequence at the file's end swallows
    // what it swallows for a Windows reader.
    const std::u16string value = impl_->ReaderText(line.valueBegin, line.next);
    // The value's text, as Windows keeps it: a string that ends at its first NUL.
    const std::u16string_view trimmed = IniName(value);
    return Utf16ToUtf8(WithoutQuotes(trimmed));
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const
{
    return IniTextToInteger(ReadString(section, key, ""), defaultValue);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    const std::u16string valueUnits = impl_->Units(value);
    const KeyLocation location = impl_->Locate(section, key);
    std::u16string& units = impl_->text.units;
    if (location.key && location.key->hasEquals) {
        const IniLine& line = *location.key;
        units.replace(line.valueBegin, line.end - line.valueBegin, valueUnits);
    } else if (location.key) {
        // A line of the key's name without '=' is what a Windows reader finds first: it gets the value.
        units.replace(location.key->valueBegin, location.key->end - location.key->valueBegin, u"=" + valueUnits);
    } else if (location.header) {
        impl_->InsertLineAfter(location.lastAssignment ? *location.lastAssignment : *location.header,
                               impl_->Units(key) + u"=" + valueUnits);
    } else {
        impl_->AppendSection(impl_->Units(section), impl_->Units(key) + u"=" + valueUnits);
    }
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void IniFile::UpdateFile()
{
    if (impl_->unreadable || !ReplaceFileAtomically(impl_->path, EncodeIniBytes(impl_->text)))
        throw IniWriteError(impl_->path);
}

}  // namespace lexenta
