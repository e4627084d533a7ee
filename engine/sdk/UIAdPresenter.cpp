/*
 * Draws a placeholder advertisement on a canvas of its own and reports its closing through the
 * callback it was given. Present builds the objects from the root down, puts a countdown on the
 * root and keeps handles to the parts in a shared record. The close button, CloseNow, a newer
 * Present and the destructor all lead to Finish, which acts once per record.
 */
#include "engine/sdk/UIAdPresenter.hpp"

#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "engine/assets/References.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/events/Button.hpp"
#include "engine/ui/graphics/Canvas.hpp"
#include "engine/ui/graphics/Image.hpp"
#include "engine/ui/graphics/Text.hpp"
#include "engine/ui/layout/CanvasScaler.hpp"
#include "engine/ui/layout/RectTransform.hpp"

namespace engine {
namespace {

const Color DIM{0.02f, 0.03f, 0.06f, 0.78f};
const Color INK{0.10f, 0.12f, 0.17f, 1.0f};
const Color MUTED{0.36f, 0.40f, 0.47f, 1.0f};
const Color BUTTON{0.98f, 0.60f, 0.16f, 1.0f};

/// The packaged sprite, or null (then the image draws as a plain rectangle).
std::shared_ptr<Sprite> UISprite(const char* path) {
    try {
        return Sprite::Load(SpriteRef::Load(path));
    } catch (const std::exception&) {
        return nullptr;
    }
}

/// Counts the seconds down and, for a rewarded advertisement, keeps the
/// close button locked until they run out. Real time, as the SDK's clock.
class AdCountdown : public Behaviour {
public:
    // Handles, so that Refresh can find out whether the label and the button still exist.
    Handle<Text> label;
    Handle<Button> button;
    double endsAt = 0;
    bool rewarded = false;

