/*
 * Creates live hierarchies from records, either a template's own or ones written from a live
 * object. Both routes meet in BuildHierarchy, which first creates all objects and components and
 * then applies field values, so that ids can resolve to things already built. For a live copy,
 * RecordLive turns the original into records while CloneContext hands out ids, and its externals
 * map leads ids from outside the hierarchy back to their targets. Building happens inside a
 * ConstructionScope, and the root is awakened after that scope has closed.
 */
#include "engine/assets/Instantiate.hpp"

#include <stdexcept>

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/HierarchyBuild.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

namespace detail {

namespace {

/// Resolves local ids to the objects just built (and, for copies of live
/// objects, to the outside objects the original referred to).
class LiveContext final : public ReadContext {
public:
    // Keeps references to the records and the built lists, so both must outlive the context;
    // BuildHierarchy uses it as a local.
    LiveContext(const HierarchyRecord& records, const BuiltHierarchy& built, const ExternalTargets* externals)
        : ReadContext(records.file), _records(records), _built(built), _externals(externals) {}

    RefTarget ResolveObject(std::int64_t id, const JSONPath& at) override {
        auto it = _records.ids.find(id);
        // An id missing from the records may still be an external one. If that target is gone or
        // is not a SceneObject, the cast gives null and the result is an empty RefTarget, which
        // reads as null.
        if (it == _records.ids.end()) return {dynamic_cast<SceneObject*>(External(id, at)), nullptr, nullptr};
        if (it->second.component != RecordSlot::OBJECT)
            Fail(at, "the id " + std::to_string(id) + " is a component, not an object");
        return {_built.objects[static_cast<std::size_t>(it->second.object)], nullptr, nullptr};
    }
    RefTarget ResolveComponent(std::int64_t id, const JSONPath& at) override {
        auto it = _records.ids.find(id);
        if (it == _records.ids.end()) return {nullptr, dynamic_cast<Component*>(External(id, at)), nullptr};
        const RecordSlot& slot = it->second;
        SceneObject* o = _built.objects[static_cast<std::size_t>(slot.object)];
        if (slot.component == RecordSlot::OBJECT)
            Fail(at, "the id " + std::to_string(id) + " is an object, not a component");
        // The transform has no entry in the built component lists, so it is fetched from the
        // object itself.
        if (slot.component == RecordSlot::TRANSFORM) return {nullptr, &o->transform(), nullptr};
        return {nullptr,
                _built.components[static_cast<std::size_t>(slot.object)][static_cast<std::size_t>(slot.component)],
                nullptr};
    }

private:
    // Templates pass no externals, so an unknown id is an error there. In a copy, an id that is
    // found may still yield null, which is not treated as an error.
    Object* External(std::int64_t id, const JSONPath& at) const {
        if (_externals)
            if (auto it = _externals->find(id); it != _externals->end()) return it->second.Get();
        Fail(at, "no object or component has the id " + std::to_string(id));
    }

