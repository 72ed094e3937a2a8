// Settings files come from disk, written by any version of the program or by hand: whatever their
// bytes, reading and rewriting them must neither crash nor hang, and what was written reads back.
#include "core/IniFile.h"
#include "core/WindowSettings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const std::filesystem::path& ScratchFile()
{
    static const std::filesystem::path path = [] {
        const char* shm = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        return std::filesystem::path(shm) / ("lexenta-fuzz-" + std::to_string(getpid()) + ".ini");
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& path = ScratchFile();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const lexenta::WindowSettings read = lexenta::ReadWindowSettings(path);
    const lexenta::WindowSettings written{read.left ^ 0x55, read.top - 1, read.lastDic + 1};
    lexenta::WriteWindowSettings(path, written);

    const lexenta::WindowSettings back = lexenta::ReadWindowSettings(path);
    if (back.left != written.left || back.top != written.top || back.lastDic != written.lastDic)
        std::abort();
    return 0;
}
