/*
 * Turns a sprite, or a plain color, into the quads and texture of a UI graphic. Setters store a
 * value and mark the graphic dirty; OnPopulateMesh builds one quad or, through PopulateSliced, up
 * to nine, and MainTexture asks the render system for the sprite at the detail it is drawn with.
 * Both reach the sprite through sprite(), which resolves the stored reference by way of the
 * binding. unitsPerSpritePixel is the shared scale behind preferred sizes, border widths and
 * sliced texture detail.
 */
#include "engine/ui/graphics/Image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/FieldTable.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/graphics/Canvas.hpp"
#include "engine/ui/graphics/UIRenderer.hpp"
#include "engine/ui/layout/RectTransform.hpp"

namespace engine {

void Image::DescribeFields(FieldTable<Image>& fields) {
    Graphic::DescribeFields(fields.Base<Graphic>());
    fields.Add("_sprite", &Image::_spriteRef)
        .Add("_type", &Image::_type)
        .Add("_preserveAspect", &Image::_preserveAspect)
        .Add("_fillCenter", &Image::_fillCenter)
        .Add("_border", &Image::_border)
        .Add("_pixelsPerUnitMultiplier", &Image::_pixelsPerUnitMultiplier);
}

Image::~Image() = default;

const std::shared_ptr<Sprite>& Image::sprite() const { return _spriteBinding.Resolve(_spriteRef); }

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    _spriteBinding.Bind(_spriteRef, std::move(sprite));
    // A new sprite can change the preferred size too, so more than the vertices is marked dirty
    // here.
    SetAllDirty();
}

void Image::SetType(Type type) {
    _type = type;
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool value) {
    _preserveAspect = value;
    SetVerticesDirty();
}
void Image::SetFillCenter(bool value) {
    _fillCenter = value;
    SetVerticesDirty();
}
void Image::SetBorder(std::array<float, 4> border) {
    _border = border;
    SetVerticesDirty();
}
void Image::SetPixelsPerUnitMultiplier(float value) {
    _pixelsPerUnitMultiplier = value;
    SetVerticesDirty();
}

bool Image::hasBorder() const {
    return std::any_of(_border.begin(), _border.end(), [](float b) { return b > 0; });
}

float Image::unitsPerSpritePixel() const {
    const std::shared_ptr<Sprite>& s = sprite();
    float ppu = s ? s->pixelsPerUnit() : Sprite::DEFAULT_PIXELS_PER_UNIT;
    Canvas* c = canvas();
    float reference = c ? c->referencePixelsPerUnit() : 100.0f;
    // With a reference of 100 and a sprite of 50 pixels per unit, k is 2: one sprite pixel covers
    // two canvas units. Anything that would not give a finite, positive scale gives 1 instead.
    float k = ppu > 0 ? reference / ppu : 1.0f;
    return std::isfinite(k) && k > 0 ? k : 1.0f;
}

float Image::preferredWidth() const {
    const std::shared_ptr<Sprite>& s = sprite();
    return s ? s->width() * unitsPerSpritePixel() : 0.0f;
}

float Image::preferredHeight() const {
    const std::shared_ptr<Sprite>& s = sprite();
    return s ? s->height() * unitsPerSpritePixel() : 0.0f;
}

void Image::SetNativeSize() {
    if (!sprite()) return;
    RectTransform& r = rectTransform();
    // With both anchors at one point, the size delta is the whole size and not an addition to a
    // stretched one.
    r.SetAnchorMax(r.anchorMin());
    r.SetSizeDelta({preferredWidth(), preferredHeight()});
    SetAllDirty();
}

