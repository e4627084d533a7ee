#pragma once
// A text label: UTF-8 text in a font (DejaVu Sans unless another TrueType
// file is set), laid out in the rectangle by alignment, wrapped at its
// width, optionally shrunk to fit (best fit), and drawn in color.
//
// Sizes are canvas units: the text is laid out at fontSize and rendered at
// the size it takes on screen (font size times the canvas scale and the
// display density), so it stays sharp on any screen.
//
// Overflow: horizontally the text wraps at the rectangle's width (Wrap) or
// runs past it (Overflow); vertically, lines past the rectangle's height
// are dropped (Truncate) or kept (Overflow, the default). Best fit tries
// sizes from maxSize down to minSize for the largest at which every line
// fits.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/References.hpp"
#include "engine/ui/graphics/Font.hpp"
#include "engine/ui/graphics/Graphic.hpp"
#include "engine/ui/layout/LayoutElement.hpp"

namespace engine {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text : public Graphic, public ILayoutElement {
public:
    static void DescribeFields(FieldTable<Text>& fields);
    ~Text() override;

    const std::string& text() const { return _text; }
    void SetText(std::string text);
    /// The font set (file), or the default for the style when none is set.
    std::shared_ptr<Font> font() const;
    /// A font file; an empty path goes back to the default font.
    void SetFontPath(const std::string& path);
    FontStyle fontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle style);
    int fontSize() const { return _fontSize; }
    void SetFontSize(int size);
    float lineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    HorizontalWrapMode horizontalOverflow() const { return _horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return _verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    bool resizeTextForBestFit() const { return _bestFit; }
    void SetResizeTextForBestFit(bool value);
    int resizeTextMinSize() const { return _minSize; }
    void SetResizeTextMinSize(int size);
    int resizeTextMaxSize() const { return _maxSize; }
    void SetResizeTextMaxSize(int size);

    /// The lines as laid out in the current rectangle.
    std::vector<std::string> lines() const;
    int lineCount() const { return static_cast<int>(lines().size()); }
    /// The font size used (the best fit's choice, or fontSize).
    int resolvedFontSize() const;

    // Layout sizes: the unwrapped width, and the height at the current width.
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float minHeight() const override { return 0; }
    float preferredHeight() const override;

protected:
    void OnPopulateMesh(VertexHelper& vertices) const override;
    SDL_Texture* MainTexture(UIDrawContext& context) const override;
    bool drawsWithoutTexture() const override { return false; }

private:
    struct Layout {
        std::vector<std::string> lines;
        std::vector<float> widths;
        int fontSize = 0;
        float lineHeight = 0;
        float width = 0;   // widest line
        float height = 0;  // all lines
    };
    /// Lays the text out for a rectangle of this size (cached).
    const Layout& LayoutFor(Vector2 size) const;
    void Changed();

    std::string _text;
    ResourceRef _font;
    FontStyle _fontStyle = FontStyle::Normal;
    int _fontSize = 14;
    float _lineSpacing = 1.0f;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode _horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode _verticalOverflow = VerticalWrapMode::Overflow;
    bool _bestFit = false;
    int _minSize = 10;
    int _maxSize = 40;

    mutable Layout _layout;
    mutable bool _layoutValid = false;
    mutable Vector2 _layoutSize;
};

}  // namespace engine
