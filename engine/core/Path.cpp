/*
 * Joins and splits paths by looking only at '/' characters, returning new strings.
 */
#include "engine/core/Path.hpp"

namespace engine {

std::string Path::Combine(std::string_view first, std::string_view second) {
    if (first.empty()) return std::string(second);
    if (second.empty()) return std::string(first);
    if (second.front() == '/') return std::string(second);
    std::string joined(first);
    // Keeps an existing separator, so "a/" and "b" give "a/b", not "a//b".
    if (joined.back() != '/') joined += '/';
    joined += second;
    return joined;
}

std::string Path::GetDirectoryName(std::string_view path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    // For "/x" the substring below would be empty and lose the root.
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string Path::GetFileName(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace engine
