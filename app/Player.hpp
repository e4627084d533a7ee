#pragma once
// The player: parses the command line, sets up the engine, loads the
// start-up scene and runs the frame loop in a window or headless.

#include <iosfwd>
#include <string>
#include <vector>

namespace haulstead {

/// Exit codes.
inline constexpr int EXIT_OK = 0;
/// A fatal error while running: the start-up scene is missing or empty, no window.
inline constexpr int EXIT_FATAL = 1;
/// A bad command line or a missing or malformed input file.
inline constexpr int EXIT_USAGE = 2;

/// Runs the game with command-line arguments; returns the exit code.
int RunPlayer(int argc, char** argv);
/// The same with the arguments after the program name; messages for the
/// user go to out (help, version, stats) and err (one-line errors, each
/// starting with "haulstead: "). The engine's log still goes to stderr and
/// the log file.
int RunPlayer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace haulstead
