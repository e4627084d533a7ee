/*
 * Lays text out in canvas units and renders it to a texture at its size on the output. LayoutFor
 * does the wrapping, best fit and truncation and caches one result, which OnPopulateMesh uses to
 * place a single quad and MainTexture uses to render the same lines. The two must agree on the
 * rectangle size and the alignment, or the picture would not match its quad. Setters go through
 * Changed, which drops the cached layout. The preferred sizes bypass that cache and measure at the
 * authored font size.
 */
#include "engine/ui/graphics/Text.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/assets/FieldTable.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/graphics/UIRenderer.hpp"
#include "engine/ui/layout/RectTransform.hpp"

namespace engine {

void Text::DescribeFields(FieldTable<Text>& fields) {
    Graphic::DescribeFields(fields.Base<Graphic>());
    fields.Add("_text", &Text::_text)
        .Add("_font", &Text::_font)
        .Add("_fontStyle", &Text::_fontStyle)
        .Add("_fontSize", &Text::_fontSize)
        .Add("_lineSpacing", &Text::_lineSpacing)
        .Add("_alignment", &Text::_alignment)
        .Add("_horizontalOverflow", &Text::_horizontalOverflow)
        .Add("_verticalOverflow", &Text::_verticalOverflow)
        .Add("_bestFit", &Text::_bestFit)
        .Add("_minSize", &Text::_minSize)
        .Add("_maxSize", &Text::_maxSize);
}

Text::~Text() = default;

void Text::Changed() {
    // LayoutFor compares only the rectangle size, so a change to any other input must clear this
    // flag or the old lines would stay.
    _layoutValid = false;
    SetAllDirty();
}

void Text::SetText(std::string text) {
    // Setting the same text again, as a label updated every frame may do, keeps the layout and the
    // mesh.
    if (text == _text) return;
    _text = std::move(text);
    Changed();
}

std::shared_ptr<Font> Text::font() const {
    // A font file that is set wins; the style only picks among the default fonts.
    if (_font) return Font::Load(_font.filePath());
    return Font::Default(_fontStyle);
}

void Text::SetFontPath(const std::string& path) {
    _font = path.empty() ? ResourceRef() : ResourceRef(path, path);
    Changed();
}

void Text::SetFontStyle(FontStyle style) {
    _fontStyle = style;
    Changed();
}
void Text::SetFontSize(int size) {
    _fontSize = size;
    Changed();
}
void Text::SetLineSpacing(float spacing) {
    _lineSpacing = spacing;
    Changed();
}
void Text::SetAlignment(TextAnchor alignment) {
    _alignment = alignment;
    Changed();
}
void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    _horizontalOverflow = mode;
    Changed();
}
void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    _verticalOverflow = mode;
    Changed();
}
void Text::SetResizeTextForBestFit(bool value) {
    _bestFit = value;
    Changed();
}
void Text::SetResizeTextMinSize(int size) {
    _minSize = size;
    Changed();
}
void Text::SetResizeTextMaxSize(int size) {
    _maxSize = size;
    Changed();
}

