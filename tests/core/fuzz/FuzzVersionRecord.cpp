// Any bytes at all, taken as a program file: the reader either finds an intact record or gives up.

#include "core/system/posix/VersionRecordElf.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    lexenta::ParseFileVersion(std::as_bytes(std::span(data, size)));
    return 0;
}
