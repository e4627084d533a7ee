/*
 * Turns the JSON of a scene or template into flat records and checks them, in two passes.
 * ParseHierarchyStructure walks the objects in file order and fills a HierarchyRecord with
 * objects, components, matched field entries and a map from ids to slots; component field values
 * stay as JSON. CheckHierarchyFields then reads those values through a context that resolves ids
 * against the finished map, so a field may refer to an object listed later. Prepared values are
 * kept on the records by PreparedFor and cleared by DropPrepared. Errors go through Fail, and the
 * code after a failed test relies on that call not returning.
 */
#include "engine/assets/TemplateAsset.hpp"

#include <initializer_list>

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/FieldTable.hpp"
#include "engine/core/Layers.hpp"

namespace engine::detail {

namespace {

// The pointer aims into the object itself and lasts only as long as it does. nullptr means the key
// is absent; a key set to null gives a pointer to a JSON null.
const JSON* Member(const JSON& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

void RequireObject(const JSON& value, const ReadContext& ctx, const JSONPath& at, std::string_view what) {
    if (!value.is_object()) ctx.Fail(at, "expected " + std::string(what) + ", found " + Describe(value));
}

// Objects and components share one set of ids. emplace leaves an existing entry alone and reports
// it, so a component that repeats an object's id fails too.
void AddId(HierarchyRecord& out, std::int64_t id, RecordSlot slot, const ReadContext& ctx, const JSONPath& at) {
    if (!out.ids.emplace(id, slot).second) ctx.Fail(at, "the id " + std::to_string(id) + " is used twice");
}

// Only the names are matched here. The values are copied undecoded, because a reference among them
// may name an id that has not been parsed yet. The path is stored as text so that later messages
// can still point at the value.
void ReadFields(const JSON& fields, const RegisteredType& type, const ReadContext& ctx, const JSONPath& at,
                std::vector<FieldValue>& out) {
    RequireObject(fields, ctx, at, "an object of fields");
    out.reserve(fields.size());
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        JSONPath fieldAt = at.Key(it.key());
        const FieldInfo* field = type.fields->Find(it.key());
        if (!field) ctx.Fail(fieldAt, type.name + " has no field \"" + it.key() + "\"");
        out.push_back({field, it.value(), fieldAt.ToString(), nullptr, 0});
    }
}

// A string is looked up as a layer name, where a negative result means unknown; any other value
// must read as an integer and pass the range check.
int ReadLayer(const JSON& value, ReadContext& ctx, const JSONPath& at) {
    if (value.is_string()) {
        int layer = LayerMask::NameToLayer(value.get_ref<const std::string&>());
        if (layer < 0) ctx.Fail(at, "no layer is named \"" + value.get<std::string>() + "\"");
        return layer;
    }
    int layer = 0;
    ReadInteger(layer, value, ctx, at);
    if (!LayerMask::IsValidLayer(layer)) ctx.Fail(at, "layers are 0-31, found " + std::to_string(layer));
    return layer;
}

// Members left out keep the record's defaults, so a block with only a position leaves the scale at
// 1, 1, 1. The values are decoded at once, as they hold no references that would need the full id
// map.
void ReadTransform(const JSON& value, ObjectRecord& record, ReadContext& ctx, const JSONPath& at) {
    RequireObject(value, ctx, at, "a transform {\"position\", \"rotation\", \"scale\"}");
    ctx.RejectUnknownMembers(value, {"position", "rotation", "scale"}, at, "a transform");
    if (const JSON* p = Member(value, "position"))
        FieldCodec<Vector3>::Read(record.position, *p, ctx, at.Key("position"));
    if (const JSON* r = Member(value, "rotation"))
        FieldCodec<Quaternion>::Read(record.rotation, *r, ctx, at.Key("rotation"));
    if (const JSON* s = Member(value, "scale")) FieldCodec<Vector3>::Read(record.scale, *s, ctx, at.Key("scale"));
}

// An ordinary class is appended to record.components. A class derived from the transform replaces
// the record's transform type instead, and its fields go to transformFields.
void ReadComponent(const JSON& value, int objectIndex, ObjectRecord& record, HierarchyRecord& out, ReadContext& ctx,
                   const JSONPath& at) {
    RequireObject(value, ctx, at, "a component {\"type\", \"id\", \"fields\"}");
    ctx.RejectUnknownMembers(value, {"type", "id", "enabled", "fields"}, at, "a component");
    const JSON* typeName = Member(value, "type");
    JSONPath typeAt = at.Key("type");
    if (!typeName) ctx.Fail(at, "a component needs a \"type\"");
    if (!typeName->is_string()) ctx.Fail(typeAt, "expected a class name, found " + Describe(*typeName));
    const std::string& name = typeName->get_ref<const std::string&>();
    const RegisteredType* type = ComponentRegistry::Find(name);
    if (!type) ctx.Fail(typeAt, "unknown component type \"" + name + "\"");
    if (type->isBuiltIn) ctx.Fail(typeAt, "the transform is set by the object's \"transform\" block");

    // Stays at TRANSFORM for a transform class. Otherwise it becomes the position in
    // record.components, so the second ordinary component gets 1 even if a transform class is
    // listed before it.
    int componentIndex = RecordSlot::TRANSFORM;
    std::vector<FieldValue>* fields = nullptr;
    if (type->isTransform) {
        // The type starts as the built-in one, so a derived type here means that an earlier entry
        // has already replaced it.
        if (!record.transformType->isBuiltIn) ctx.Fail(typeAt, "an object has one transform");
        record.transformType = type;
        fields = &record.transformFields;
    } else {
        componentIndex = static_cast<int>(record.components.size());
        record.components.push_back({type, true, {}});
        // This pointer into the vector holds because no component is appended between here and its
        // use in ReadFields.
        fields = &record.components.back().fields;
    }
    if (const JSON* id = Member(value, "id")) {
        JSONPath idAt = at.Key("id");
        std::int64_t v = 0;
        ReadInteger(v, *id, ctx, idAt);
        AddId(out, v, {objectIndex, componentIndex}, ctx, idAt);
    }
    if (const JSON* enabled = Member(value, "enabled")) {
        JSONPath enabledAt = at.Key("enabled");
        if (!type->isBehaviour) ctx.Fail(enabledAt, type->name + " is not a behaviour and has no enabled flag");
        FieldCodec<bool>::Read(record.components.back().enabled, *enabled, ctx, enabledAt);
    }
    if (const JSON* f = Member(value, "fields")) ReadFields(*f, *type, ctx, at.Key("fields"), *fields);
}

/// While a file is checked nothing is built: references resolve to the
/// class of their target.
class CheckContext final : public ReadContext {
public:
    // Keeps a reference to the records, which must outlive the context.
    explicit CheckContext(const HierarchyRecord& records) : ReadContext(records.file), _records(records) {}

