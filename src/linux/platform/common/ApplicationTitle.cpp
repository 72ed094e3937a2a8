/*
 * Builds the program's display title from its file name, converting between Qt and standard UTF-16
 * strings, and keeps it for the life of the process.
 */
#include "linux/platform/ProgramFile.h"

#include "core/ApplicationTitle.h"

#include <QFile>

namespace lexenta {

QString ApplicationTitleFor(const std::filesystem::path& programFile)
{
    const QString name = QFile::decodeName(QByteArray::fromStdString(programFile.filename().string()));
    const auto lowerCase = [](std::u16string_view text) {
        return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdU16String();
    };
    return QString::fromStdU16String(ApplicationTitleFromFileName(name.toStdU16String(), lowerCase));
}

const QString& ApplicationTitle()
{
    // Worked out on the first call only; later calls return a reference to the same string.
    static const QString title = ApplicationTitleFor(ProgramFilePath());
    return title;
}

}  // namespace lexenta
