#pragma once
// Where the player finds its assets when --assets is not given.

#include <string>

namespace haulstead {

/// The installed asset folder beside the executable (<prefix>/bin/../share/
/// haulstead, following the install layout) when it exists; otherwise the
/// source tree's folder compiled in by the build.
std::string DefaultAssetsDir();

/// The installed asset folder for an executable at this path (it need not exist).
std::string InstalledAssetsDirFor(const std::string& executable);

/// True when this folder is the asset folder of an install (the build's
/// generated files are part of it there, so the build tree is not searched).
bool IsInstalledAssetsDir(const std::string& folder);

}  // namespace haulstead