    // An object is stood for by the class of its transform. Ids of components and transforms are
    // refused, and the message gives the form to write instead.
    RefTarget ResolveObject(std::int64_t id, const JSONPath& at) override {
        const RecordSlot& slot = Find(id, at);
        if (slot.component != RecordSlot::OBJECT)
            Fail(at,
                 "the id " + std::to_string(id) + " is a component: write {\"component\": " + std::to_string(id) + "}");
        return {nullptr, nullptr, _records.objects[static_cast<std::size_t>(slot.object)].transformType};
    }
    RefTarget ResolveComponent(std::int64_t id, const JSONPath& at) override {
        const RecordSlot& slot = Find(id, at);
        const ObjectRecord& o = _records.objects[static_cast<std::size_t>(slot.object)];
        if (slot.component == RecordSlot::OBJECT)
            Fail(at, "the id " + std::to_string(id) + " is an object: write {\"object\": " + std::to_string(id) + "}");
        // Must come before the indexing below: TRANSFORM is negative and would turn into a huge
        // index when cast.
        if (slot.component == RecordSlot::TRANSFORM) return {nullptr, nullptr, o.transformType};
        return {nullptr, nullptr, o.components[static_cast<std::size_t>(slot.component)].type};
    }

private:
    const RecordSlot& Find(std::int64_t id, const JSONPath& at) const {
        auto it = _records.ids.find(id);
        if (it == _records.ids.end()) Fail(at, "no object or component has the id " + std::to_string(id));
        return it->second;
    }
    const HierarchyRecord& _records;
};

}  // namespace

// Expects out.file to be set and the objects and ids to be empty: slots store positions counted
// from 0 in this document, which records already present would shift.
void ParseHierarchyStructure(const JSON& doc, bool singleRoot, HierarchyRecord& out) {
    ReadContext ctx(out.file);
    JSONPath root;
    RequireObject(doc, ctx, root, "an object {\"objects\": [...]}");
    ctx.RejectUnknownMembers(doc, {"objects"}, root, singleRoot ? "a template" : "a scene");
    const JSON* objects = Member(doc, "objects");
    if (!objects) ctx.Fail(root, "missing \"objects\"");
    JSONPath objectsAt = root.Key("objects");
    if (!objects->is_array()) ctx.Fail(objectsAt, "expected an array of objects, found " + Describe(*objects));
    if (singleRoot && objects->empty()) ctx.Fail(objectsAt, "a template needs at least its root object");

    out.objects.reserve(objects->size());
    for (std::size_t i = 0; i < objects->size(); ++i) {
        const JSON& value = (*objects)[i];
        JSONPath at = objectsAt.Index(i);
        int index = static_cast<int>(i);
        RequireObject(value, ctx, at, "an object {\"id\", \"name\", ...}");
        ctx.RejectUnknownMembers(value, {"id", "name", "parent", "active", "layer", "transform", "components"}, at,
                                 "an object");
        ObjectRecord& record = out.objects.emplace_back();
        // Set before the components are read, since ReadComponent looks through this pointer to
        // see whether the transform was already replaced.
        record.transformType = &ComponentRegistry::TransformType();

        const JSON* id = Member(value, "id");
        if (!id) ctx.Fail(at, "an object needs an \"id\"");
        std::int64_t idValue = 0;
        ReadInteger(idValue, *id, ctx, at.Key("id"));
        // Filed before the parent is looked up, so an object that names itself as parent is found
        // in the map and then refused by the index test.
        AddId(out, idValue, {index, RecordSlot::OBJECT}, ctx, at.Key("id"));

        const JSON* name = Member(value, "name");
        if (!name) ctx.Fail(at, "an object needs a \"name\"");
        FieldCodec<std::string>::Read(record.name, *name, ctx, at.Key("name"));

        const JSON* parent = Member(value, "parent");
        JSONPath parentAt = at.Key("parent");
        // A parent of null means the same as none: the record keeps -1 and stays at the top.
        if (parent && !parent->is_null()) {
            std::int64_t parentId = 0;
            ReadInteger(parentId, *parent, ctx, parentAt);
            auto it = out.ids.find(parentId);
            // Ids are filed in file order, so a later object's id is not in the map yet. For the
            // object at index 3, parents at 0 to 2 pass and its own id does not; a component's id
            // fails as well. Parents therefore come before their children in out.objects, and no
            // cycle can form.
            if (it == out.ids.end() || it->second.component != RecordSlot::OBJECT || it->second.object >= index)
                ctx.Fail(parentAt,
                         "the parent " + std::to_string(parentId) + " is not an object listed before this one");
            record.parent = it->second.object;
        }
        if (singleRoot && i == 0 && record.parent >= 0)
            ctx.Fail(parentAt, "the first object of a template is its root and has no parent");
        // Together with the test above, this makes record 0 the root of the whole template; scenes
        // skip both and may have several top objects. The message points at the member if it is
        // there as null, and at the object if it is missing.
        if (singleRoot && i > 0 && record.parent < 0)
            ctx.Fail(parent ? parentAt : at, "a template has one root: every object after the first needs a parent");

        if (const JSON* active = Member(value, "active"))
            FieldCodec<bool>::Read(record.active, *active, ctx, at.Key("active"));
        if (const JSON* layer = Member(value, "layer")) record.layer = ReadLayer(*layer, ctx, at.Key("layer"));
        if (const JSON* transform = Member(value, "transform"))
            ReadTransform(*transform, record, ctx, at.Key("transform"));
        if (const JSON* components = Member(value, "components")) {
            JSONPath componentsAt = at.Key("components");
            if (!components->is_array())
                ctx.Fail(componentsAt, "expected an array of components, found " + Describe(*components));
            record.components.reserve(components->size());
            for (std::size_t c = 0; c < components->size(); ++c)
                ReadComponent((*components)[c], index, record, out, ctx, componentsAt.Index(c));
        }
    }
}

// Works on const records because the prepared members are mutable. The JSON values remain, so
// PreparedFor can read them again.
void DropPrepared(const HierarchyRecord& records) {
    auto drop = [](const std::vector<FieldValue>& fields) {
        for (const FieldValue& f : fields) {
            f.prepared.reset();
            f.preparedFor = 0;
        }
    };
    for (const ObjectRecord& o : records.objects) {
        drop(o.transformFields);
        for (const ComponentRecord& c : o.components) drop(c.fields);
    }
}

// A value prepared at generation 7 is returned as it is while the counter stays at 7; at 8 it is
// read again and replaced. The record owns the result, so the reference must not be kept across a
// later preparation or drop.
const PreparedValue& PreparedFor(const FieldValue& f, ReadContext& ctx) {
    // Taken before Prepare runs. If reading the value moves the counter on, the stamp is already
    // old and the next call reads the value again instead of keeping a stale one.
    const std::uint64_t generation = PreparedGeneration();
    if (f.preparedFor != generation || !f.prepared) {
        JSONPath at(f.pointer);
        f.prepared = f.field->Prepare(f.value, ctx, at);
        f.preparedFor = generation;
    }
    return *f.prepared;
}

// Needs the complete id map, so it runs after ParseHierarchyStructure has finished.
void CheckHierarchyFields(const HierarchyRecord& records) {
    CheckContext ctx(records);
    auto check = [&](const std::vector<FieldValue>& fields) {
        for (const FieldValue& f : fields) {
            // Checking reads the value anyway: keep it for the first copy.
            if (records.reused && f.field->CanPrepare()) {
                PreparedFor(f, ctx);
                continue;
            }
            JSONPath at(f.pointer);
            // Reached by fields that cannot be prepared and by records built only once, for which
            // nothing is kept.
            f.field->Check(f.value, ctx, at);
        }
    };
    for (const ObjectRecord& o : records.objects) {
        check(o.transformFields);
        for (const ComponentRecord& c : o.components) check(c.fields);
    }
}

}  // namespace engine::detail
