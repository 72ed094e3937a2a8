/*
 * Joins the four numbers with dots and without padding, so a build of 12 stays "12".
 */
#include "core/system/VersionRecord.h"

namespace lexenta {

std::string VersionText(const FileVersion& version)
{
    return "v " + std::to_string(version.major) + '.' + std::to_string(version.minor) + '.' +
           std::to_string(version.release) + '.' + std::to_string(version.build);
}

}  // namespace lexenta
