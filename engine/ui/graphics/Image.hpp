#pragma once
// A picture over the rectangle: a sprite tinted by color, or a plain
// rectangle of color without one.
//
// Simple stretches the sprite over the rectangle (or, with preserveAspect,
// fits it inside at its own aspect ratio, centred). Sliced draws it in nine
// parts: the corners at their natural size, the edges stretched along
// their length and the centre both ways (or left out, without fillCenter),
// so panels and buttons keep crisp borders at any size. The border widths
// (left, bottom, right, top) are in sprite pixels; a rectangle too small
// for its borders shrinks them in proportion.
//
// A sprite pixel is 100 / pixelsPerUnit canvas units (a sprite of 100
// pixels per unit shows pixel for unit), divided by
// pixelsPerUnitMultiplier for the borders of sliced images.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/References.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteBinding.hpp"
#include "engine/ui/graphics/Graphic.hpp"
#include "engine/ui/layout/LayoutElement.hpp"

namespace engine {

class Image : public Graphic, public ILayoutElement {
public:
    static void DescribeFields(FieldTable<Image>& fields);
    ~Image() override;

    enum class Type { Simple = 0, Sliced = 1 };

    /// The sprite, loaded from the authored reference on first use; null
    /// when none is set or it cannot be read.
    const std::shared_ptr<Sprite>& sprite() const;
    void SetSprite(std::shared_ptr<Sprite> sprite);
    Type type() const { return _type; }
    void SetType(Type type);
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value);
    bool fillCenter() const { return _fillCenter; }
    void SetFillCenter(bool value);
    /// Left, bottom, right, top, in sprite pixels.
    std::array<float, 4> border() const { return _border; }
    void SetBorder(std::array<float, 4> border);
    float pixelsPerUnitMultiplier() const { return _pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float value);
    bool hasBorder() const;

    /// Canvas units per sprite pixel.
    float unitsPerSpritePixel() const;
    /// Resizes the rectangle to the sprite's natural size.
    void SetNativeSize();

    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float minHeight() const override { return 0; }
    float preferredHeight() const override;

protected:
    void OnPopulateMesh(VertexHelper& vertices) const override;
    SDL_Texture* MainTexture(UIDrawContext& context) const override;

private:
    void PopulateSliced(VertexHelper& vertices, const Rect& r, Color32 c) const;

    SpriteRef _spriteRef;
    Type _type = Type::Simple;
    bool _preserveAspect = false;
    bool _fillCenter = true;
    std::array<float, 4> _border{0, 0, 0, 0};
    float _pixelsPerUnitMultiplier = 1.0f;

    SpriteBinding _spriteBinding;
};

}  // namespace engine
