/*
 * Keeps friction within 0 to 1e6 and bounciness within 0 to 1 in the setters and after loading,
 * logging and replacing values that are not finite.
 */
#include "engine/physics/PhysicsMaterial.hpp"

#include <cmath>

#include "engine/core/Log.hpp"

namespace engine {

namespace {
float Sanitised(float value, float lo, float hi, float fallback, const char* what) {
    if (!std::isfinite(value)) {
        Log::Error(std::string("PhysicsMaterial: ") + what + " must be a finite number");
        return fallback;
    }
    return value < lo ? lo : (value > hi ? hi : value);
}
}  // namespace

void PhysicsMaterial::SetFriction(float value) {
    _friction = Sanitised(value, 0.0f, 1e6f, _friction, "friction");
    ++_version;
    ++_changes;
}

void PhysicsMaterial::SetBounciness(float value) {
    _bounciness = Sanitised(value, 0.0f, 1.0f, _bounciness, "bounciness");
    ++_version;
    ++_changes;
}

void PhysicsMaterial::OnLoaded() {
    // Loading has already overwritten the field, so no earlier value is left to keep and a bad one
    // becomes the default.
    _friction = Sanitised(_friction, 0.0f, 1e6f, DEFAULT_FRICTION, "friction");
    _bounciness = Sanitised(_bounciness, 0.0f, 1.0f, DEFAULT_BOUNCINESS, "bounciness");
}

}  // namespace engine
