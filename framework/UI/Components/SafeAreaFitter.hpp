#pragma once
// Stretches its UI rectangle over the screen's safe area (the part free of
// notches and rounded corners) by setting its anchors; offsets stay.

#include <string_view>

#include "engine/core/Behaviour.hpp"

namespace engine {
template <typename T>
class FieldTable;
}

namespace Tavelic::UI::Components {

class SafeAreaFitter : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<SafeAreaFitter>& fields);

    /// Anchors at the safe area's corners as fractions of the screen.
    void Fit();

protected:
    void OnCreated() override;

private:
    bool _fitOnAwake = false;
};

}  // namespace Tavelic::UI::Components
