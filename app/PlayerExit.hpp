#pragma once
// A condition that ends the player before or during the run.

#include <string>

namespace haulstead {

/// Thrown to end the run with this exit code; the message is one line.
struct PlayerExit {
    int code;
    std::string message;
};

}  // namespace haulstead
