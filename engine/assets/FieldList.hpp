#pragma once
// The machinery behind field tables: how a field is read from and written to
// JSON, and the contexts that resolve references while doing so. Include
// engine/assets/FieldTable.hpp, which adds the value codecs.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/JSON.hpp"
#include "engine/core/Object.hpp"

namespace engine {

class SceneObject;
class Component;
struct RegisteredType;

/// Value codecs: `static void Read(F& out, const JSON& in, ReadContext&, const JSONPath& at)`
/// and `static void Write(const F& value, JSON& out, WriteContext&)`.
/// Specialise it for a new value type (FieldCodec.hpp holds the built-in ones).
template <typename F>
struct FieldCodec;

/// Whether reading an F depends only on its JSON and the asset caches (no
/// scene references, no value already in the object): such a value can be
/// read once from a parsed file and copied into every new object.
/// FieldCodec.hpp marks the built-in types; anything else is read each time.
template <typename F>
struct Preparable : std::false_type {};

/// A field value read once, copied into each object built from the file.
class PreparedValue {
public:
    virtual ~PreparedValue() = default;
};

/// What a scene reference ({"object": id} or {"component": id}) stands for.
/// While a file is being checked nothing exists yet, so only the class of
/// the target is known; while instantiating the live target is given. An
/// empty target means a reference to something gone: it reads as null.
struct RefTarget {
    SceneObject* object = nullptr;
    Component* component = nullptr;
    /// The component's class, or for an object the class of its transform.
    const RegisteredType* type = nullptr;
};

/// Where values are read from: the file for messages, and how references are
/// resolved. The base refuses references to scene objects (configuration
/// assets and the JSON utility have none).
class ReadContext {
public:
    explicit ReadContext(std::string file = {}) : _file(std::move(file)) {}
    virtual ~ReadContext() = default;
    ReadContext(const ReadContext&) = delete;
    ReadContext& operator=(const ReadContext&) = delete;

    const std::string& file() const { return _file; }
    [[noreturn]] void Fail(const JSONPath& at, std::string detail) const {
        throw AssetError(_file, at.ToString(), std::move(detail));
    }
    /// Fails on the first member of `object` not in `allowed`, naming the
    /// members `what` has.
    void RejectUnknownMembers(const JSON& object, std::initializer_list<std::string_view> allowed, const JSONPath& at,
                              std::string_view what) const;

    virtual RefTarget ResolveObject(std::int64_t id, const JSONPath& at);
    virtual RefTarget ResolveComponent(std::int64_t id, const JSONPath& at);

private:
    std::string _file;
};

/// Where values are written to. The base refuses references to scene
/// objects; copying a live hierarchy gives them local ids.
class WriteContext {
public:
    WriteContext() = default;
    virtual ~WriteContext() = default;
    WriteContext(const WriteContext&) = delete;
    WriteContext& operator=(const WriteContext&) = delete;

    /// The local id of a live object or component.
    virtual std::int64_t IdFor(const Object& target);
};

/// Reads and writes one field of an object whose address is given as void*
/// (already adjusted to the class that declared the field).
class FieldAccessor {
public:
    virtual ~FieldAccessor() = default;
    virtual void Read(void* object, const JSON& in, ReadContext& ctx, const JSONPath& at) const = 0;
    virtual void Write(const void* object, JSON& out, WriteContext& ctx) const = 0;
    /// Reads into a scratch value: checks a value before any object exists.
    virtual void Check(const JSON& in, ReadContext& ctx, const JSONPath& at) const = 0;
    /// Whether Prepare and Assign may stand for Read (Preparable field types).
    virtual bool CanPrepare() const { return false; }
    /// Reads the value as Read would, into a value Assign copies from.
    virtual std::shared_ptr<const PreparedValue> Prepare(const JSON& in, ReadContext& ctx, const JSONPath& at) const;
    virtual void Assign(void* object, const PreparedValue& value) const;
};

namespace detail {
template <typename F>
struct PreparedOf final : PreparedValue {
    F value{};
};

template <typename B, typename F>
class MemberAccessor final : public FieldAccessor {
public:
    explicit MemberAccessor(F B::*member) : _member(member) {}
    void Read(void* object, const JSON& in, ReadContext& ctx, const JSONPath& at) const override {
        FieldCodec<F>::Read(static_cast<B*>(object)->*_member, in, ctx, at);
    }
    void Write(const void* object, JSON& out, WriteContext& ctx) const override {
        FieldCodec<F>::Write(static_cast<const B*>(object)->*_member, out, ctx);
    }
    void Check(const JSON& in, ReadContext& ctx, const JSONPath& at) const override {
        F scratch{};
        FieldCodec<F>::Read(scratch, in, ctx, at);
    }
    bool CanPrepare() const override { return Preparable<F>::value; }
    std::shared_ptr<const PreparedValue> Prepare(const JSON& in, ReadContext& ctx, const JSONPath& at) const override {
        if constexpr (Preparable<F>::value) {
            auto prepared = std::make_shared<PreparedOf<F>>();
            FieldCodec<F>::Read(prepared->value, in, ctx, at);
            return prepared;
        } else {
            return FieldAccessor::Prepare(in, ctx, at);
        }
    }
    void Assign(void* object, const PreparedValue& value) const override {
        if constexpr (Preparable<F>::value)
            static_cast<B*>(object)->*_member = static_cast<const PreparedOf<F>&>(value).value;
        else
            FieldAccessor::Assign(object, value);
    }

private:
    F B::*_member;
};
using Upcast = void* (*)(void*);
template <typename D, typename B>
void* UpcastTo(void* p) {
    return static_cast<B*>(static_cast<D*>(p));
}
}  // namespace detail

/// One field of a table: its JSON name, and the steps from the described
/// class to the base class that declares it.
struct FieldInfo {
    std::string name;
    std::vector<detail::Upcast> upcasts;
    std::unique_ptr<FieldAccessor> accessor;

