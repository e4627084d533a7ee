#pragma once
// Parsed scene and template files. A file is read and checked once; what
// remains are records from which copies are built without touching JSON
// text again: component classes are resolved, field names are matched to
// their table entries, references are checked.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/FieldList.hpp"
#include "engine/assets/RegisteredType.hpp"
#include "engine/core/Math.hpp"

namespace engine {

namespace detail {

struct FieldValue {
    const FieldInfo* field = nullptr;
    JSON value;
    std::string pointer;  // of the value in its file, for messages
    // For preparable fields: the value as read, copied into each object
    // while the asset caches it was read against stand (PreparedGeneration).
    mutable std::shared_ptr<const PreparedValue> prepared;
    mutable std::uint64_t preparedFor = 0;
};

struct ComponentRecord {
    const RegisteredType* type = nullptr;
    bool enabled = true;
    std::vector<FieldValue> fields;
};

struct ObjectRecord {
    std::string name;
    int parent = -1;  // index of an earlier record, -1 at the top
    bool active = true;
    int layer = 0;
    Vector3 position{};
    Quaternion rotation{};
    Vector3 scale{1, 1, 1};
    const RegisteredType* transformType = nullptr;  // never null once parsed
    std::vector<FieldValue> transformFields;        // of a derived transform class
    std::vector<ComponentRecord> components;
};

/// Where a local id points: an object, its transform, or a component.
struct RecordSlot {
    static constexpr int OBJECT = -1;
    static constexpr int TRANSFORM = -2;
    int object = 0;
    int component = OBJECT;
};

struct HierarchyRecord {
    std::string file;  // relative to the asset folder, for messages
    std::vector<ObjectRecord> objects;
    std::unordered_map<std::int64_t, RecordSlot> ids;
    /// Built more than once (templates, scenes): keep prepared values.
    bool reused = true;
};

/// Changes whenever a cached asset or path lookup may be dropped (Clear,
/// search roots, a failed load): prepared values read before are stale.
std::uint64_t PreparedGeneration();
/// Drops the prepared values of the records. Prepared references may point
/// back at the asset holding them, so the caches drop them before letting go.
void DropPrepared(const HierarchyRecord& records);
/// The value of a preparable field for a new object, read against the
/// current asset caches if it was not yet.
const PreparedValue& PreparedFor(const FieldValue& f, ReadContext& ctx);

/// Reads a scene or template document into records: objects, parents, ids,
/// component classes and field names. With singleRoot the first object must
/// be the only one without a parent.
void ParseHierarchyStructure(const JSON& doc, bool singleRoot, HierarchyRecord& out);
/// Checks every field value of the records, references included; values
/// that refer to other assets load them. Kept apart from the structure so
/// that a template is known (and cached) before its values are checked:
/// a template may refer to itself.
void CheckHierarchyFields(const HierarchyRecord& records);

}  // namespace detail

/// A template: a hierarchy of objects stored as an asset and copied on
/// demand (Instantiate). Loaded once per path (Assets::LoadTemplate).
class TemplateAsset {
public:
    /// The extension-less asset path ("Templates/Blocks/Hub").
    const std::string& path() const { return _path; }
    /// The file, relative to the asset folder.
    const std::string& file() const { return _records.file; }
    const std::string& rootName() const { return _records.objects.front().name; }
    std::size_t objectCount() const { return _records.objects.size(); }

    /// Whether the root object carries a component of class T (or derived);
    /// always true for SceneObject.
    template <typename T>
    bool RootHas() const {
        if constexpr (std::is_same_v<T, SceneObject>) {
            return true;
        } else {
            const detail::ObjectRecord& root = _records.objects.front();
            if (root.transformType->IsA<T>()) return true;
            for (const auto& c : root.components)
                if (c.type->IsA<T>()) return true;
            return false;
        }
    }

    const detail::HierarchyRecord& records() const { return _records; }

    TemplateAsset(std::string path, detail::HierarchyRecord records)
        : _path(std::move(path)), _records(std::move(records)) {}

private:
    std::string _path;
    detail::HierarchyRecord _records;
};

}  // namespace engine