const Text::Layout& Text::LayoutFor(Vector2 size) const {
    // The returned reference is to the one cached layout, so a later call with another size
    // overwrites what the caller holds.
    if (_layoutValid && _layoutSize == size) return _layout;
    _layoutValid = true;
    _layoutSize = size;
    _layout = Layout{};
    std::shared_ptr<Font> f = font();
    // The empty layout counts as valid too and keeps fontSize 0, which resolvedFontSize replaces
    // with the authored size.
    if (!f || _text.empty()) return _layout;

    bool wrap = _horizontalOverflow == HorizontalWrapMode::Wrap;
    // A width of 0 asks for lines without wrapping, as in preferredWidth.
    float wrapWidth = wrap ? size.x : 0.0f;
    float spacing = std::isfinite(_lineSpacing) ? _lineSpacing : 1.0f;
    auto lineHeight = [&](int s) { return static_cast<float>(f->LineSkip(s)) * spacing; };
    auto fitsAt = [&](int s) {
        std::vector<std::string> lines = f->Wrap(_text, s, wrapWidth);
        if (static_cast<float>(lines.size()) * lineHeight(s) > size.y) return false;
        // Wrapped lines are judged by their total height alone; their width was already given to
        // Wrap.
        if (!wrap)
            for (const std::string& l : lines)
                if (static_cast<float>(f->Width(l, s)) > size.x) return false;
        return true;
    };

    int fontSize = std::clamp(_fontSize, Font::MIN_SIZE, Font::MAX_SIZE);
    if (_bestFit) {
        // Taking the smaller and larger of the two lets the limits be set in either order.
        int lo = std::clamp(std::min(_minSize, _maxSize), Font::MIN_SIZE, Font::MAX_SIZE);
        int hi = std::clamp(std::max(_minSize, _maxSize), Font::MIN_SIZE, Font::MAX_SIZE);
        // The largest size that fits; the smallest when none does.
        fontSize = lo;
        // Binary search, which counts on every size below a fitting one fitting too. From 10 to 40
        // it tries 25 first; if that fits, it goes on with 26 to 40 and tries 33.
        while (lo <= hi) {
            int mid = lo + (hi - lo) / 2;
            if (fitsAt(mid)) {
                fontSize = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    _layout.fontSize = fontSize;
    _layout.lineHeight = lineHeight(fontSize);
    _layout.lines = f->Wrap(_text, fontSize, wrapWidth);
    if (_verticalOverflow == VerticalWrapMode::Truncate) {
        float h = _layout.lineHeight > 0 ? size.y / _layout.lineHeight : 0.0f;
        // Only whole lines stay: a height of 50 with lines of 14 gives 3.57 and keeps 3. The small
        // addition saves the last line when rounding turns an exact 3 into 2.99999.
        auto keep = static_cast<std::size_t>(std::max(0.0f, std::floor(h + 1e-4f)));
        if (_layout.lines.size() > keep) _layout.lines.resize(keep);
    }
    for (const std::string& l : _layout.lines) {
        auto w = static_cast<float>(f->Width(l, fontSize));
        _layout.widths.push_back(w);
        _layout.width = std::max(_layout.width, w);
    }
    _layout.height = static_cast<float>(_layout.lines.size()) * _layout.lineHeight;
    return _layout;
}

std::vector<std::string> Text::lines() const { return LayoutFor(rectTransform().rect().size()).lines; }

int Text::resolvedFontSize() const {
    const Layout& l = LayoutFor(rectTransform().rect().size());
    return l.fontSize > 0 ? l.fontSize : _fontSize;
}

float Text::preferredWidth() const {
    std::shared_ptr<Font> f = font();
    if (!f || _text.empty()) return 0;
    int size = std::clamp(_fontSize, Font::MIN_SIZE, Font::MAX_SIZE);
    float w = 0;
    for (const std::string& l : f->Wrap(_text, size, 0)) w = std::max(w, static_cast<float>(f->Width(l, size)));
    return w;
}

float Text::preferredHeight() const {
    std::shared_ptr<Font> f = font();
    if (!f || _text.empty()) return 0;
    int size = std::clamp(_fontSize, Font::MIN_SIZE, Font::MAX_SIZE);
    // The wrapped height depends on the current width, so the width has to be settled before this
    // is asked.
    float width = _horizontalOverflow == HorizontalWrapMode::Wrap ? rectTransform().RawSize().x : 0.0f;
    float spacing = std::isfinite(_lineSpacing) ? _lineSpacing : 1.0f;
    return static_cast<float>(f->Wrap(_text, size, width).size()) * static_cast<float>(f->LineSkip(size)) * spacing;
}

void Text::OnPopulateMesh(VertexHelper& vertices) const {
    Rect r = rectTransform().RawRect();
    const Layout& l = LayoutFor(r.size());
    bool anything = std::any_of(l.lines.begin(), l.lines.end(), [](const std::string& s) { return !s.empty(); });
    // Text made only of empty lines adds no quad, and neither does a block without positive width
    // and height.
    if (!anything || !(l.width > 0) || !(l.height > 0)) return;
    float ax = AlignmentOnAxis(_alignment, 0), ay = AlignmentOnAxis(_alignment, 1);
    float x = r.xMin() + (r.width - l.width) * ax;
    // For ay = 0.5, a rectangle 100 high and text 40 high, the block starts 30 below the upper
    // edge.
    float top = r.yMax() - (r.height - l.height) * ay;
    AddQuad(vertices, Rect{x, top - l.height, l.width, l.height}, Color32::From(color()));
}

SDL_Texture* Text::MainTexture(UIDrawContext& context) const {
    Rect r = rectTransform().RawRect();
    const Layout& l = LayoutFor(r.size());
    if (l.lines.empty() || !context.cache) return nullptr;
    std::shared_ptr<Font> f = font();
    if (!f) return nullptr;

    // The size the text takes on the output, so that it renders crisp.
    float scale = std::fabs(transform().lossyScale().y) * context.outputScale;
    if (!(scale > 0) || !std::isfinite(scale)) return nullptr;
    // Text laid out at 14 with a scale of 2 is rendered at 28 pixels. The quad keeps its size in
    // canvas units.
    int pixelSize = std::clamp(static_cast<int>(std::lround(static_cast<float>(l.fontSize) * scale)), Font::MIN_SIZE,
                               Font::MAX_SIZE);
    float spacing = std::isfinite(_lineSpacing) ? _lineSpacing : 1.0f;
    float ax = AlignmentOnAxis(_alignment, 0);

    // Whatever changes the rendered pixels must be part of the key, or texts that look different
    // would share a texture. Color is left out because it comes from the vertices. The separator
    // keeps neighbouring values from running together.
    std::string key = f->path();
    key += '\x1f' + std::to_string(pixelSize) + '\x1f' + std::to_string(ax) + '\x1f' + std::to_string(spacing) + '\x1f';
    for (const std::string& line : l.lines) {
        key += line;
        key += '\n';
    }
    // TextTexture calls this before it returns, and only when the key is missing, so capturing
    // locals by reference holds.
    return context.cache->TextTexture(context.renderer, key, [&]() -> SDL_Surface* {
        TTF_Font* ttf = f->AtSize(pixelSize);
        if (!ttf) return nullptr;
        int lineSkip = static_cast<int>(std::lround(static_cast<float>(TTF_FontLineSkip(ttf)) * spacing));
        std::vector<SDL_Surface*> rendered;
        int width = 1;
        for (const std::string& line : l.lines) {
            SDL_Surface* s =
                line.empty() ? nullptr : TTF_RenderUTF8_Blended(ttf, line.c_str(), SDL_Color{255, 255, 255, 255});
            if (s) width = std::max(width, s->w);
            // Empty or failed lines are kept as null so that the index still gives the row.
            rendered.push_back(s);
        }
        int height = std::max(1, lineSkip * static_cast<int>(l.lines.size()));
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (out) {
            SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
            for (std::size_t i = 0; i < rendered.size(); ++i) {
                SDL_Surface* s = rendered[i];
                if (!s) continue;
                // Copies the glyphs' alpha as it is; blending onto the transparent surface would
                // not carry it over unchanged.
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                SDL_Rect at{static_cast<int>(std::lround(static_cast<float>(width - s->w) * ax)),
                            static_cast<int>(i) * lineSkip, s->w, s->h};
                SDL_BlitSurface(s, nullptr, out, &at);
            }
        }
        for (SDL_Surface* s : rendered)
            if (s) SDL_FreeSurface(s);
        return out;
    });
}

}  // namespace engine
