#pragma once
// Surface values shared by colliders: a configuration asset
// (`{"type": "PhysicsMaterial", "fields": {"_friction": 0.4, "_bounciness": 0}}`).
// A collider takes its own material, else its body's, else the defaults.

#include <string_view>

#include "engine/assets/ConfigAsset.hpp"
#include "engine/assets/FieldTable.hpp"

namespace engine {

class PhysicsMaterial : public ConfigAsset {
public:
    static constexpr float DEFAULT_FRICTION = 0.4f;
    static constexpr float DEFAULT_BOUNCINESS = 0.0f;

    PhysicsMaterial() = default;
    PhysicsMaterial(float friction, float bounciness) : _friction(friction), _bounciness(bounciness) {}

    /// Coulomb friction, 0 or more.
    float friction() const { return _friction; }
    void SetFriction(float value);
    /// Restitution: 0 (no bounce) to 1 (elastic).
    float bounciness() const { return _bounciness; }
    void SetBounciness(float value);
    /// Bumped by every change, so fixtures built earlier can be refreshed.
    unsigned version() const { return _version; }
    /// Bumped by every change of any material.
    static unsigned long long changeCount() { return _changes; }

    static void DescribeFields(FieldTable<PhysicsMaterial>& fields) {
        fields.Add("_friction", &PhysicsMaterial::_friction).Add("_bounciness", &PhysicsMaterial::_bounciness);
    }

protected:
    void OnLoaded() override;

private:
    float _friction = DEFAULT_FRICTION;
    float _bounciness = DEFAULT_BOUNCINESS;
    unsigned _version = 0;
    static inline unsigned long long _changes = 0;
};

}  // namespace engine
