/*
 * Builds a sample screen with a shaded backdrop, a button, two switches, a scroll view and a grid
 * of texts, and returns the canvas with points on it worth sampling. A small builder creates the
 * objects, each helper resting on the one that makes a bare rectangle. The runtime owns all the
 * objects; the builder only hands out references to them. A mesh modifier shades the backdrop by
 * changing its vertex colours.
 */
#include "engine/ui/UITestScreen.hpp"

#include <string>

#include "engine/render/Sprite.hpp"
#include "engine/ui/events/Button.hpp"
#include "engine/ui/events/ScrollRect.hpp"
#include "engine/ui/graphics/Graphic.hpp"
#include "engine/ui/graphics/Image.hpp"
#include "engine/ui/graphics/Mask.hpp"
#include "engine/ui/graphics/Text.hpp"
#include "engine/ui/layout/CanvasScaler.hpp"
#include "engine/ui/layout/ContentSizeFitter.hpp"
#include "engine/ui/layout/GridLayoutGroup.hpp"
#include "engine/ui/layout/LayoutGroup.hpp"
#include "engine/ui/layout/RectTransform.hpp"
#include "engine/ui/layout/RectTransformUtility.hpp"

namespace engine::testing {

// Tints each vertex by its height in the graphic's rect, from bottom at t = 0 to top at t = 1. The
// tint multiplies the colour already there, so a white graphic shows the gradient unchanged and
// another keeps its own hue and alpha. Does nothing when inactive or without a graphic.
void VerticalGradient::ModifyMesh(VertexHelper& vertices) {
    Graphic* g = graphic();
    if (!IsActive() || !g) return;
    Rect r = g->rectTransform().rect();
    for (int i = 0; i < vertices.currentVertCount(); ++i) {
        UIVertex v;
        vertices.PopulateUIVertex(v, i);
        // With yMin -500 and height 1000, y = 470 gives t = 0.97. A rect with no height takes the
        // middle colour, which avoids dividing by zero.
        float t = r.height > 0 ? Clamp01((v.position.y - r.yMin()) / r.height) : 0.5f;
        Color c = v.color.ToColor() * Color::Lerp(bottom, top, t);
        v.color = Color32::From(c);
        vertices.SetUIVertex(v, i);
    }
}

namespace {

std::string Data(const char* name) { return std::string(HAULSTEAD_TEST_DATA) + "/ui/" + name; }

struct Builder {
    Runtime& runtime;

