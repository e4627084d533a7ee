#pragma once
// Vehicle texts the benches build on, and where they find the assets.

#include <string>

namespace bench {

/// The repository's assets, where the player finds them (the build sets
/// the path).
inline std::string AssetsDir() { return HAULSTEAD_DEFAULT_ASSETS; }

/// A straight train from the Base's right: Connector, Hub, Connector, Hub ...
/// (blocks in all, the Base included), with a small wheel under the first
/// `wheels` Hubs taken every `wheelEvery` Hubs.
inline std::string Train(int blocks, int wheels, int wheelEvery = 2) {
    std::string b = "blocks=0_1", w = "wheels=", j = "block_joints=", m = "wheel_joints=";
    int mounted = 0, hubs = 0;
    for (int id = 1; id < blocks; ++id) {
        const bool hub = id % 2 == 0;
        b.append(",").append(std::to_string(id)).append(hub ? "_2" : "_4");
        // Each block hangs on point 1 of the one before it (the Base's right is point 0).
        if (id > 1) j.append(",");
        j.append(std::to_string(id - 1)).append(id == 1 ? "_0_" : "_1_").append(std::to_string(id)).append("_0");
        if (hub && hubs++ % wheelEvery == 0 && mounted < wheels) {
            if (mounted) {
                w.append(",");
                m.append(",");
            }
            w.append(std::to_string(mounted)).append("_1");
            m.append(std::to_string(id)).append("_0_").append(std::to_string(mounted));
            ++mounted;
        }
    }
    return b + ";" + w + ";" + j + ";" + m + ";";
}

}  // namespace bench
