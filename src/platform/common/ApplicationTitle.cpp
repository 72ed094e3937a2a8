/*
 * Derives the title from the program's file name, once per process.
 */
#include "platform/ProgramFile.h"

#include <QFile>

namespace lexenta {

QString ApplicationTitleFor(const std::filesystem::path& programFile)
{
    QString name = QFile::decodeName(QByteArray::fromStdString(programFile.filename().string()));
    // Cuts at the first dot: "LEXENTA.bin.old" leaves "LEXENTA", which becomes "Lexenta" below.
    if (const auto dot = name.indexOf(u'.'); dot >= 0)
        name.truncate(dot);
    return name.left(1) + name.mid(1).toLower();
}

const QString& ApplicationTitle()
{
    static const QString title = ApplicationTitleFor(ProgramFilePath());
    return title;
}

}  // namespace lexenta
