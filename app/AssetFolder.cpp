#include "app/AssetFolder.hpp"

#include <filesystem>
#include <system_error>

#ifndef HAULSTEAD_DEFAULT_ASSETS
#define HAULSTEAD_DEFAULT_ASSETS "assets"
#endif
// The data folder relative to the program folder, from the install layout.
#ifndef HAULSTEAD_INSTALLED_ASSETS_RELATIVE
#define HAULSTEAD_INSTALLED_ASSETS_RELATIVE "../share/haulstead"
#endif

namespace haulstead {

namespace fs = std::filesystem;

namespace {

std::string RunningExecutable() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

}  // namespace

std::string InstalledAssetsDirFor(const std::string& executable) {
    return (fs::path(executable).parent_path() / HAULSTEAD_INSTALLED_ASSETS_RELATIVE).lexically_normal().string();
}

std::string DefaultAssetsDir() {
    std::string executable = RunningExecutable();
    if (!executable.empty()) {
        std::string installed = InstalledAssetsDirFor(executable);
        std::error_code ec;
        if (fs::is_directory(fs::path(installed) / "Scenes", ec)) return installed;
    }
    return HAULSTEAD_DEFAULT_ASSETS;
}

bool IsInstalledAssetsDir(const std::string& folder) {
    std::string executable = RunningExecutable();
    if (executable.empty()) return false;
    std::error_code ec;
    return fs::equivalent(folder, InstalledAssetsDirFor(executable), ec);
}

}  // namespace haulstead
