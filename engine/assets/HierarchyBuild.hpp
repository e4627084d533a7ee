#pragma once
// Building objects from hierarchy records (templates, scenes, copies of
// live objects). Internal to the asset layer.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/assets/TemplateAsset.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine::detail {

struct BuiltHierarchy {
    std::vector<SceneObject*> objects;                // by record index
    std::vector<std::vector<Component*>> components;  // by record index, then component record
};

/// Ids in a copy of a live hierarchy that stand for objects outside it.
using ExternalTargets = std::unordered_map<std::int64_t, Handle<Object>>;

struct RootPose {
    Vector3 position;
    Quaternion rotation;
};

/// Creates the objects and components of the records under parent (or at
/// the root of the active scene), applies their fields and resolves their
/// references. Runs no hooks: the caller holds a construction scope and
/// awakens the roots. On failure what was built is destroyed again.
void BuildHierarchy(const HierarchyRecord& records, Transform* parent, const RootPose* pose,
                    const ExternalTargets* externals, BuiltHierarchy& built);

}  // namespace engine::detail
