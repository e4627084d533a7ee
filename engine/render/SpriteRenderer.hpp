#pragma once
// Draws a sprite in the world with the object's full world matrix
// (rotation, scale and mirroring included).
//
// Draw order: lower sortingOrder first; then greater world z first (farther
// from the camera); then the renderer created first. The tint multiplies
// the image's colour and alpha.

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/References.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Bounds.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteBinding.hpp"

namespace engine {

template <typename T>
class FieldTable;

class SpriteRenderer : public Behaviour {
public:
    static void DescribeFields(FieldTable<SpriteRenderer>& fields);
    ~SpriteRenderer() override;

    /// The sprite, loaded from the authored reference on first use; null
    /// when there is none or it cannot be read.
    const std::shared_ptr<Sprite>& sprite() const;
    void SetSprite(std::shared_ptr<Sprite> sprite);

    Color color() const { return _color; }
    void SetColor(Color color) { _color = color; }
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    /// Mirrors the image about the pivot, in the object's own axes.
    bool flipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool flipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }

    /// World-space box around the drawn quad; without a sprite, an empty box
    /// at the object's position.
    Bounds bounds() const;
    /// The quad's box in the object's own space (flips applied).
    Bounds localBounds() const;
    /// The image's corners in world space: bottom-left, top-left, top-right,
    /// bottom-right of the picture as authored (so a flip swaps places).
    std::array<Vector3, 4> WorldCorners() const;

    /// Whether this renderer takes part in drawing: active, enabled, with a
    /// sprite.
    bool isVisible() const;

    /// Renderers that are enabled and active, in no particular order.
    static const std::vector<SpriteRenderer*>& enabledRenderers();
    /// True when a draws before b.
    static bool DrawsBefore(const SpriteRenderer& a, const SpriteRenderer& b);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    SpriteRef _spriteRef;
    Color _color = Color::white();
    int _sortingOrder = 0;
    bool _flipX = false;
    bool _flipY = false;

    SpriteBinding _spriteBinding;
    std::size_t _enabledSlot = static_cast<std::size_t>(-1);
};

}  // namespace engine
