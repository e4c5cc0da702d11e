// The command-line host's whole-file reads and writes, as a user meets them: files too large to
// hold, devices, folders, full disks and files that are replaced.
#include "tools/host/Files.h"

#include "tests/tools/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using host::ReadBytes;
using host::WriteBytes;
using host_test::FileText;
using Bytes = std::vector<uint8_t>;

Bytes BytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

using FilesTest = host_test::TestFolder;

TEST_F(FilesTest, ReadsWholeFilesUpToTheLimitAndRefusesLargerOnes)
{
    struct Case
    {
        const char* name;
        size_t size;
        bool read;
    };
    const Case cases[] = {
        {"empty", 0, true},
        {"at the limit", 16, true},
        {"one byte more", 17, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string contents(c.size, 'x');
        const std::string path = Write("input", contents);
        Bytes bytes = BytesOf("before");
        std::string error;
        EXPECT_EQ(ReadBytes(path, bytes, error, 16), c.read) << error;
        if (c.read)
            EXPECT_EQ(bytes, BytesOf(contents));
        else
        {
            EXPECT_EQ(error, path + " is larger than 16 bytes, the most the host reads");
            EXPECT_EQ(bytes, BytesOf("before"));
        }
    }
}

// The size is checked before anything is read: a sparse file of 1 GiB and a byte costs nothing.
TEST_F(FilesTest, RefusesAFileAboveOneGibibyteBeforeReadingIt)
{
    const std::string path = Write("huge.wav", "RIFF");
    fs::resize_file(path, host::kLargestInputFile + 1);
    Bytes bytes;
    std::string error;
    EXPECT_FALSE(ReadBytes(path, bytes, error));
    EXPECT_EQ(error, path + " is larger than 1 GiB, the most the host reads");
    EXPECT_TRUE(bytes.empty());
}

TEST_F(FilesTest, RefusesFoldersAndFilesThatAreNotThere)
{
    const struct
    {
        std::string path;
        std::string error;
    } cases[] = {
        {folder.string(), folder.string() + " is a folder, not a file"},
        {Path("missing"), "cannot open " + Path("missing")},
    };
    for (const auto& c : cases)
    {
        Bytes bytes;
        std::string error;
        EXPECT_FALSE(ReadBytes(c.path, bytes, error));
        EXPECT_EQ(error, c.error);
    }
}

#ifndef _WIN32
// A device has no size to check: it is read up to the limit and a byte, no further.
TEST_F(FilesTest, ReadsADeviceOnlyUpToTheLimit)
{
    Bytes bytes;
    std::string error;
    EXPECT_FALSE(ReadBytes("/dev/zero", bytes, error, 4096));
    EXPECT_EQ(error, "/dev/zero is larger than 4 KiB, the most the host reads");
    EXPECT_TRUE(ReadBytes("/dev/null", bytes, error, 4096)) << error;
    EXPECT_TRUE(bytes.empty());
}
#endif

TEST_F(FilesTest, WritesANewFileAndReplacesAnOldOneWithNothingLeftBeside)
{
    std::string error;
    ASSERT_TRUE(WriteBytes(Path("out.wav"), BytesOf("first"), error)) << error;
    EXPECT_EQ(FileText(Path("out.wav")), "first");
    ASSERT_TRUE(WriteBytes(Path("out.wav"), BytesOf("second, longer"), error)) << error;
    EXPECT_EQ(FileText(Path("out.wav")), "second, longer");
    ASSERT_TRUE(WriteBytes(Path("out.wav"), BytesOf("3"), error)) << error;
    EXPECT_EQ(FileText(Path("out.wav")), "3");
    EXPECT_EQ(Names(), std::set<std::string>{"out.wav"});
}

TEST_F(FilesTest, RefusesATargetItCannotWriteAndLeavesNothing)
{
    const struct
    {
        std::string path;
        std::string error;
    } cases[] = {
        {Path("no such folder/out.wav"), "cannot write " + Path("no such folder/out.wav")},
        {folder.string(), folder.string() + " is a folder, not a file"},
    };
    for (const auto& c : cases)
    {
        std::string error;
        EXPECT_FALSE(WriteBytes(c.path, BytesOf("bytes"), error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(Names().empty());
    }
}

// A set of files where one cannot be written: the others keep what they held, and no temporary
// file is left; where every one can, all are replaced.
TEST_F(FilesTest, WritesASetOfFilesAllOrNone)
{
    const struct
    {
        const char* what;
        std::string second;  // the path of the second file of the set
        std::string error;   // "" when the set is written
    } cases[] = {
        {"both writable", Path("out.state"), ""},
        {"the second in a missing folder", Path("missing/out.state"), "cannot write " + Path("missing/out.state")},
        {"the second a folder", folder.string(), folder.string() + " is a folder, not a file"},
#ifndef _WIN32
        {"the second a full device", "/dev/full", "cannot write /dev/full"},
#endif
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string first = Write("out.wav", "the old render");
        const Bytes render = BytesOf("the new render");
        const Bytes state(100000, 7);
        std::string error;
        const bool written = host::WriteFiles({{first, &render}, {c.second, &state}}, error);
        EXPECT_EQ(written, c.error.empty());
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(FileText(first), written ? "the new render" : "the old render");
        const std::set<std::string> names =
            written ? std::set<std::string>{"out.wav", "out.state"} : std::set<std::string>{"out.wav"};
        EXPECT_EQ(Names(), names);
        fs::remove(Path("out.state"));
        error.clear();
    }
}

// Takes the first place as the system does and refuses every later one.
int placesTaken = 0;
bool TakeOnlyTheFirstPlace(const std::string& written, const std::string& target)
{
    if (placesTaken++ > 0) return false;
    std::error_code code;
    fs::rename(written, target, code);
    return !code;
}

TEST_F(FilesTest, APlaceThatCannotBeTakenPutsBackTheFilesReplacedBeforeIt)
{
    for (const bool firstExists : {true, false})
    {
        SCOPED_TRACE(firstExists ? "the first file is replaced" : "the first file is new");
        fs::remove(Path("out.wav"));
        const std::string first = firstExists ? Write("out.wav", "the old render") : Path("out.wav");
        const std::string second = Write("out.state", "the old state");
        const Bytes render = BytesOf("the new render");
        const Bytes state = BytesOf("the new state");
        std::string error;
        placesTaken = 0;
        EXPECT_FALSE(host::WriteFiles({{first, &render}, {second, &state}}, error, &TakeOnlyTheFirstPlace));
        EXPECT_EQ(placesTaken, 2) << "the first file never took its place";
        EXPECT_EQ(error, "cannot write " + second);
        EXPECT_EQ(FileText(second), "the old state");
        if (firstExists)
        {
            EXPECT_EQ(FileText(first), "the old render") << "the first file was not put back";
            EXPECT_EQ(Names(), (std::set<std::string>{"out.wav", "out.state"}));
        }
        else
        {
            EXPECT_EQ(Names(), std::set<std::string>{"out.state"}) << "the new first file stayed";
        }
    }
}

#ifndef _WIN32
TEST_F(FilesTest, KeepsALinkAndItsFilesPermissionsWhenReplacing)
{
    const std::string file = Write("state.bin", "old");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(file, Path("link.bin"));
    std::string error;
    ASSERT_TRUE(WriteBytes(Path("link.bin"), BytesOf("new"), error)) << error;
    EXPECT_TRUE(fs::is_symlink(Path("link.bin")));
    EXPECT_EQ(FileText(file), "new");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Names(), (std::set<std::string>{"link.bin", "state.bin"}));
}

// A full device fails where the bytes go straight to it.
TEST_F(FilesTest, ReportsAFullDevice)
{
    std::string error;
    EXPECT_FALSE(WriteBytes("/dev/full", Bytes(100000, 1), error));
    EXPECT_EQ(error, "cannot write /dev/full");
}

// A disk that fills up part of the way through: the limit on the size of files that this process
// writes plays the full disk. The old file stays as it was and nothing is left beside it.
TEST_F(FilesTest, AWriteThatFailsHalfWayLeavesTheOldFileWhole)
{
    const std::string path = Write("out.wav", "the old render");
    std::string error;
    bool written = false;
    {
        const host_test::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Set());
        written = WriteBytes(path, Bytes(100000, 1), error);
    }

    EXPECT_FALSE(written);
    EXPECT_EQ(error, "cannot write " + path);
    EXPECT_EQ(FileText(path), "the old render");
    EXPECT_EQ(Names(), std::set<std::string>{"out.wav"});
}
#endif

}  // namespace