    const HierarchyRecord& _records;
    const BuiltHierarchy& _built;
    const ExternalTargets* _externals;
};

// With reused set, a preparable value is assigned from its prepared form. Other values, and those
// of a one-off copy, are read from their JSON again, because references must resolve against the
// objects of this particular build.
void ApplyFields(const std::vector<FieldValue>& fields, void* target, ReadContext& ctx, bool reused) {
    for (const FieldValue& f : fields) {
        // Values without scene references are read once per file and copied.
        if (reused && f.field->CanPrepare()) {
            f.field->Assign(target, PreparedFor(f, ctx));
            continue;
        }
        JSONPath at(f.pointer);
        f.field->Read(target, f.value, ctx, at);
    }
}

}  // namespace

void BuildHierarchy(const HierarchyRecord& records, Transform* parent, const RootPose* pose,
                    const ExternalTargets* externals, BuiltHierarchy& built) {
    Runtime& runtime = Runtime::Get();
    const std::size_t n = records.objects.size();
    // Reserving up front means push_back below does not allocate, so an object that was just
    // created cannot miss being listed for the cleanup in the catch block.
    built.objects.reserve(n);
    built.components.resize(n);
    try {
        for (std::size_t i = 0; i < n; ++i) {
            const ObjectRecord& r = records.objects[i];
            // A parent must come before its children in the records, since its object is looked up
            // among those already built. A negative index marks a root, which goes under the
            // caller's parent.
            Transform* p = r.parent < 0 ? parent : &built.objects[static_cast<std::size_t>(r.parent)]->transform();
            SceneObject& o = runtime.CreateObject(r.name, p);
            built.objects.push_back(&o);
            // Must come before t is taken below, so that the pose is set on the replacement
            // transform.
            if (!r.transformType->isBuiltIn) r.transformType->replaceTransform(o);
            if (r.layer != 0) o.SetLayer(r.layer);
            Transform& t = o.transform();
            // Before any child exists, so that these touch one transform only.
            t.SetLocalPositionAndRotation(r.position, r.rotation);
            if (r.scale != Vector3::one()) t.SetLocalScale(r.scale);
            // Overrides the recorded position and rotation of a root but leaves its scale. With
            // several roots, they would all receive this same pose.
            if (pose && r.parent < 0) t.SetPositionAndRotation(pose->position, pose->rotation);
            if (!r.active) o.SetActive(false);
            std::vector<Component*>& components = built.components[i];
            components.reserve(r.components.size());
            for (const ComponentRecord& c : r.components) {
                std::unique_ptr<Component> made = c.type->createComponent();
                // The cast is unchecked: a record may have enabled set to false only if its type
                // derives from Behaviour. It is applied before the component joins the object.
                if (!c.enabled) static_cast<Behaviour*>(made.get())->SetEnabled(false);
                // Ownership moves to the object; the built list keeps a plain pointer at the
                // component record's index.
                components.push_back(o.AddComponent(std::move(made)));
            }
        }
        // Fields last: references may point at any object of the hierarchy.
        LiveContext ctx(records, built, externals);
        // fromComponent turns the Component pointer into the address that the field accessors
        // start from, as they take a void* and cannot adjust it from Component themselves.
        for (std::size_t i = 0; i < n; ++i) {
            const ObjectRecord& r = records.objects[i];
            if (!r.transformFields.empty())
                ApplyFields(r.transformFields, r.transformType->fromComponent(&built.objects[i]->transform()), ctx,
                            records.reused);
            for (std::size_t c = 0; c < r.components.size(); ++c)
                if (!r.components[c].fields.empty())
                    ApplyFields(r.components[c].fields, r.components[c].type->fromComponent(built.components[i][c]),
                                ctx, records.reused);
        }
    } catch (...) {
        // Counts down without letting the unsigned index wrap: with three objects it visits 2, 1,
        // 0. Roots alone are destroyed directly, and their descendants go with them.
        for (std::size_t i = built.objects.size(); i-- > 0;)
            if (records.objects[i].parent < 0) runtime.DestroyImmediate(*built.objects[i]);
        // Cleared so that the caller is not left with pointers to destroyed objects.
        built.objects.clear();
        built.components.clear();
        throw;
    }
}

const TemplateAsset& RequireTemplate(const std::shared_ptr<const TemplateAsset>& asset) {
    if (!asset) throw std::invalid_argument("Instantiate: the template reference is empty");
    return *asset;
}

namespace {

/// Gives the copied hierarchy's objects and components their local ids, and
/// anything outside it an id of its own that resolves to the same object.
class CloneContext final : public WriteContext {
public:
    // The first request for an unlisted target allots the next id and records it in externals;
    // later requests return the same id. If a root, its component and a child hold ids 1, 2 and 3,
    // the first outside target gets 4, and so does every further reference to it.
    std::int64_t IdFor(const Object& target) override {
        if (auto it = _ids.find(&target); it != _ids.end()) return it->second;
        std::int64_t id = _next++;
        _ids.emplace(&target, id);
        externals.emplace(id, Handle<Object>(const_cast<Object*>(&target)));
        return id;
    }
    std::int64_t AddInternal(const Object& o) {
        std::int64_t id = _next++;
        _ids.emplace(&o, id);
        return id;
    }

