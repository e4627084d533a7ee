/*
 * Runs the file, directory and path functions against the real file system, with a separate
 * TempDir for each test that touches files. The write tests pin down replacement as a whole: new
 * content goes into a temporary next to the target and is then renamed over it, so a failed or
 * killed write leaves complete content behind. The sweep tests cover the temporaries that a killed
 * writer cannot remove itself. Listing the folder after a write shows whether anything was left
 * over.
 */
#include "engine/io/Files.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/io/TempDir.hpp"

namespace engine {
namespace {

using engine::testing::TempDir;
using namespace std::string_literals;

using engine::testing::Entries;
using engine::testing::ReadRaw;
using engine::testing::WriteRaw;

const std::string BOM = "\xEF\xBB\xBF";

TEST(FileWrite, WritesExactlyTheGivenBytes) {
    TempDir dir;
    // The s suffix on the case with a NUL keeps the bytes after it; a plain literal converted to
    // std::string would end there.
    const std::string cases[] = {
        "",
        "plain",
        "no trailing newline is added",
        "ends with newline\n",
        "nul\0inside\xFF\xFE"s,
        "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",  // UTF-8 text, written without a BOM
        std::string(200000, 'x'),
    };
    for (const std::string& content : cases) {
        SCOPED_TRACE(content.substr(0, 40));
        // The path is the same for all cases, so from the second one on the write also replaces
        // the previous value.
        std::string path = dir / "value.data";
        ASSERT_TRUE(File::WriteAllText(path, content).ok());
        EXPECT_EQ(ReadRaw(path), content);
        std::optional<std::string> read = File::ReadAllText(path);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, content);
    }
}

TEST(FileWrite, ReplacesLongerContentCompletely) {
    TempDir dir;
    std::string path = dir / "value.data";
    // Writing over the old value in place without truncating would leave its tail behind the new
    // one.
    WriteRaw(path, "a much longer old value");
    ASSERT_TRUE(File::WriteAllText(path, "new").ok());
    EXPECT_EQ(ReadRaw(path), "new");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"value.data"});
}

TEST(FileWrite, KeepsThePermissionsOfTheFileItReplaces) {
    TempDir dir;
    std::string fresh = dir / "fresh";
    ASSERT_TRUE(File::WriteAllText(fresh, "x").ok());
    struct stat info {};
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    // st_mode also holds the file type, so the mask keeps just the permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0644u);

    std::string secret = dir / "secret";
    WriteRaw(secret, "old");
    // The rename puts a new file in place of the old one, so the writer has to carry the mode
    // over. Without that, a private 0600 file would become readable by others after its first
    // rewrite.
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    ASSERT_TRUE(File::WriteAllText(secret, "new").ok());
    ASSERT_EQ(::stat(secret.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(FileWrite, WorksForNamesNearTheLengthLimit) {
    TempDir dir;
    // 250 + 5 = 255 bytes, the usual limit for one name on Linux. A temporary that added its
    // prefix and suffix to the full name would be too long, so the writer has to shorten it.
    std::string path = dir / (std::string(250, 'k') + ".data");
    ASSERT_TRUE(File::WriteAllText(path, "long").ok());
    EXPECT_EQ(ReadRaw(path), "long");
}

TEST(FileWrite, IntoAMissingFolderFailsWithoutCreatingIt) {
    TempDir dir;
    std::string path = dir / "missing/value.data";
    IoStatus status = File::WriteAllText(path, "x");
    EXPECT_FALSE(status.ok());
    // The message must contain the full path, so that a caller can report which file failed.
    EXPECT_NE(status.error().find(path), std::string::npos);
    EXPECT_FALSE(Directory::Exists(dir / "missing"));
    EXPECT_TRUE(Entries(dir.path()).empty());
}

TEST(FileWrite, FailureAfterTheTemporaryExistsLeavesNoTrace) {
    // A folder at the target makes the final rename fail after the data was written.
    TempDir dir;
    std::string target = dir / "value.data";
    ASSERT_TRUE(std::filesystem::create_directory(target));
    // The file inside shows that the failed write did not clear or replace the folder to make
    // room.
    WriteRaw(target + "/inside", "keep");

    EXPECT_FALSE(File::WriteAllText(target, "new").ok());
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"value.data"});
    EXPECT_EQ(ReadRaw(target + "/inside"), "keep");
}

// Lowers the file size limit so that writes stop part-way (works for root too).
class FileSizeLimit {
public:
    // The limit applies to the whole process, so an instance should enclose just the write under
    // test. Only the soft limit is lowered, because an unprivileged process could not raise a
    // lowered hard limit again.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &_saved);
        // Crossing the limit raises SIGXFSZ, which by default ends the process. With the signal
        // ignored, the write call fails with an error that the code under test can handle.
        _savedHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = _saved;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // The limit goes back up before the signal handler is restored, so there is no moment when a
    // write could hit the low limit with the default action in force.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_saved);
        ::signal(SIGXFSZ, _savedHandler);
    }

private:
    rlimit _saved{};
    sighandler_t _savedHandler{};
};

