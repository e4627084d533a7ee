#include "app/FrameStats.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace haulstead {

FrameStats::Summary FrameStats::Summarize() const {
    Summary s;
    s.frames = _samples.size();
    if (_samples.empty()) return s;
    std::vector<double> sorted = _samples;
    std::sort(sorted.begin(), sorted.end());
    s.min = sorted.front();
    s.max = sorted.back();
    s.mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
    auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
    s.p99 = sorted[std::max<std::size_t>(rank, 1) - 1];
    return s;
}

std::string FrameStats::Format() const {
    Summary s = Summarize();
    char line[200];
    std::snprintf(line, sizeof line, "frames %zu, frame time ms: min %.3f, mean %.3f, max %.3f, p99 %.3f", s.frames,
                  s.min, s.mean, s.max, s.p99);
    return line;
}

}  // namespace haulstead