    ExternalTargets externals;

private:
    std::unordered_map<const Object*, std::int64_t> _ids;
    std::int64_t _next = 1;
};

// The lookup uses the exact runtime class, so a registered base class is not enough. In a copy
// this throws while recording, before anything new has been created.
const RegisteredType& RequireRegistered(const Component& c, const SceneObject& owner) {
    const RegisteredType* type = ComponentRegistry::Find(std::type_index(typeid(c)));
    if (!type)
        throw AssetError(
            "", "",
            "cannot copy \"" + owner.name() + "\": the component class " + c.className() + " is not registered");
    return *type;
}

// Writes the whole field list, including values equal to the defaults. The entries point at the
// type's FieldInfo objects, so that list must not change while the records are in use.
void WriteFields(const RegisteredType& type, Component& c, std::vector<FieldValue>& out, CloneContext& ctx) {
    const void* object = type.fromComponent(&c);
    out.reserve(type.fields->fields().size());
    for (const FieldInfo& f : type.fields->fields()) {
        JSON value;
        f.Write(object, value, ctx);
        out.push_back({&f, std::move(value), {}, nullptr, 0});
    }
}

/// The live hierarchy in record form, as if it had been read from a file.
void RecordLive(const SceneObject& original, HierarchyRecord& records, CloneContext& ctx) {
    std::vector<const SceneObject*> order;
    auto collect = [&](auto& self, const SceneObject& o, int parent) -> void {
        int index = static_cast<int>(order.size());
        order.push_back(&o);
        // This reference is used only before the recursion, which appends to the same vector and
        // may move its elements.
        ObjectRecord& r = records.objects.emplace_back();
        r.parent = parent;
        records.ids.emplace(ctx.AddInternal(o), RecordSlot{index, RecordSlot::OBJECT});
        const auto& components = o.components();
        // Entry 0 is skipped, here and in the second pass, where the transform is recorded
        // separately. Component slots are therefore one lower than list positions: entry 2 gets
        // slot 1.
        for (std::size_t c = 1; c < components.size(); ++c)
            records.ids.emplace(ctx.AddInternal(*components[c]), RecordSlot{index, static_cast<int>(c - 1)});
        for (Transform* child : o.transform().children()) self(self, child->sceneObject(), index);
    };
    collect(collect, original, -1);

    // A second pass, because writing a field may ask for the id of any object or component in the
    // hierarchy. Were ids still being given out, a later one would be mistaken for an outside
    // target.
    for (std::size_t i = 0; i < order.size(); ++i) {
        const SceneObject& o = *order[i];
        ObjectRecord& r = records.objects[i];
        r.name = o.name();
        r.active = o.activeSelf();
        r.layer = o.layer();
        Transform& t = o.transform();
        r.position = t.localPosition();
        r.rotation = t.localRotation();
        r.scale = t.localScale();
        r.transformType = &RequireRegistered(t, o);
        // A built-in transform is covered by the position, rotation and scale above; other
        // transform classes also have their fields written.
        if (!r.transformType->isBuiltIn) WriteFields(*r.transformType, t, r.transformFields, ctx);
        const auto& components = o.components();
        r.components.reserve(components.size() - 1);
        for (std::size_t c = 1; c < components.size(); ++c) {
            Component& live = *components[c];
            const RegisteredType& type = RequireRegistered(live, o);
            ComponentRecord& cr = r.components.emplace_back();
            cr.type = &type;
            if (auto* b = dynamic_cast<const Behaviour*>(&live)) cr.enabled = b->enabled();
            WriteFields(type, live, cr.fields, ctx);
        }
    }
}

SceneObject& Copy(const SceneObject& original, Transform* parent) {
    HierarchyRecord records;
    records.file = "copy of " + original.name();
    records.reused = false;  // built once
    CloneContext ctx;
    RecordLive(original, records, ctx);
    Runtime& runtime = Runtime::Get();
    BuiltHierarchy built;
    {
        // The inner block ends the scope before Awaken, so the root is awakened with its whole
        // hierarchy built and its references resolved.
        Runtime::ConstructionScope scope(runtime);
        BuildHierarchy(records, parent, nullptr, &ctx.externals, built);
    }
    SceneObject& root = *built.objects.front();
    runtime.Awaken(root);
    return root;
}

}  // namespace

// Copies the whole owning object with its children, then returns the counterpart of the given
// component. The position is found by address in the original's list.
Component& InstantiateComponent(const Component& component, Transform* parent) {
    const SceneObject& owner = component.sceneObject();
    const auto& list = owner.components();
    std::size_t index = 0;
    while (index < list.size() && list[index].get() != &component) ++index;
    SceneObject& copy = Copy(owner, parent);
    // Components are copied in order, so the index carries over.
    return *copy.components().at(index);
}

}  // namespace detail

namespace {
SceneObject& FromTemplate(const TemplateAsset& source, Transform* parent, const detail::RootPose* pose) {
    Runtime& runtime = Runtime::Get();
    detail::BuiltHierarchy built;
    {
        Runtime::ConstructionScope scope(runtime);
        detail::BuildHierarchy(source.records(), parent, pose, nullptr, built);
    }
    // Record 0 is taken as the root, so the template must hold at least one record.
    SceneObject& root = *built.objects.front();
    runtime.Awaken(root);
    return root;
}
}  // namespace

SceneObject& Instantiate(const TemplateAsset& source, Transform* parent) {
    // Without a pose, the root keeps the local position and rotation from its record.
    return FromTemplate(source, parent, nullptr);
}

SceneObject& Instantiate(const TemplateAsset& source, Vector3 position, Quaternion rotation, Transform* parent) {
    detail::RootPose pose{position, rotation};
    return FromTemplate(source, parent, &pose);
}

SceneObject& Instantiate(const SceneObject& original, Transform* parent) { return detail::Copy(original, parent); }

}  // namespace engine
