/*
 * Reads, replaces and deletes whole files through POSIX calls, and turns errno into messages in
 * the returned results. The reads are layered: ReadAllText unwraps TryReadAllText, which strips a
 * byte-order mark from what ReadAllBytes returns. A write fills a temporary beside the target,
 * flushes and closes it, renames it over the target and then syncs the folder.
 * RemoveStaleTemporaries relies on IsTemporaryName, which mirrors the naming in WriteAllText, so
 * the two must change together.
 */
#include "engine/io/Files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
// Long names leave room for the temporary's suffix within the 255-byte name limit.
constexpr std::size_t MAX_TEMP_NAME_STEM = 200;
// With the leading dot (1 byte) and six random characters, this mark (5) adds 12 bytes to the
// stem, so a temporary's name has at most 212.
constexpr std::string_view TEMP_MARK = ".tmp-";

// Takes the error by value, so the allocations made here cannot change errno before strerror sees
// it.
std::string Describe(std::string_view what, const std::string& path, int error) {
    std::string message(what);
    message += " '";
    message += path;
    message += "': ";
    message += std::strerror(error);
    return message;
}

// Retries reads and writes that a signal interrupted.
bool WriteFully(int fd, std::string_view bytes, int& error) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    // write may accept fewer bytes than asked: after 4096 of 10000, the pointer moves on and the
    // loop sends the other 5904. Empty text skips the loop and succeeds.
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    // Makes the rename itself durable. Best effort: some file systems refuse.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool File::Exists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

ReadResult File::ReadAllBytes(const std::string& path) {
    ReadResult result;
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) {
        // stat is not called for an empty path, so errno would be left over from something else;
        // ENOENT takes its place.
        int error = path.empty() ? ENOENT : errno;
        // ENOTDIR means a parent in the path is not a folder, as with "a/b" when "a" is a plain
        // file, so nothing can exist there.
        result.status = (error == ENOENT || error == ENOTDIR) ? ReadStatus::NotFound : ReadStatus::Failed;
        result.error = Describe("Cannot read", path, error);
        return result;
    }
    // Opening a pipe or device could block or never end; only plain files are data.
    if (!S_ISREG(info.st_mode)) {
        result.status = ReadStatus::Failed;
        result.error = "Cannot read '" + path + "': not a file";
        return result;
    }
    // The path may have changed since stat: O_NONBLOCK keeps open from waiting on a pipe, and
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        int error = errno;
        result.status = error == ENOENT ? ReadStatus::NotFound : ReadStatus::Failed;
        result.error = Describe("Cannot read", path, error);
        return result;
    }
    std::string content;
    // The size is just a hint to save reallocations; the loop reads until end of file, so a file
    // that grew or shrank since stat is still handled.
    content.reserve(static_cast<std::size_t>(info.st_size));
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            // Saved before close, which may overwrite errno.
            int error = errno;
            ::close(fd);
            result.status = ReadStatus::Failed;
            result.error = Describe("Cannot read", path, error);
            return result;
        }
        if (got == 0) break;
        content.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);
    result.status = ReadStatus::Ok;
    // The bytes move into the result after the last read succeeded, so a failure half-way leaves
    // content empty.
    result.content = std::move(content);
    return result;
}

ReadResult File::TryReadAllText(const std::string& path) {
    ReadResult result = ReadAllBytes(path);
    if (result.ok() && result.content.starts_with(UTF8_BOM)) result.content.erase(0, UTF8_BOM.size());
    return result;
}

std::optional<std::string> File::ReadAllText(const std::string& path) {
    ReadResult result = TryReadAllText(path);
    if (!result.ok()) return std::nullopt;
    // The move is spelled out because a member of a local is not moved implicitly on return.
    return std::move(result.content);
}