    void* Adjust(void* object) const {
        for (detail::Upcast u : upcasts) object = u(object);
        return object;
    }
    void Read(void* object, const JSON& in, ReadContext& ctx, const JSONPath& at) const {
        accessor->Read(Adjust(object), in, ctx, at);
    }
    void Write(const void* object, JSON& out, WriteContext& ctx) const {
        accessor->Write(Adjust(const_cast<void*>(object)), out, ctx);
    }
    void Check(const JSON& in, ReadContext& ctx, const JSONPath& at) const { accessor->Check(in, ctx, at); }
    bool CanPrepare() const { return accessor->CanPrepare(); }
    std::shared_ptr<const PreparedValue> Prepare(const JSON& in, ReadContext& ctx, const JSONPath& at) const {
        return accessor->Prepare(in, ctx, at);
    }
    void Assign(void* object, const PreparedValue& value) const { accessor->Assign(Adjust(object), value); }
};

class FieldTableBase {
public:
    virtual ~FieldTableBase() = default;
};

/// The fields of one class, base-class fields first.
class FieldList {
public:
    explicit FieldList(std::string className) : _className(std::move(className)) {}
    FieldList(const FieldList&) = delete;
    FieldList& operator=(const FieldList&) = delete;

    const std::string& className() const { return _className; }
    const std::vector<FieldInfo>& fields() const { return _fields; }
    const FieldInfo* Find(std::string_view name) const;

    /// Reads a JSON object into the object: every member must name a field
    /// (an unknown member is an error naming it); absent fields keep their
    /// value.
    void ReadObject(void* object, const JSON& in, ReadContext& ctx, const JSONPath& at) const;
    /// Writes every field into a JSON object.
    void WriteObject(const void* object, JSON& out, WriteContext& ctx) const;

    // Building (FieldTable).
    void Add(FieldInfo info);
    FieldTableBase& Keep(std::unique_ptr<FieldTableBase> view);

private:
    std::string _className;
    std::vector<FieldInfo> _fields;
    std::vector<std::unique_ptr<FieldTableBase>> _views;
};

/// The table a class fills in its `static void DescribeFields(FieldTable<C>&)`:
///
///     static void DescribeFields(engine::FieldTable<Wheel>& fields) {
///         Base::DescribeFields(fields.Base<Base>());
///         fields.Add("_radius", &Wheel::_radius).Add("_hub", &Wheel::_hub);
///     }
///
/// DescribeFields must be accessible to the engine (public). A class that
/// declares none but inherits one gets its base's fields.
template <typename T>
class FieldTable final : public FieldTableBase {
public:
    FieldTable(FieldList& list, std::vector<detail::Upcast> upcasts) : _list(list), _upcasts(std::move(upcasts)) {}

    /// Adds a field under its JSON name. The member may be declared in a base
    /// of T. Names must be unique in the whole table.
    template <typename F, typename C>
    FieldTable& Add(std::string_view name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the described class or a base of it");
        static_assert(std::is_default_constructible_v<F>, "field types need a default constructor");
        F T::*own = member;
        _list.Add({std::string(name), _upcasts, std::make_unique<detail::MemberAccessor<T, F>>(own)});
        return *this;
    }

    /// The table seen as a base class's table, for the base's DescribeFields.
    template <typename B>
    FieldTable<B>& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>() needs a base class of T");
        std::vector<detail::Upcast> chain = _upcasts;
        chain.push_back(&detail::UpcastTo<T, B>);
        return static_cast<FieldTable<B>&>(_list.Keep(std::make_unique<FieldTable<B>>(_list, std::move(chain))));
    }

private:
    FieldList& _list;
    std::vector<detail::Upcast> _upcasts;
};

namespace detail {
template <typename B>
std::type_identity<B> DescribedClass(void (*)(FieldTable<B>&));  // abstract classes too
}

/// Types with a field table (their own or a base's).
template <typename T>
concept Describable = requires {
    detail::DescribedClass(&T::DescribeFields);
};

namespace detail {
template <typename T>
std::unique_ptr<const FieldList> BuildFieldList() {
    auto list = std::make_unique<FieldList>(ShortClassName<T>());
    FieldTable<T> table(*list, {});
    if constexpr (Describable<T>) {
        using D = typename decltype(detail::DescribedClass(&T::DescribeFields))::type;
        if constexpr (std::is_same_v<D, T>)
            T::DescribeFields(table);
        else
            D::DescribeFields(table.template Base<D>());
    }
    return list;
}
}  // namespace detail

/// The field list of a class, built on first use. A class without
/// DescribeFields has no fields.
template <typename T>
const FieldList& FieldsOf() {
    static const std::unique_ptr<const FieldList> list = detail::BuildFieldList<T>();
    return *list;
}

}  // namespace engine
