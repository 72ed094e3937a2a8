/*
 * Asks the kernel for the executable's path, then Qt.
 */
#include "platform/ProgramFile.h"

#include <QCoreApplication>

#include <system_error>

namespace lexenta {

std::filesystem::path ProgramFilePath()
{
    // Makes a failed read fall through instead of throwing.
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return path;
    return QCoreApplication::applicationFilePath().toStdString();
}

}  // namespace lexenta
