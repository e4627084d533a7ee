/*
 * Fans each log line out to stderr, an optional file and the live captures, all held in one shared
 * state. Debug, Warning and Error funnel into Write, where only the console output is filtered by
 * level. A failed write or close drops the file but leaves a flag set, so the failure can still be
 * read once the stream is gone.
 */
#include "engine/core/Log.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>

#include "engine/core/Event.hpp"

namespace engine {

namespace {
struct LogState {
    std::unique_ptr<std::ofstream> file;
    bool fileFailed = false;
    LogLevel consoleLevel = LogLevel::Debug;
    bool consoleEnabled = true;
    // Non-owning: a capture adds itself on construction and removes itself on destruction.
    std::vector<LogCapture*> captures;
};
LogState& State() {
    // Built on first use, so logging also works during another file's static initialisation.
    static LogState state;
    return state;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "";
        case LogLevel::Warning:
            return "Warning: ";
        case LogLevel::Error:
            return "Error: ";
    }
    return "";
}
/// A log file that stopped taking lines is dropped; whoever set it reports that.
void FailFile(LogState& s) {
    s.fileFailed = true;
    s.file.reset();
}
}  // namespace

void Log::Debug(std::string_view message) { Write(LogLevel::Debug, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (s.consoleEnabled && level >= s.consoleLevel) {
        // The view need not end in a null character, so its length is passed as the precision.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
    }
    if (s.file) {
        *s.file << Prefix(level) << message << '\n';
        // Flushing per line brings a full disk to light at once instead of at some later line.
        s.file->flush();
        if (!*s.file) FailFile(s);
    }
    for (LogCapture* c : s.captures) c->_lines.push_back({level, std::string(message)});
}

bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    if (s.file) {
        // Closing can still fail, so the stream is checked before the reset discards it.
        s.file->close();
        if (s.file->fail()) FailFile(s);
        s.file.reset();
    }
    if (path.empty()) return !s.fileFailed;
    s.fileFailed = false;
    auto f = std::make_unique<std::ofstream>(path, std::ios::app | std::ios::binary);
    if (!*f) {
        std::fprintf(stderr, "Error: cannot open log file %s\n", path.c_str());
        return false;
    }
    s.file = std::move(f);
    return true;
}

bool Log::fileFailed() { return State().fileFailed; }

void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }
void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }

LogCapture::LogCapture() { State().captures.push_back(this); }
LogCapture::~LogCapture() {
    auto& c = State().captures;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::size_t LogCapture::Count(LogLevel level, std::string_view contains) const {
    return static_cast<std::size_t>(std::count_if(_lines.begin(), _lines.end(), [&](const Line& l) {
        // An empty text is found at position 0, so it matches every line of the level.
        return l.level == level && l.text.find(contains) != std::string::npos;
    }));
}

namespace detail {
void LogHandlerException(const char* where) noexcept {
    try {
        // Rethrows the exception being handled to learn its type, so this must be called from
        // inside a catch block.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + where + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("Unknown exception in ") + where);
    }
}
}  // namespace detail

}  // namespace engine