    // Position runs from the anchor point in the parent to this rect's pivot; with the defaults
    // both are centres, so {0, 0} is centred.
    RectTransform& Rect(const std::string& name, Transform& parent, Vector2 position, Vector2 size,
                        Vector2 anchor = {0.5f, 0.5f}, Vector2 pivot = {0.5f, 0.5f}) {
        SceneObject& o = runtime.CreateObject(name, &parent);
        // The object's transform is replaced here, so the returned reference must come from this
        // call and not from an earlier transform().
        auto* r = o.ReplaceTransform<RectTransform>();
        // Both anchors are the same point, so the rect does not stretch with its parent and the
        // size delta is its actual size.
        r->SetAnchors(anchor, anchor);
        r->SetPivot(pivot);
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(position);
        return *r;
    }
    Image& Panel(const std::string& name, Transform& parent, Vector2 position, Vector2 size, Color color,
                 float border = 16) {
        RectTransform& r = Rect(name, parent, position, size);
        auto* image = r.sceneObject().AddComponent<Image>();
        image->SetSprite(Sprite::Load(Data("panel.svg")));
        image->SetType(Image::Type::Sliced);
        // Sliced drawing keeps the corners inside this border unstretched, so one sprite serves
        // panels of many sizes.
        image->SetBorder({border, border, border, border});
        image->SetColor(color);
        return *image;
    }
    Text& Label(const std::string& name, Transform& parent, Vector2 position, Vector2 size, const std::string& text,
                int fontSize, Color color = {0.1f, 0.1f, 0.15f, 1}, TextAnchor alignment = TextAnchor::MiddleCenter,
                FontStyle style = FontStyle::Normal) {
        RectTransform& r = Rect(name, parent, position, size);
        auto* t = r.sceneObject().AddComponent<Text>();
        t->SetText(text);
        t->SetFontSize(fontSize);
        t->SetColor(color);
        t->SetAlignment(alignment);
        t->SetFontStyle(style);
        return *t;
    }
    /// A switch drawn as a knob over a coloured track.
    Image& Switch(const std::string& name, Transform& parent, Vector2 position, bool on) {
        Image& track = Panel(name, parent, position, {160, 72},
                             on ? Color{0.30f, 0.75f, 0.35f, 1} : Color{0.62f, 0.62f, 0.66f, 1}, 24);
        track.sceneObject().AddComponent<Button>();
        // The 60-wide knob at 44 reaches 74 of the track's half-width of 80, leaving a gap of 6,
        // the same as above and below it in the 72-high track.
        Image& knob = Panel(name + "Knob", track.rectTransform(), {on ? 44.0f : -44.0f, 0}, {60, 60}, Color::white());
        // Panel has already set its own sprite and sliced mode; both are replaced so that the knob
        // is drawn whole.
        knob.SetSprite(Sprite::Load(Data("knob.svg")));
        knob.SetType(Image::Type::Simple);
        // Otherwise the knob would catch the pointer in front of the track, which carries the
        // Button.
        knob.SetRaycastTarget(false);
        return track;
    }
};

Vector2 ScreenPoint(const RectTransform& r, Vector2 local) { return r.TransformPoint({local.x, local.y, 0}).xy(); }

}  // namespace

// The returned points are computed during the build, so the screen size must be set first, and a
// later change of size leaves them out of date.
TestScreen BuildTestScreen(Runtime& runtime) {
    Builder b{runtime};
    TestScreen screen;

    SceneObject& root = runtime.CreateObject("Screen");
    // Done before the transform is taken as the parent below, since a reference to the old one
    // would no longer be the object's transform.
    root.ReplaceTransform<RectTransform>();
    screen.canvas = root.AddComponent<Canvas>();
    auto* scaler = root.AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1920, 1080});
    // Weighs width and height equally. At 1280 by 720 both ratios to the reference are 2/3, so the
    // scale is 2/3 whichever way they are weighed.
    scaler->SetMatchWidthOrHeight(0.5f);
    Transform& top = root.transform();

    // Backdrop: a panel shaded from deep blue at the bottom to pale sky at the top.
    Image& backdrop = b.Panel("Backdrop", top, {0, 0}, {1840, 1000}, Color::white(), 24);
    auto* gradient = backdrop.sceneObject().AddComponent<VerticalGradient>();
    gradient->bottom = {0.10f, 0.20f, 0.55f, 1};
    gradient->top = {0.75f, 0.88f, 1.00f, 1};
    // 470 is near the edge at 500 but inside the 24-wide border, so the sample avoids the panel's
    // rounded or shaded rim.
    screen.gradientTop = ScreenPoint(backdrop.rectTransform(), {0, 470});
    screen.gradientBottom = ScreenPoint(backdrop.rectTransform(), {0, -470});

    b.Label("Title", top, {0, 440}, {1600, 90}, "UI toolkit", 64, Color{0.08f, 0.1f, 0.2f, 1}, TextAnchor::MiddleCenter,
            FontStyle::Bold);

    // A button with its caption.
    Image& button = b.Panel("PlayButton", top, {-560, 250}, {420, 130}, {0.98f, 0.66f, 0.15f, 1});
    button.sceneObject().AddComponent<Button>();
    b.Label("Caption", button.rectTransform(), {0, 0}, {400, 120}, "Play", 56, Color::white(), TextAnchor::MiddleCenter,
            FontStyle::Bold);
    screen.buttonCentre = ScreenPoint(button.rectTransform(), {0, 0});

    // The switch, on and off.
    Image& on = b.Switch("SoundOn", top, {-100, 250}, true);
    b.Label("OnLabel", top, {-100, 160}, {260, 60}, "On", 40, Color::white());
    Image& off = b.Switch("SoundOff", top, {180, 250}, false);
    b.Label("OffLabel", top, {180, 160}, {260, 60}, "Off", 40, Color::white());
    // The knob of the switch that is on covers x from 14 to 74, so -50 hits bare track; the other
    // switch is its mirror image.
    screen.toggleOnBackground = ScreenPoint(on.rectTransform(), {-50, 0});
    screen.toggleOffBackground = ScreenPoint(off.rectTransform(), {50, 0});

    // A scroll view: a row of numbered items in a clipped viewport, scrolled part way.
    Image& view = b.Panel("ScrollView", top, {0, -40}, {1500, 220}, {0.95f, 0.96f, 1.0f, 0.9f});
    view.sceneObject().AddComponent<RectMask2D>();
    auto* scroll = view.sceneObject().AddComponent<ScrollRect>();
    scroll->SetVertical(false);
    // Anchored and pivoted at the left middle, so the content grows to the right. Its width starts
    // at 0 and comes from the fitter below, which follows the row's preferred width.
    RectTransform& content = b.Rect("Content", view.rectTransform(), {0, 0}, {0, 220}, {0, 0.5f}, {0, 0.5f});
    auto* row = content.sceneObject().AddComponent<HorizontalLayoutGroup>();
    row->SetPadding({20, 20, 20, 20});
    row->SetSpacing(20);
    row->SetChildAlignment(TextAnchor::MiddleLeft);
    content.sceneObject().AddComponent<ContentSizeFitter>()->SetHorizontalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 1; i <= 14; ++i) {
        // Takes the values 0.2, 0.4, 0.6, 0.8 and 0 in turn, so the colours repeat every five
        // items. Item 4 has 0.8, giving red 0.75 and blue 0.55.
        float hue = static_cast<float>(i % 5) / 5.0f;
        Image& item = b.Panel("Item" + std::to_string(i), content, {0, 0}, {160, 170},
                              {0.35f + 0.5f * hue, 0.55f, 0.95f - 0.5f * hue, 1});
        b.Label("Number", item.rectTransform(), {0, 0}, {150, 150}, std::to_string(i), 64, Color::white());
    }
    scroll->SetContent(&content);
    // Comes after the items and SetContent, because 0.3 is a fraction of the distance the content
    // can scroll, which depends on its width.
    scroll->SetHorizontalNormalizedPosition(0.3f);

    // Texts in the four languages, in a grid, wrapped in their cells.
    RectTransform& texts = b.Rect("Texts", top, {0, -330}, {1600, 300});
    auto* grid = texts.sceneObject().AddComponent<GridLayoutGroup>();
    // Two columns of 780 with a gap of 40 fill the width of 1600, and two rows of 140 with a gap
    // of 20 fill the height of 300.
    grid->SetCellSize({780, 140});
    grid->SetSpacing({40, 20});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(2);
    const char* lines[] = {
        "English: Play level 6. The quick brown fox jumps over the lazy dog.",
        "Русский: Играть уровень 6. Съешь же ещё этих мягких французских булок.",
        "Deutsch: Level 6 spielen. Größe, Übermäßig, Straße – Zwölf Boxkämpfer.",
        "Français: Jouer le niveau 6. Où est la forêt ? Ça, c’est l’élève à côté.",
    };
    for (const char* l : lines) {
        // The position and the 100 by 100 size are only starting values, as the grid places each
        // label and gives it the cell size.
        Text& t = b.Label("Line", texts, {0, 0}, {100, 100}, l, 40, Color::white(), TextAnchor::UpperLeft);
        (void)t;
    }
    return screen;
}

}  // namespace engine::testing
