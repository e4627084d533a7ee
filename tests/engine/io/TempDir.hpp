#pragma once
// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes away; and raw byte access to files in it that
// bypasses the code under test.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace engine::testing {

class TempDir {
public:
    /// Named PREFIX-XXXXXX, under parent (the system's temporary folder when empty).
    explicit TempDir(const std::string& prefix = "haulstead-test", const std::string& parent = {}) {
        std::string base = parent.empty() ? std::filesystem::temp_directory_path().string() : parent;
        std::string pattern = base + "/" + prefix + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed in " + base);
        _path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return _path; }
    std::string operator/(const std::string& name) const { return _path + "/" + name; }
    /// Writes the bytes to path()/relative, making the folders on the way.
    void Write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path file = std::filesystem::path(_path) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

private:
    std::string _path;
};

inline std::string ReadRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

/// File names in a folder, sorted.
inline std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine::testing