    // Works out text and lock afresh from the time left, so nothing adds up between frames and a
    // long frame causes no drift.
    void Refresh() {
        const double left = endsAt - Time::unscaledTimeAsDouble();
        // Rounded up, so 0 appears only when the time has run out: 1.2 left gives 2, 0.3 gives 1,
        // and 0 or less gives 0.
        const int seconds = left > 0 ? static_cast<int>(std::ceil(left)) : 0;
        // Tests the rounded value, so the button unlocks in the same refresh that changes the
        // label to its end text. An interstitial's button is left alone and can be pressed at
        // once.
        if (Button* b = button.Get(); b && rewarded) b->SetInteractable(seconds == 0);
        Text* t = label.Get();
        if (!t) return;
        if (seconds > 0)
            t->SetText((rewarded ? "Reward in " : "Ends in ") + std::to_string(seconds) + " s");
        else
            t->SetText(rewarded ? "Reward earned" : "");
    }

protected:
    void OnUpdate() override { Refresh(); }
};

RectTransform& MakeRect(Runtime& runtime, const char* name, Transform& parent, Vector2 position, Vector2 size) {
    SceneObject& o = runtime.CreateObject(name, &parent);
    // Size and position go on the new transform, after the swap; set on the one the object was
    // created with, they would be lost.
    auto* r = o.ReplaceTransform<RectTransform>();
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    return *r;
}

Image& MakePanel(Runtime& runtime, const char* name, Transform& parent, Vector2 position, Vector2 size,
                 const std::shared_ptr<Sprite>& sprite, float border, Color color) {
    RectTransform& r = MakeRect(runtime, name, parent, position, size);
    auto* image = r.sceneObject().AddComponent<Image>();
    // The border matters only with a sprite; the colour is applied either way, as a tint or as the
    // fill of the plain rectangle.
    if (sprite) {
        image->SetSprite(sprite);
        image->SetType(Image::Type::Sliced);
        image->SetBorder({border, border, border, border});
    }
    image->SetColor(color);
    return *image;
}

Text& MakeLabel(Runtime& runtime, const char* name, Transform& parent, Vector2 position, Vector2 size,
                const std::string& text, int fontSize, Color color, FontStyle style) {
    RectTransform& r = MakeRect(runtime, name, parent, position, size);
    auto* t = r.sceneObject().AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetFontStyle(style);
    // Labels take no hits, so a press on the caption reaches the button's image behind it.
    t->SetRaycastTarget(false);
    return *t;
}

}  // namespace

UIAdPresenter::~UIAdPresenter() {
    // Takes down a placeholder that is still up; its close callback is called from here if a
    // runtime still exists.
    if (_shown) Finish(*_shown);
}

void UIAdPresenter::Present(const AdPresentation& presentation, std::function<void()> close) {
    // One placeholder at a time: the earlier one is destroyed and its close called before the new
    // one is built.
    if (_shown) Finish(*_shown);
    Runtime& runtime = Runtime::Get();
    const bool rewarded = presentation.kind == AdKind::Rewarded;

    auto shown = std::make_shared<Shown>();
    shown->close = std::move(close);

    SceneObject& root = runtime.CreateObject("Advertisement");
    root.ReplaceTransform<RectTransform>();
    auto* canvas = root.AddComponent<Canvas>();
    canvas->SetSortingOrder(SORTING_ORDER);
    auto* scaler = root.AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution(CanvasScaler::DEFAULT_REFERENCE_RESOLUTION);
    scaler->SetMatchWidthOrHeight(0.5f);
    // The placeholder has to survive a scene change, because the manager counts the advertisement
    // as on screen until close is called.
    runtime.DontDestroyOnLoad(root);
    shown->root = root;
    shown->canvas = canvas;

    // The dim layer covers the whole screen and takes every hit, so nothing
    // below can be pressed while the advertisement is up.
    SceneObject& dimObject = runtime.CreateObject("Dim", &root.transform());
    auto* dimRect = dimObject.ReplaceTransform<RectTransform>();
    // With the anchors at opposite corners and no extra size, the rectangle follows its parent at
    // any resolution.
    dimRect->SetAnchors({0, 0}, {1, 1});
    dimRect->SetSizeDelta({0, 0});
    dimRect->SetAnchoredPosition({0, 0});
    dimObject.AddComponent<Image>()->SetColor(DIM);

    Transform& top = root.transform();
    Image& card =
        MakePanel(runtime, "Card", top, {0, 0}, {1100, 600}, UISprite("Sprites/UI/Panel"), 28, Color::white());
    Transform& inner = card.rectTransform();
    MakeLabel(runtime, "Kind", inner, {0, 190}, {1040, 100}, rewarded ? "Rewarded advertisement" : "Advertisement", 60,
              INK, FontStyle::Bold);
    MakeLabel(runtime, "Note", inner, {0, 100}, {1040, 70}, "A stand-in for an advertisement", 36, MUTED,
              FontStyle::Normal);
    // Left blank here; the first Refresh below fills it in.
    Text& countdown = MakeLabel(runtime, "Countdown", inner, {0, -10}, {1040, 70}, "", 44, INK, FontStyle::Normal);

    Image& buttonImage =
        MakePanel(runtime, "Close", inner, {0, -180}, {340, 110}, UISprite("Sprites/UI/Button"), 30, BUTTON);
    auto* button = buttonImage.sceneObject().AddComponent<Button>();
    button->SetTargetGraphic(&buttonImage);
    MakeLabel(runtime, "Caption", buttonImage.rectTransform(), {0, 4}, {320, 100}, "Close", 48, Color::white(),
              FontStyle::Bold);
    shown->button = button;
    shown->countdown = &countdown;

    auto* timer = root.AddComponent<AdCountdown>();
    // All four fields must be set before Refresh, which works from them: an endsAt still at 0
    // would read as time already up.
    timer->label = &countdown;
    timer->button = button;
    // The manager measures the same duration from the moment of ShowAd, which is no later than
    // this one, so the button does not unlock ahead of the reward.
    timer->endsAt = Time::unscaledTimeAsDouble() + presentation.durationSeconds;
    timer->rewarded = rewarded;
    timer->Refresh();  // locked from the first frame drawn

    // The handler holds the record weakly and does not capture the presenter, so a click that
    // comes after the record was replaced or released does nothing.
    std::weak_ptr<Shown> weak = shown;
    button->onClick().Subscribe([weak] {
        if (auto s = weak.lock()) Finish(*s);
    });
    _shown = std::move(shown);
}

// The record stays in _shown after closing, so the pointer alone does not tell whether an
// advertisement is up.
bool UIAdPresenter::isShowing() const { return _shown && !_shown->done; }

// Can be null even while showing, if the canvas was destroyed by something else.
Canvas* UIAdPresenter::canvas() const { return isShowing() ? _shown->canvas.Get() : nullptr; }

Button* UIAdPresenter::closeButton() const { return isShowing() ? _shown->button.Get() : nullptr; }

Text* UIAdPresenter::countdownText() const { return isShowing() ? _shown->countdown.Get() : nullptr; }

void UIAdPresenter::CloseNow() {
    if (_shown) Finish(*_shown);
}

void UIAdPresenter::Finish(Shown& shown) {
    if (shown.done) return;
    // Set before the destroy and the callback, so a call that comes back in here returns early and
    // close runs at most once.
    shown.done = true;
    // With the runtime gone the canvas went with it, and nobody is left to
    // hear the close (the presenter outlives the player's runtime).
    Runtime* runtime = Runtime::current();
    if (!runtime) {
        shown.close = nullptr;
        return;
    }
    // The other objects are children of the root, so destroying it removes the whole placeholder;
    // the handle is empty if the root has already gone.
    if (SceneObject* root = shown.root.Get()) runtime->Destroy(*root);
    // Moved out first: close may present the next advertisement.
    std::function<void()> close = std::move(shown.close);
    shown.close = nullptr;
    // The last step, with the record no longer touched: a Present made from close replaces _shown
    // and may free this record during the call.
    if (close) close();
}

}  // namespace engine
