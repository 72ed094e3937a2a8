#include "linux/platform/ProgramFile.h"

#include <QCoreApplication>

#include <system_error>

namespace lexenta {
namespace {

std::filesystem::path ReadProgramFile()
{
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

// Read as the process starts, before main: once a package upgrade has replaced or removed the file,
// the system names the running one "<path> (deleted)", and the title, the settings' place and the
// version shown would follow that name.
const std::filesystem::path kProgramFileAtStart = ReadProgramFile();

}  // namespace

std::filesystem::path ProgramFilePath()
{
    if (!kProgramFileAtStart.empty())
        return kProgramFileAtStart;
    return QCoreApplication::applicationFilePath().toStdString();
}

}  // namespace lexenta