TEST(FileWrite, FailedWriteKeepsTheOldContent) {
    TempDir dir;
    std::string path = dir / "value.data";
    WriteRaw(path, "old content");
    // Declared outside the block so that the result outlives the limit. The checks, and any test
    // output they write, then run under the normal limit.
    IoStatus status = IoStatus::Ok();
    {
        FileSizeLimit limit(4096);
        // 64 KiB against a limit of 4096 bytes: the beginning can be written before the failure,
        // which is the part-way case.
        status = File::WriteAllText(path, std::string(64 * 1024, 'n'));
    }
    EXPECT_FALSE(status.ok());
    EXPECT_FALSE(status.error().empty());
    EXPECT_EQ(ReadRaw(path), "old content");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"value.data"});
}

TEST(FileWrite, KilledWriterLeavesOldOrNewContentNeverAMix) {
    TempDir dir;
    std::string path = dir / "save.data";
    // Different sizes and bytes, so a torn or truncated file cannot pass for either.
    const std::string first(96 * 1024, 'a');
    const std::string second = std::string(40 * 1024, 'b') + "end";
    ASSERT_TRUE(File::WriteAllText(path, first).ok());

    // The fixed seed repeats the same delays in each run, although the point at which the writer
    // is hit still depends on scheduling.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    for (int round = 0; round < 50; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child loops until it is killed and so cannot return into the test framework. It
            // begins with the second content because the file starts out holding the first, so
            // even its first write changes the file.
            for (int i = 0;; ++i) File::WriteAllText(path, i % 2 == 0 ? second : first);
        }
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child ensures that it has stopped writing before the file is read.
        // SIGKILL cannot be caught, so the writer had no chance to clean up.
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        std::string content = ReadRaw(path);
        ASSERT_TRUE(content == first || content == second) << "round " << round << ": " << content.size() << " bytes";
    }
    // What the killed writers left is exactly what the start-up sweep removes.
    for (const std::string& name : Entries(dir.path()))
        if (name != "save.data") {
            EXPECT_TRUE(File::IsTemporaryName(name)) << name;
        }
    File::RemoveStaleTemporaries(dir.path());
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"save.data"});
}

