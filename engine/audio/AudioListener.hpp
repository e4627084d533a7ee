#pragma once
// The ears of the scene. Output is 2D (no positions, no panning by place),
// so the listener does not change what is heard; the system counts active
// listeners and warns once when more than one is active at a time.

#include <string_view>

#include "engine/core/Behaviour.hpp"

namespace engine {

class AudioListener : public Behaviour {
public:
protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    bool _counted = false;
};

}  // namespace engine
