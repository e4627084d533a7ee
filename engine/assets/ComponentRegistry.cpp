#include "engine/assets/ComponentRegistry.hpp"

#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

struct TypeTable {
    explicit TypeTable(const char* what) : kind(what) {}
    const char* kind;
    std::vector<std::unique_ptr<RegisteredType>> entries;  // stable addresses
    std::unordered_map<std::string, const RegisteredType*> byName;
    std::unordered_map<std::type_index, const RegisteredType*> byType;

    const RegisteredType& Add(std::unique_ptr<RegisteredType> entry) {
        auto named = byName.find(entry->name);
        auto typed = byType.find(entry->type);
        if (named != byName.end() && named->second->type == entry->type) return *named->second;
        std::string problem;
        if (named != byName.end())
            problem = std::string(kind) + " name \"" + entry->name + "\" is already taken by another class";
        else if (typed != byType.end())
            problem = std::string(kind) + " class is already registered as \"" + typed->second->name + "\", not \"" +
                      entry->name + "\"";
        if (!problem.empty()) {
            Log::Error("Register: " + problem);
            throw std::logic_error(problem);
        }
        const RegisteredType& added = *entry;
        byName.emplace(entry->name, &added);
        byType.emplace(entry->type, &added);
        entries.push_back(std::move(entry));
        return added;
    }
    const RegisteredType* Find(std::string_view name) const {
        auto it = byName.find(std::string(name));
        return it == byName.end() ? nullptr : it->second;
    }
    const RegisteredType* Find(std::type_index type) const {
        auto it = byType.find(type);
        return it == byType.end() ? nullptr : it->second;
    }
};

TypeTable& Components() {
    static TypeTable table = [] {
        TypeTable t("component");
        auto transform = std::make_unique<RegisteredType>("Transform", std::type_index(typeid(Transform)));
        transform->fields = &FieldsOf<Transform>();
        transform->throwPointer = &detail::ThrowPointer<Transform>;
        transform->fromComponent = [](Component* c) -> void* { return static_cast<Transform*>(c); };
        transform->isTransform = true;
        transform->isBuiltIn = true;
        t.Add(std::move(transform));
        return t;
    }();
    return table;
}

TypeTable& Configs() {
    static TypeTable table("configuration asset");
    return table;
}

}  // namespace

const RegisteredType* ComponentRegistry::Find(std::string_view name) { return Components().Find(name); }
const RegisteredType* ComponentRegistry::Find(std::type_index type) { return Components().Find(type); }
const RegisteredType& ComponentRegistry::TransformType() {
    return *Components().Find(std::type_index(typeid(Transform)));
}
const RegisteredType& ComponentRegistry::Add(std::unique_ptr<RegisteredType> entry) {
    return Components().Add(std::move(entry));
}

const RegisteredType* ConfigRegistry::Find(std::string_view name) { return Configs().Find(name); }
const RegisteredType* ConfigRegistry::Find(std::type_index type) { return Configs().Find(type); }
const RegisteredType& ConfigRegistry::Add(std::unique_ptr<RegisteredType> entry) {
    return Configs().Add(std::move(entry));
}

}  // namespace engine
