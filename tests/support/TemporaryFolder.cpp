/*
 * Gives a test a randomly named scratch folder and reads and writes whole files as raw bytes. The
 * constructor sets the path once creation succeeds, Write puts files below it through WriteBytes,
 * and the destructor removes the tree.
 */
#include "TemporaryFolder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace lexenta::test {

// A fresh name until one is free: creating the folder is the test that nobody else has it.
TemporaryFolder::TemporaryFolder()
{
    static std::mt19937_64 names{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate = std::filesystem::temp_directory_path() / ("lexenta-test-" + std::to_string(names()));
        if (std::filesystem::create_directory(candidate)) {
            std::filesystem::permissions(candidate, std::filesystem::perms::owner_all);
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    // Removing entries needs write access to their folder, so the owner's rights come back first;
    // the error codes keep a failure from throwing out of the destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TemporaryFolder::Write(std::string_view name, std::span<const std::byte> bytes) const
{
    const std::filesystem::path file = path_ / name;
    WriteBytes(file, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    return file;
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the check brings out a write error that the stream's destructor would
    // otherwise swallow.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

}  // namespace lexenta::test
