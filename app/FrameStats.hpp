#pragma once
// Frame-time figures for --stats: the real time each frame's work took.

#include <string>
#include <vector>

namespace haulstead {

class FrameStats {
public:
    void Add(double milliseconds) { _samples.push_back(milliseconds); }
    std::size_t count() const { return _samples.size(); }

    struct Summary {
        std::size_t frames = 0;
        double min = 0, mean = 0, max = 0, p99 = 0;
    };
    /// p99 by nearest rank: the smallest sample that at least 99% of the
    /// samples do not exceed. All zero without samples.
    Summary Summarize() const;
    /// One line: "frames 120, frame time ms: min 0.011, mean 0.020, max 0.310, p99 0.120".
    std::string Format() const;

private:
    std::vector<double> _samples;
};

}  // namespace haulstead
