#include "tools/host/Files.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <utility>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace host
{
namespace
{
// What a read asks of the file at a time, so that a file of unknown size grows the buffer in
// steps and not all at once.
constexpr size_t kReadChunk = size_t(1) << 20;

// "1 GiB", "4 KiB", or "1000 bytes".
std::string SizeText(uint64_t bytes)
{
    const struct
    {
        uint64_t size;
        const char* unit;
    } units[] = {{uint64_t(1) << 30, " GiB"}, {uint64_t(1) << 20, " MiB"}, {uint64_t(1) << 10, " KiB"}};
    for (const auto& unit : units)
    {
        if (bytes >= unit.size && bytes % unit.size == 0) return std::to_string(bytes / unit.size) + unit.unit;
    }
    return std::to_string(bytes) + " bytes";
}

bool TooLarge(const std::string& path, uint64_t limit, std::string& error)
{
    error = path + " is larger than " + SizeText(limit) + ", the most the host reads";
    return false;
}

// Reads up to limit + 1 bytes onto the end of read. The buffer grows by doubling, but never past
// what the bytes need or past limit + 1, so that a file whose size was reserved never moves.
bool ReadAtMost(std::ifstream& file, uint64_t limit, std::vector<uint8_t>& read)
{
    const uint64_t most = limit + 1;
    std::vector<char> chunk(kReadChunk);
    while (read.size() < most)
    {
        const size_t room = static_cast<size_t>(std::min<uint64_t>(chunk.size(), most - read.size()));
        file.read(chunk.data(), static_cast<std::streamsize>(room));
        const size_t got = static_cast<size_t>(file.gcount());
        if (read.capacity() < read.size() + got)
            read.reserve(static_cast<size_t>(
                std::min<uint64_t>(most, std::max<uint64_t>(2 * read.capacity(), read.size() + got))));
        read.insert(read.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
        if (!file) break;
    }
    return !file.bad();
}

// A name beside the target that no other write of this process or another one uses.
fs::path TemporaryBeside(const fs::path& target)
{
    static std::atomic<unsigned> writes{0};
#ifdef _WIN32
    const long process = static_cast<long>(_getpid());
#else
    const long process = static_cast<long>(getpid());
#endif
    fs::path temporary = target;
    temporary += ".partial-" + std::to_string(process) + "-" + std::to_string(++writes);
    return temporary;
}

// Puts the written file in the target's place, replacing the target when it exists.
bool Replace(const fs::path& written, const fs::path& target)
{
#ifdef _WIN32
    return MoveFileExW(written.wstring().c_str(), target.wstring().c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    std::error_code code;
    fs::rename(written, target, code);
    return !code;
#endif
}

bool WriteStream(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (file) file.close();
    return static_cast<bool>(file);
}
}  // namespace

bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error, uint64_t limit)
{
    std::error_code code;
    const fs::file_status status = fs::status(path, code);
    if (fs::is_directory(status))
    {
        error = path + " is a folder, not a file";
        return false;
    }
    std::vector<uint8_t> read;
    if (fs::is_regular_file(status))
    {
        const uintmax_t size = fs::file_size(path, code);
        if (!code && size > limit) return TooLarge(path, limit, error);
        if (!code) read.reserve(static_cast<size_t>(size));
    }
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = "cannot open " + path;
        return false;
    }
    if (!ReadAtMost(file, limit, read))
    {
        error = "cannot read " + path;
        return false;
    }
    if (read.size() > limit) return TooLarge(path, limit, error);
    bytes = std::move(read);
    return true;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    return WriteFiles({OutputFile{path, &bytes}}, error);
}

bool WriteFiles(const std::vector<OutputFile>& files, std::string& error, PlaceFile place)
{
    // A regular or new file on its way: the file it replaces and the temporary that holds it.
    struct Staged
    {
        std::string path;
        fs::path target;
        fs::path temporary;
    };
    std::vector<Staged> staged;
    std::vector<const OutputFile*> direct;
    // The old file of each staged target, kept until every new file is in place; empty for a
    // target that did not exist.
    std::vector<fs::path> kept;
    std::error_code code;
    auto fail = [&](const std::string& message)
    {
        for (const Staged& file : staged) fs::remove(file.temporary, code);
        for (const fs::path& old : kept)
            if (!old.empty()) fs::remove(old, code);
        error = message;
        return false;
    };
    for (const OutputFile& file : files)
    {
        const fs::file_status status = fs::status(file.path, code);
        if (fs::is_directory(status)) return fail(file.path + " is a folder, not a file");
        if (fs::exists(status) && !fs::is_regular_file(status))
        {
            direct.push_back(&file);
            continue;
        }
        // A link is followed, so that the file it names is replaced and the link stays.
        fs::path target = file.path;
        if (fs::is_symlink(fs::symlink_status(file.path, code)))
        {
            target = fs::weakly_canonical(file.path, code);
            if (code) return fail("cannot write " + file.path);
        }
        staged.push_back(Staged{file.path, target, TemporaryBeside(target)});
        if (!WriteStream(staged.back().temporary, *file.bytes)) return fail("cannot write " + file.path);
        if (fs::exists(status)) fs::permissions(staged.back().temporary, status.permissions(), code);
    }
    for (const OutputFile* file : direct)
    {
        if (!WriteStream(file->path, *file->bytes)) return fail("cannot write " + file->path);
    }
    // The old files stay reachable under a second name (a link, or a copy where the system makes
    // no links) while the new ones take their places. The last file needs none: a place that
    // cannot be taken leaves its target as it was.
    kept.resize(staged.size());
    for (size_t i = 0; i + 1 < staged.size(); ++i)
    {
        if (!fs::exists(staged[i].target, code)) continue;
        kept[i] = TemporaryBeside(staged[i].target);
        fs::create_hard_link(staged[i].target, kept[i], code);
        if (code) fs::copy_file(staged[i].target, kept[i], code);
        if (code) return fail("cannot write " + staged[i].path);
    }
    for (size_t i = 0; i < staged.size(); ++i)
    {
        const bool placed = place != nullptr ? place(staged[i].temporary.string(), staged[i].target.string())
                                             : Replace(staged[i].temporary, staged[i].target);
        if (placed) continue;
        // The files placed before this one go back to what they were.
        for (size_t j = 0; j < i; ++j)
        {
            if (kept[j].empty())
                fs::remove(staged[j].target, code);
            else if (Replace(kept[j], staged[j].target))
                kept[j].clear();
        }
        return fail("cannot write " + staged[i].path);
    }
    for (const fs::path& old : kept)
        if (!old.empty()) fs::remove(old, code);
    return true;
}

}  // namespace host
