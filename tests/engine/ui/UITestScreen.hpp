#pragma once
// A screen that shows most of the toolkit at once, for looking at: a
// gradient panel, a button, a switch in both states, a scroll view of
// items clipped by its viewport, and texts in English, Russian, German and
// French. Built in code on a 1920 x 1080 reference canvas.

#include "engine/core/Runtime.hpp"
#include "engine/ui/graphics/Canvas.hpp"
#include "engine/ui/graphics/VertexHelper.hpp"

namespace engine::testing {

/// Tints a graphic's vertices from `bottom` at its lower edge to `top` at
/// its upper edge (multiplying their colours).
class VerticalGradient : public BaseMeshEffect {
public:
    Color bottom = Color::white();
    Color top = Color::white();
    void ModifyMesh(VertexHelper& vertices) override;
};

struct TestScreen {
    Canvas* canvas = nullptr;
    /// Screen points (pixels, origin bottom left) worth checking.
    Vector2 gradientTop, gradientBottom, toggleOnBackground, toggleOffBackground, buttonCentre;
};

/// Builds the screen in the runtime's active scene; sprites come from
/// tests/data/ui.
TestScreen BuildTestScreen(Runtime& runtime);

}  // namespace engine::testing
