#pragma once
// The debug and error log. Lines go to stderr and, when a file is set, to
// that file too. Tests can capture lines with a LogCapture.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Warning, Error };

class Log {
public:
    static void Debug(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    /// Also append every line to this file; an empty path stops that (and
    /// closes the file). Returns false (and logs to stderr) when the file
    /// cannot be opened; with an empty path, false when the file set last
    /// failed (see fileFailed).
    static bool SetFile(const std::string& path);
    /// True once a line (or the close) could not be written to the log file
    /// set last, as on a full disk; the file is written no more. The owner of
    /// the file reports it. Cleared by the next SetFile with a path.
    static bool fileFailed();
    /// Minimum level written to stderr (file and captures get everything).
    static void SetConsoleLevel(LogLevel level);
    static void SetConsoleEnabled(bool enabled);
};

/// Records every log line written while it lives (nesting allowed).
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return _lines; }
    /// Lines of the given level that contain the text.
    std::size_t Count(LogLevel level, std::string_view contains = {}) const;
    void Clear() { _lines.clear(); }

private:
    friend class Log;
    std::vector<Line> _lines;
};

}  // namespace engine
