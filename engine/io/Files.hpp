#pragma once
// Whole-file operations on the local file system.
//
// Paths are UTF-8 strings. Nothing here throws for an I/O problem: writes and
// deletes return an IoStatus, reads return the content or say why there is none.
// Content is handled as raw bytes, so text and binary data go through the same
// calls; "text" only means a leading UTF-8 byte-order mark is dropped on read
// and none is ever written.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Path.hpp"

namespace engine {

/// The outcome of a write, delete or folder creation: ok, or what went wrong.
class IoStatus {
public:
    static IoStatus Ok() { return IoStatus(); }
    static IoStatus Failure(std::string message) { return IoStatus(std::move(message)); }

    bool ok() const { return !_failed; }
    explicit operator bool() const { return ok(); }
    /// Empty when ok; otherwise the path and the system's reason.
    const std::string& error() const { return _error; }

private:
    IoStatus() = default;
    explicit IoStatus(std::string message) : _failed(true), _error(std::move(message)) {}
    bool _failed = false;
    std::string _error;
};

enum class ReadStatus {
    Ok,
    NotFound,  ///< nothing at the path
    Failed,    ///< something is there but could not be read (a folder, no permission, ...)
};

struct ReadResult {
    ReadStatus status = ReadStatus::NotFound;
    std::string content;  ///< the bytes read; empty unless status is Ok
    std::string error;    ///< why, when status is not Ok

    bool ok() const { return status == ReadStatus::Ok; }
};

class File {
public:
    /// True when a regular file (or a link to one) is at the path.
    static bool Exists(const std::string& path);

    /// The whole file as UTF-8 text; a leading byte-order mark is dropped.
    /// std::nullopt when the file is missing or unreadable (an empty file gives "").
    static std::optional<std::string> ReadAllText(const std::string& path);
    /// Like ReadAllText, but tells a missing file from a failed read.
    static ReadResult TryReadAllText(const std::string& path);
    /// The file's exact bytes.
    static ReadResult ReadAllBytes(const std::string& path);

    /// Replaces the file's whole content with these exact bytes (no byte-order
    /// mark, no newline added). Atomic: the bytes go to a temporary file in the
    /// same folder, are flushed to disk, and the temporary is renamed over the
    /// target, so a crash at any point leaves either the old or the new content.
    /// On failure the temporary is removed and the old file is untouched.
    /// The folder must exist.
    static IoStatus WriteAllText(const std::string& path, std::string_view text);
    static IoStatus WriteAllBytes(const std::string& path, std::string_view bytes) { return WriteAllText(path, bytes); }

    /// Removes the file. A missing file is not an error; a folder at the path is.
    static IoStatus Delete(const std::string& path);

    /// Removes the temporaries that writes killed part-way left in a folder
    /// (".NAME.tmp-XXXXXX"); returns how many. Only for a folder no other
    /// process is writing to at the same time.
    static int RemoveStaleTemporaries(const std::string& folder);
    /// Whether a file name is one WriteAllText gives its temporaries: '.',
    /// the target's name (its first 200 bytes), ".tmp-" and six letters or
    /// digits. A name ending in ".data" (any key of the store) never is.
    static bool IsTemporaryName(std::string_view name);
};

class Directory {
public:
    /// True when a folder (or a link to one) is at the path.
    static bool Exists(const std::string& path);
    /// Creates the folder and any missing parents. An existing folder is ok;
    /// a file in the way is a failure.
    static IoStatus Create(const std::string& path);
};

}  // namespace engine