// A name matches if it is a dot, a target name of 1 to 200 bytes, ".tmp-" and exactly six letters
// or digits at the very end. The check must be strict because the sweep deletes what matches, and
// stored values may have names that look similar.
TEST(FileSweep, MatchesExactlyTheNamesOfTheWritersTemporaries) {
    const std::string longStem(200, 'n');
    struct Case {
        std::string name;
        bool temporary;
    };
    const Case cases[] = {
        {".save.data.tmp-Ab12Cd", true},
        {".a.tmp-000000", true},
        {"." + longStem + ".tmp-zzzzzz", true},
        {"." + longStem + "n.tmp-zzzzzz", false},  // the writer cuts names to 200 bytes
        {".tmp-Ab12Cd", false},                    // no target name
        {"save.data.tmp-Ab12Cd", false},           // no leading dot
        {".save.data.tmp-Ab12C", false},           // five random characters
        {".save.data.tmp-Ab12Cde", false},         // seven
        {".save.data.tmp-Ab.2Cd", false},          // not what mkostemp puts there
        {".save.data.tmp-Ab 2Cd", false},
        {".save.data.tmp_Ab12Cd", false},
        {".x.tmp-a.data", false},  // a store value under the key ".x.tmp-a"
        {".x.data.tmp-abcdef.data", false},
        {".x.tmp-abcd.data", false},
    };
    TempDir dir;
    for (const Case& c : cases) {
        EXPECT_EQ(File::IsTemporaryName(c.name), c.temporary) << c.name;
        WriteRaw(dir / c.name, "x");
    }
    WriteRaw(dir / "kept.data", "x");
    std::filesystem::create_directory(dir / ".folder.tmp-Ab12Cd");  // only files are swept
    // Three cases are marked as temporary. The folder made above has a matching name but is
    // neither counted nor removed.
    EXPECT_EQ(File::RemoveStaleTemporaries(dir.path()), 3);
    for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(dir / c.name), !c.temporary) << c.name;
    EXPECT_TRUE(std::filesystem::exists(dir / ".folder.tmp-Ab12Cd"));
}

// Text reading removes a single mark at the very start: a second one stays as content, as does a
// mark further on or one cut to two bytes. ReadAllBytes returns the raw bytes in all cases.
TEST(FileRead, DropsALeadingByteOrderMarkOnly) {
    TempDir dir;
    struct Case {
        std::string raw;
        std::string text;
    };
    const Case cases[] = {
        {BOM + "value", "value"}, {BOM, ""}, {BOM + BOM + "x", BOM + "x"}, {"a" + BOM, "a" + BOM},
        {"\xEF\xBB", "\xEF\xBB"},
    };
    std::string path = dir / "bom.data";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        WriteRaw(path, c.raw);
        EXPECT_EQ(File::ReadAllText(path), std::optional<std::string>(c.text));
        EXPECT_EQ(File::ReadAllBytes(path).content, c.raw);
    }
}

// ReadAllText gives nullopt both for a missing file and for a failed read, while an empty file
// gives an empty string. Callers that must tell the first two apart need the status from
// TryReadAllText.
TEST(FileRead, TellsMissingFromEmptyFromUnreadable) {
    TempDir dir;
    WriteRaw(dir / "empty", "");
    std::filesystem::create_directory(dir / "folder");

    EXPECT_EQ(File::ReadAllText(dir / "missing"), std::nullopt);
    EXPECT_EQ(File::TryReadAllText(dir / "missing").status, ReadStatus::NotFound);
    // A missing parent folder counts as not found too, not as a failure.
    EXPECT_EQ(File::TryReadAllText(dir / "missing/below").status, ReadStatus::NotFound);

    EXPECT_EQ(File::ReadAllText(dir / "empty"), std::optional<std::string>(""));
    EXPECT_EQ(File::TryReadAllText(dir / "empty").status, ReadStatus::Ok);

    ReadResult folder = File::TryReadAllText(dir / "folder");
    EXPECT_EQ(folder.status, ReadStatus::Failed);
    EXPECT_FALSE(folder.error.empty());
    EXPECT_EQ(File::ReadAllText(dir / "folder"), std::nullopt);
}