bool File::IsTemporaryName(std::string_view name) {
    // Exactly what WriteAllText makes: '.', the target's name (cut to
    // MAX_TEMP_NAME_STEM bytes, never empty), TEMP_MARK and the six letters
    // or digits mkostemp puts in place of the X's.
    constexpr std::size_t RANDOM = 6;
    const std::size_t fixed = 1 + TEMP_MARK.size() + RANDOM;
    // The fixed part is 1 + 5 + 6 = 12 bytes, so valid lengths run from 13 to 212. ".a.tmp-Ab12Cd"
    // has 13 and passes, with its mark at 13 - 6 - 5 = 2.
    if (name.size() <= fixed || name.size() > fixed + MAX_TEMP_NAME_STEM || name[0] != '.') return false;
    // Looks for the mark at a fixed distance from the end, so a target name that itself contains
    // ".tmp-" does not confuse it.
    if (name.substr(name.size() - RANDOM - TEMP_MARK.size(), TEMP_MARK.size()) != TEMP_MARK) return false;
    for (char c : name.substr(name.size() - RANDOM))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

int File::RemoveStaleTemporaries(const std::string& folder) {
    std::error_code ec;
    int removed = 0;
    // A folder that cannot be opened gives an empty range, and the result is 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!IsTemporaryName(entry.path().filename().string())) continue;
        if (!entry.is_regular_file(ec)) continue;
        if (std::filesystem::remove(entry.path(), ec)) ++removed;
    }
    return removed;
}

IoStatus File::WriteAllText(const std::string& path, std::string_view text) {
    std::string name = Path::GetFileName(path);
    if (name.empty() || name == "." || name == "..")
        return IoStatus::Failure("Cannot write '" + path + "': not a file name");
    std::string folder = Path::GetDirectoryName(path);
    if (folder.empty()) folder.push_back('.');  // not = ".": GCC 12 -O3 warns falsely

    // mkostemp picks a name no one else uses, so concurrent writers never share a temporary.
    std::string tempName = ".";
    tempName.append(name, 0, MAX_TEMP_NAME_STEM).append(TEMP_MARK).append("XXXXXX");
    // The temporary must share the target's folder, since rename cannot cross file systems.
    std::string tempPath = Path::Combine(folder, tempName);
    // Overwrites the X's in tempPath itself, so the later rename and unlink use the real name.
    int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
    if (fd < 0) return IoStatus::Failure(Describe("Cannot write", path, errno));

    // The error arrives by value, read before close and unlink can change errno. A descriptor of
    // -1 means it is already closed.
    auto fail = [&](int error) {
        if (fd >= 0) ::close(fd);
        ::unlink(tempPath.c_str());
        return IoStatus::Failure(Describe("Cannot write", path, error));
    };

    // Keep the permissions of the file being replaced; new files get the usual rw-r--r--.
    struct stat existing {};
    // mkostemp creates the file as 0600, so the mode is set explicitly. The mask drops the file
    // type bits: 0100640 becomes 0640.
    mode_t mode =
        (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) ? (existing.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0) return fail(errno);

    int error = 0;
    if (!WriteFully(fd, text, error)) return fail(error);
    // Must come before the rename, or a crash could leave the target's name on a file whose bytes
    // never reached the disk.
    if (::fsync(fd) != 0) return fail(errno);
    int closing = ::close(fd);
    // Cleared before the check so that fail does not close the same number twice.
    fd = -1;
    if (closing != 0) return fail(errno);
    if (::rename(tempPath.c_str(), path.c_str()) != 0) return fail(errno);
    SyncFolder(folder);
    return IoStatus::Ok();
}

IoStatus File::Delete(const std::string& path) {
    struct stat info {};
    // lstat looks at a link itself, so a link to a folder is removed as a link and its target
    // stays.
    if (path.empty() || ::lstat(path.c_str(), &info) != 0) {
        if (path.empty() || errno == ENOENT || errno == ENOTDIR) return IoStatus::Ok();
        return IoStatus::Failure(Describe("Cannot delete", path, errno));
    }
    if (S_ISDIR(info.st_mode)) return IoStatus::Failure("Cannot delete '" + path + "': it is a folder");
    // ENOENT here means someone else removed the file after lstat, which gives the wanted outcome.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return IoStatus::Failure(Describe("Cannot delete", path, errno));
    return IoStatus::Ok();
}

bool Directory::Exists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

IoStatus Directory::Create(const std::string& path) {
    if (path.empty()) return IoStatus::Failure("Cannot create a folder with an empty path");
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path), error);
    if (error) {
        return IoStatus::Failure("Cannot create folder '" + path + "': " + error.message());
    }
    // create_directories reports success for some paths that end in an existing file.
    if (!Exists(path)) return IoStatus::Failure("Cannot create folder '" + path + "': a file is in the way");
    return IoStatus::Ok();
}

}  // namespace engine
