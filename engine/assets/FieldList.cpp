/*
 * Runs the by-name side of field tables: a JSON object is matched member by member against a
 * class's list, and each match is handed to its accessor. The base contexts and accessor supply
 * refusing defaults, which subclasses override where references or prepared values are supported.
 * Errors in the input go through Fail, while misuse by the program throws std::logic_error.
 */
#include "engine/assets/FieldList.hpp"

#include "engine/assets/ConfigAsset.hpp"

namespace engine {

void ReadContext::RejectUnknownMembers(const JSON& object, std::initializer_list<std::string_view> allowed,
                                       const JSONPath& at, std::string_view what) const {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (std::string_view a : allowed) known = known || it.key() == a;
        if (!known) {
            std::string list;
            // The list is built just for the message: allowed names x and y come out as "x", "y",
            // with the comma added once the list is non-empty.
            for (std::string_view a : allowed) list += (list.empty() ? "\"" : ", \"") + std::string(a) + "\"";
            Fail(at.Key(it.key()), "unknown member \"" + it.key() + "\" (" + std::string(what) + " has " + list + ")");
        }
    }
}

RefTarget ReadContext::ResolveObject(std::int64_t /*id*/, const JSONPath& at) {
    Fail(at, "references to scene objects are not allowed here");
}

RefTarget ReadContext::ResolveComponent(std::int64_t /*id*/, const JSONPath& at) {
    Fail(at, "references to components are not allowed here");
}

std::int64_t WriteContext::IdFor(const Object& target) {
    throw AssetError("", "", "a reference to the " + target.className() + " cannot be written here");
}

// Reached when a caller skips CanPrepare: MemberAccessor forwards here for types that are not
// Preparable.
std::shared_ptr<const PreparedValue> FieldAccessor::Prepare(const JSON&, ReadContext&, const JSONPath&) const {
    throw std::logic_error("this field's values are read into each object, not prepared");
}

void FieldAccessor::Assign(void*, const PreparedValue&) const {
    throw std::logic_error("this field's values are read into each object, not prepared");
}

const FieldInfo* FieldList::Find(std::string_view name) const {
    for (const FieldInfo& f : _fields)
        if (f.name == name) return &f;
    return nullptr;
}

void FieldList::ReadObject(void* object, const JSON& in, ReadContext& ctx, const JSONPath& at) const {
    if (!in.is_object())
        ctx.Fail(at, "expected an object of " + _className + " fields, found " + std::string(JSONTypeName(in)));
    // Members are applied in iteration order, so a failure leaves the fields read before it
    // already changed.
    for (auto it = in.begin(); it != in.end(); ++it) {
        JSONPath fieldAt = at.Key(it.key());
        const FieldInfo* field = Find(it.key());
        if (!field) ctx.Fail(fieldAt, _className + " has no field \"" + it.key() + "\"");
        field->Read(object, it.value(), ctx, fieldAt);
    }
}

void FieldList::WriteObject(const void* object, JSON& out, WriteContext& ctx) const {
    out = JSON::object();
    for (const FieldInfo& f : _fields) f.Write(object, out[f.name], ctx);
}

void FieldList::Add(FieldInfo info) {
    // Base and derived classes fill the same list, so a derived field cannot reuse a base field's
    // name.
    if (Find(info.name)) throw std::logic_error("field \"" + info.name + "\" is described twice in " + _className);
    _fields.push_back(std::move(info));
}

// Held by pointer, so the returned reference stays valid when _views grows.
FieldTableBase& FieldList::Keep(std::unique_ptr<FieldTableBase> view) {
    _views.push_back(std::move(view));
    return *_views.back();
}

ConfigAsset::~ConfigAsset() = default;

}  // namespace engine
