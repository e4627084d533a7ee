#pragma once
// Path strings: UTF-8, '/' between parts. Pure string work; nothing here
// touches the file system.

#include <string>
#include <string_view>

namespace engine {

class Path {
public:
    /// Joins two path parts with one '/' between them. An empty part yields
    /// the other; an absolute second part replaces the first.
    static std::string Combine(std::string_view first, std::string_view second);
    template <typename... Rest>
    static std::string Combine(std::string_view first, std::string_view second, std::string_view third,
                               const Rest&... rest) {
        return Combine(Combine(first, second), third, rest...);
    }

    /// The part before the last '/' ("" when there is none, "/" for a file in the root).
    static std::string GetDirectoryName(std::string_view path);
    /// The part after the last '/'.
    static std::string GetFileName(std::string_view path);
};

}  // namespace engine
