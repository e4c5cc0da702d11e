#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host
{

// Whole files in and out of memory, for the command-line host, as a user meets them: inputs of
// any kind and size, outputs on full disks, devices and pipes. Each answers false with a message
// that names the file on any failure. Called on the host's one thread.

// The largest file the host reads: it holds each input whole in memory, several times over.
constexpr uint64_t kLargestInputFile = uint64_t(1) << 30;

// Reads the whole file into bytes. A regular file larger than limit is refused before anything is
// read; any other file (a device such as /dev/zero, a pipe) is read up to limit + 1 bytes and
// refused when it holds more. Folders and files that cannot be opened or read are refused too.
// The limit is a parameter for the tests, which cannot afford a file of the real one.
bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error,
               uint64_t limit = kLargestInputFile);

// Writes bytes as the whole file. A regular file, or a new one, is written to a temporary file
// beside it that takes its place only when every byte is written: a failed write (a full disk)
// leaves the file as it was, or absent, and no temporary file behind. Anything else that is not
// a folder (a device such as /dev/stdout or /dev/full, a pipe) is written directly.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// Reads a file as ReadBytes does and decodes it with the file type's Decode(bytes, problem); false,
// with error naming the file and the problem, when either fails.
template <typename File>
bool ReadAndDecode(const std::string& path, File& file, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!ReadBytes(path, bytes, error)) return false;
    std::string problem;
    if (file.Decode(bytes, problem)) return true;
    error = path + ": " + problem;
    return false;
}

// One file of a set that WriteFiles writes together: where it goes and what it holds.
struct OutputFile
{
    std::string path;
    const std::vector<uint8_t>* bytes;
};

// How a written file takes its target's place (replacing the target when it exists); true when
// it did. WriteFiles uses the system's rename unless a test stands in another.
using PlaceFile = bool (*)(const std::string& written, const std::string& target);

// Writes a set of files as WriteBytes writes one, all or none: every regular (or new) file is
// written to its temporary first, then every device or pipe is written directly, and only when
// all of that went well do the temporaries take their files' places, one after the other. Until
// the last is in place the old files are kept beside their targets: a place that cannot be taken
// puts back every file replaced before it (and removes every one that is new). A failure leaves
// every regular file as it was, or absent, and no temporary behind; what went to a device cannot
// be taken back.
bool WriteFiles(const std::vector<OutputFile>& files, std::string& error, PlaceFile place = nullptr);

}  // namespace host
