#pragma once

#include <filesystem>
#include <string>

namespace lexenta {

enum class FileReadStatus { Read, Missing, Unreadable };

struct FileBytes {
    FileReadStatus status = FileReadStatus::Missing;
    std::string bytes;
};

// The whole content of a file, following symbolic links.
FileBytes ReadFileBytes(const std::filesystem::path& path);

}  // namespace lexenta