void Image::OnPopulateMesh(VertexHelper& vertices) const {
    Rect r = rectTransform().RawRect();
    Color32 c = Color32::From(color());
    const std::shared_ptr<Sprite>& s = sprite();
    // preserveAspect has no effect on this path. A sliced image without a positive border falls
    // through to the single quad.
    if (s && _type == Type::Sliced && hasBorder()) {
        PopulateSliced(vertices, r, c);
        return;
    }
    if (s && _preserveAspect && s->width() > 0 && s->height() > 0 && r.width > 0 && r.height > 0) {
        float spriteAspect = s->width() / s->height();
        float rectAspect = r.width / r.height;
        // A 200 by 100 sprite in a 100 by 100 rectangle has aspect 2 against 1, so the full width
        // is kept, h becomes 50 and y moves by 25 to centre it.
        if (spriteAspect > rectAspect) {
            float h = r.width / spriteAspect;
            r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        } else {
            float w = r.height * spriteAspect;
            r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        }
    }
    AddQuad(vertices, r, c);
}

void Image::PopulateSliced(VertexHelper& vertices, const Rect& r, Color32 c) const {
    // Needs a sprite: the pointer is not checked here, and OnPopulateMesh calls this only after
    // testing it.
    const Sprite& s = *sprite();
    float sw = std::max(s.width(), 1e-6f), sh = std::max(s.height(), 1e-6f);
    float mult =
        _pixelsPerUnitMultiplier > 0 && std::isfinite(_pixelsPerUnitMultiplier) ? _pixelsPerUnitMultiplier : 1.0f;
    // A multiplier of 2 halves the drawn borders; the texture coordinates do not depend on it.
    float k = unitsPerSpritePixel() / mult;
    auto clampBorder = [](float b) { return std::isfinite(b) && b > 0 ? b : 0.0f; };
    float bl = clampBorder(_border[0]), bb = clampBorder(_border[1]), br = clampBorder(_border[2]),
          bt = clampBorder(_border[3]);
    // Borders in canvas units, shrunk together when the rectangle is too small.
    float l = bl * k, b = bb * k, rr = br * k, t = bt * k;
    float w = std::fabs(r.width), h = std::fabs(r.height);
    // With l = 30, rr = 10 and w = 20, f is 0.5 and the borders become 15 and 5, which just meet.
    // The texture coordinates keep the full border, so corners are squeezed, not cropped.
    if (l + rr > w && l + rr > 0) {
        float f = w / (l + rr);
        l *= f, rr *= f;
    }
    if (b + t > h && b + t > 0) {
        float f = h / (b + t);
        b *= f, t *= f;
    }
    float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
    // Borders of 10 pixels on a sprite 40 wide put the inner cuts at 0.25 and 0.75.
    float us[4] = {0, std::min(bl / sw, 1.0f), std::max(1.0f - br / sw, 0.0f), 1};
    float vs[4] = {0, std::min(bb / sh, 1.0f), std::max(1.0f - bt / sh, 0.0f), 1};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !_fillCenter) continue;
            // Sides without a border, or a centre closed up by shrunken borders, leave cells with
            // no area.
            if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
            AddQuad(vertices, Rect::MinMax({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}), c, {us[x], vs[y]},
                    {us[x + 1], vs[y + 1]});
        }
}

SDL_Texture* Image::MainTexture(UIDrawContext& context) const {
    const std::shared_ptr<Sprite>& s = sprite();
    if (!s || !context.render) return nullptr;
    // Raster detail: output pixels per sprite pixel, as drawn.
    Vector3 ls = transform().lossyScale();
    float screenPerUnit = std::max(std::fabs(ls.x), std::fabs(ls.y));
    float detail;
    // Corners are drawn at a fixed scale, so the detail follows that scale and not the rectangle's
    // size.
    if (_type == Type::Sliced && hasBorder()) {
        float mult = _pixelsPerUnitMultiplier > 0 ? _pixelsPerUnitMultiplier : 1.0f;
        detail = unitsPerSpritePixel() / mult * screenPerUnit;
    } else {
        Rect r = rectTransform().RawRect();
        // The more enlarged axis decides: a 100 by 100 sprite over 200 by 50 units gives max(2,
        // 0.5) = 2.
        detail = std::max(std::fabs(r.width) / std::max(s->width(), 1e-6f),
                          std::fabs(r.height) / std::max(s->height(), 1e-6f)) *
                 screenPerUnit;
    }
    if (!std::isfinite(detail) || !(detail > 0)) detail = 1;
    return context.render->SpriteTexture(*s, detail * context.outputScale);
}

}  // namespace engine
