#pragma once
// The classes that asset files may name. Each layer registers its classes
// in one explicit function (the engine's is RegisterEngineComponents, in
// engine/EngineComponents.hpp); nothing registers itself from a static
// initialiser, since static libraries drop objects nobody refers to.
//
// Registering the same class again is harmless. A name already taken by
// another class, or a class already registered under another name, is a
// programming error: it is logged and thrown as std::logic_error.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/assets/ConfigAsset.hpp"
#include "engine/assets/FieldTable.hpp"
#include "engine/assets/RegisteredType.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/SceneEvent.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

namespace detail {
/// What every registered class has: its name, exact type and field table.
template <typename T>
std::unique_ptr<RegisteredType> NewRegisteredType(std::string name) {
    auto entry = std::make_unique<RegisteredType>(std::move(name), std::type_index(typeid(T)));
    entry->fields = &FieldsOf<T>();
    entry->throwPointer = &ThrowPointer<T>;
    return entry;
}
}  // namespace detail

class ComponentRegistry {
public:
    /// Registers T under its short class name (ShortClassName<T>()).
    template <typename T>
    static const RegisteredType& Register() {
        return Register<T>(ShortClassName<T>());
    }
    template <typename T>
    static const RegisteredType& Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "ComponentRegistry takes component classes");
        static_assert(std::is_default_constructible_v<T> && !std::is_abstract_v<T>,
                      "a registered component needs a public constructor without arguments");
        MethodRegistry::Register<T>();  // the methods scene events may call
        auto entry = detail::NewRegisteredType<T>(std::move(name));
        entry->fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
        entry->isBehaviour = std::is_base_of_v<Behaviour, T>;
        if constexpr (std::is_base_of_v<Transform, T>) {
            entry->isTransform = true;
            entry->replaceTransform = [](SceneObject& o) -> Transform* { return o.ReplaceTransform<T>(); };
        } else {
            entry->createComponent = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        }
        return Add(std::move(entry));
    }

    /// By the name used in files; nullptr when unknown.
    static const RegisteredType* Find(std::string_view name);
    /// By the exact class; nullptr when not registered.
    static const RegisteredType* Find(std::type_index type);
    template <typename T>
    static const RegisteredType* Find() {
        return Find(std::type_index(typeid(T)));
    }
    /// The plain transform, always registered.
    static const RegisteredType& TransformType();

private:
    static const RegisteredType& Add(std::unique_ptr<RegisteredType> entry);
};

class ConfigRegistry {
public:
    template <typename T>
    static const RegisteredType& Register() {
        return Register<T>(ShortClassName<T>());
    }
    template <typename T>
    static const RegisteredType& Register(std::string name) {
        static_assert(std::is_base_of_v<ConfigAsset, T>, "ConfigRegistry takes configuration asset classes");
        static_assert(std::is_default_constructible_v<T> && !std::is_abstract_v<T>,
                      "a registered configuration asset needs a public constructor without arguments");
        auto entry = detail::NewRegisteredType<T>(std::move(name));
        entry->fromConfig = [](ConfigAsset* c) -> void* { return static_cast<T*>(c); };
        entry->createConfig = []() -> std::unique_ptr<ConfigAsset> { return std::make_unique<T>(); };
        return Add(std::move(entry));
    }

    static const RegisteredType* Find(std::string_view name);
    static const RegisteredType* Find(std::type_index type);

private:
    static const RegisteredType& Add(std::unique_ptr<RegisteredType> entry);
};

}  // namespace engine