TEST(FileDelete, RemovesFilesAndAcceptsMissingOnes) {
    TempDir dir;
    WriteRaw(dir / "value.data", "x");
    std::filesystem::create_directory(dir / "folder");

    EXPECT_TRUE(File::Delete(dir / "value.data").ok());
    EXPECT_FALSE(File::Exists(dir / "value.data"));
    // Deleting what is already gone succeeds, so callers need not check first. A folder is refused
    // even when it is empty.
    EXPECT_TRUE(File::Delete(dir / "value.data").ok());
    EXPECT_TRUE(File::Delete(dir / "missing/below").ok());

    EXPECT_FALSE(File::Delete(dir / "folder").ok());
    EXPECT_TRUE(Directory::Exists(dir / "folder"));
}

TEST(FileSystemExists, FilesAndFoldersAreTold) {
    TempDir dir;
    WriteRaw(dir / "file", "x");
    std::filesystem::create_directory(dir / "folder");

    EXPECT_TRUE(File::Exists(dir / "file"));
    EXPECT_FALSE(File::Exists(dir / "folder"));
    EXPECT_FALSE(File::Exists(dir / "missing"));
    // An empty path is neither a file nor a folder, so both functions answer false.
    EXPECT_FALSE(File::Exists(""));

    EXPECT_TRUE(Directory::Exists(dir / "folder"));
    EXPECT_FALSE(Directory::Exists(dir / "file"));
    EXPECT_FALSE(Directory::Exists(dir / "missing"));
    EXPECT_FALSE(Directory::Exists(""));
}

TEST(DirectoryCreate, CreatesMissingParentsAndAcceptsExisting) {
    TempDir dir;
    std::string nested = dir / "a/b/c";
    ASSERT_TRUE(Directory::Create(nested).ok());
    EXPECT_TRUE(Directory::Exists(nested));
    EXPECT_TRUE(Directory::Create(nested).ok());
    // A trailing separator must not be taken for one more, nameless folder.
    EXPECT_TRUE(Directory::Create(nested + "/").ok());
    ASSERT_TRUE(File::WriteAllText(nested + "/value.data", "x").ok());
}

// Covers a file at the target itself, a file in place of a parent, and an empty path. The file in
// the way must keep its content.
TEST(DirectoryCreate, FailsWhenAFileIsInTheWay) {
    TempDir dir;
    WriteRaw(dir / "file", "x");
    EXPECT_FALSE(Directory::Create(dir / "file").ok());
    EXPECT_FALSE(Directory::Create(dir / "file/below").ok());
    EXPECT_FALSE(Directory::Create("").ok());
    EXPECT_EQ(ReadRaw(dir / "file"), "x");
}

// An empty part adds no separator, and an absolute second part replaces the first instead of being
// appended to it.
TEST(PathCombine, JoinsWithOneSeparator) {
    struct Case {
        std::string first, second, joined;
    };
    const Case cases[] = {
        {"data", "value.data", "data/value.data"},
        {"data/", "value.data", "data/value.data"},
        {"/home/p/.local/share/haulstead", "data_storage", "/home/p/.local/share/haulstead/data_storage"},
        {"", "value.data", "value.data"},
        {"data", "", "data"},
        {"data", "/abs/path", "/abs/path"},
        {"/", "x", "/x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Path::Combine(c.first, c.second), c.joined) << c.first << " + " << c.second;
    }
    // With three parts, "b/" already ends in a separator, so none is added before "c".
    EXPECT_EQ(Path::Combine("a", "b/", "c"), "a/b/c");
}

// The separator itself is dropped from the folder, except at the root, where "/" is all there is.
// A path ending in a separator has an empty file name.
TEST(PathParts, SplitsAtTheLastSeparator) {
    struct Case {
        std::string path, folder, name;
    };
    const Case cases[] = {
        {"a/b/c.data", "a/b", "c.data"},
        {"c.data", "", "c.data"},
        {"/c.data", "/", "c.data"},
        {"a/b/", "a/b", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Path::GetDirectoryName(c.path), c.folder) << c.path;
        EXPECT_EQ(Path::GetFileName(c.path), c.name) << c.path;
    }
}

}  // namespace
}  // namespace engine
