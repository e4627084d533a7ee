#pragma once
// A class known to the asset loaders: its name in asset files, how to make
// one, and its field table. Components and configuration assets register
// through ComponentRegistry and ConfigRegistry.

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "engine/assets/FieldList.hpp"

namespace engine {

class Component;
class ConfigAsset;
class SceneObject;
class Transform;

struct RegisteredType {
    RegisteredType(std::string name_, std::type_index type_) : name(std::move(name_)), type(type_) {}
    RegisteredType(const RegisteredType&) = delete;
    RegisteredType& operator=(const RegisteredType&) = delete;

    std::string name;
    std::type_index type;
    const FieldList* fields = nullptr;
    /// Throws a null pointer of the class; IsA catches it as a base.
    void (*throwPointer)() = nullptr;

    // Components.
    std::unique_ptr<Component> (*createComponent)() = nullptr;
    /// For transform classes: replaces an object's transform with a new one.
    Transform* (*replaceTransform)(SceneObject&) = nullptr;
    /// From the component to the described class, for its field table.
    void* (*fromComponent)(Component*) = nullptr;
    bool isTransform = false;
    bool isBehaviour = false;
    /// The plain transform: set by an object's "transform" block only.
    bool isBuiltIn = false;

    // Configuration assets.
    std::unique_ptr<ConfigAsset> (*createConfig)() = nullptr;
    void* (*fromConfig)(ConfigAsset*) = nullptr;

    /// Whether an instance of this class is a U (U itself or a public base).
    /// Answered without an instance, so files can be checked before anything
    /// is built; the answer is cached per U.
    template <typename U>
    bool IsA() const {
        std::type_index key(typeid(U));
        if (auto it = _isA.find(key); it != _isA.end()) return it->second;
        bool result = false;
        try {
            throwPointer();
        } catch (U*) {
            result = true;
        } catch (...) {
        }
        _isA.emplace(key, result);
        return result;
    }

private:
    mutable std::unordered_map<std::type_index, bool> _isA;
};

namespace detail {
template <typename T>
[[noreturn]] void ThrowPointer() {
    throw static_cast<T*>(nullptr);
}
}  // namespace detail

}  // namespace engine
