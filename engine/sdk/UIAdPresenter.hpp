#pragma once
// The window player's stand-in for an advertisement on screen: a dimmed
// full-screen canvas above every window with a card naming the kind of
// advertisement, the seconds it has left and a close button. A rewarded
// advertisement can only be closed once its duration has passed (so the
// reward is always earned); an interstitial can be closed at once.
//
// The canvas survives scene loads. Destroying the presenter with an
// advertisement up takes it down and closes it. Main thread only.

#include <functional>
#include <memory>

#include "engine/core/Object.hpp"
#include "engine/sdk/MediationSdk.hpp"

namespace engine {

class Button;
class Canvas;
class SceneObject;
class Text;

class UIAdPresenter : public AdPresenter {
public:
    /// Above every window the game opens.
    static constexpr int SORTING_ORDER = 32000;

    UIAdPresenter() = default;
    ~UIAdPresenter() override;
    UIAdPresenter(const UIAdPresenter&) = delete;
    UIAdPresenter& operator=(const UIAdPresenter&) = delete;

    /// Needs a runtime. An advertisement still up is closed first.
    void Present(const AdPresentation& presentation, std::function<void()> close) override;

    /// An advertisement is up and not yet closed.
    bool isShowing() const;
    /// The parts of the advertisement up, or nullptr.
    Canvas* canvas() const;
    Button* closeButton() const;
    Text* countdownText() const;

    /// Takes the advertisement down and closes it, as its button does.
    void CloseNow();

private:
    struct Shown {
        Handle<SceneObject> root;
        Handle<Canvas> canvas;
        Handle<Button> button;
        Handle<Text> countdown;
        std::function<void()> close;
        bool done = false;
    };
    static void Finish(Shown& shown);

    std::shared_ptr<Shown> _shown;
};

}  // namespace engine
