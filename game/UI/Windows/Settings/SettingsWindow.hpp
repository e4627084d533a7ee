/*
 * Holds the window's controls as handles and the saved data as a plain pointer. The getters
 * resolve a handle at each call and can return null, so callers check the result. The private
 * handlers run through the subscriptions that OnStart makes.
 */
#pragma once
// The editor's settings screen: the sound and music switches and a close
// button. It does not touch the time scale.

#include <string_view>

#include "engine/core/Object.hpp"
#include "engine/ui/events/Button.hpp"
#include "framework/UI/Components/Toggle.hpp"
#include "framework/UI/Windows/WindowBase.hpp"

namespace Tavelic::Haulstead::GameData {
// A forward declaration is enough here, because the header only stores a pointer to it.
class GameDataStorage;
}

namespace Tavelic::Haulstead::UI::Windows::Settings {

class SettingsWindow : public ::Tavelic::UI::Windows::WindowBase {
public:
    static void DescribeFields(engine::FieldTable<SettingsWindow>& fields);

    engine::Button* closeButton() const { return _closeButton.Get(); }
    ::Tavelic::UI::Components::Toggle* soundsToggle() const { return _soundsToggle.Get(); }
    ::Tavelic::UI::Components::Toggle* musicToggle() const { return _musicToggle.Get(); }

protected:
    void OnStart() override;

private:
    void OnCloseButtonClicked();
    void OnSoundsToggleChanged(bool isEnabled);
    void OnMusicToggleChanged(bool isEnabled);

    engine::Handle<engine::Button> _closeButton;
    engine::Handle<::Tavelic::UI::Components::Toggle> _soundsToggle;
    engine::Handle<::Tavelic::UI::Components::Toggle> _musicToggle;
    // Borrowed from GameContext, not owned. It is null until OnStart has run.
    GameData::GameDataStorage* _gameDataStorage = nullptr;
};

}  // namespace Tavelic::Haulstead::UI::Windows::Settings
