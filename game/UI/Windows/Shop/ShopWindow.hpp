#pragma once
// The editor's shop: a rewarded advertisement that pays soft currency, and a
// close button.

#include <string_view>

#include "engine/core/Object.hpp"
#include "engine/ui/events/Button.hpp"
#include "framework/UI/Windows/WindowBase.hpp"
#include "game/UI/Windows/Shop/WatchAdsPanel.hpp"

namespace Tavelic::Haulstead::UI::Windows::Shop {

class ShopWindow : public ::Tavelic::UI::Windows::WindowBase {
public:
    static void DescribeFields(engine::FieldTable<ShopWindow>& fields);

    engine::Button* closeButton() const { return _closeButton.Get(); }
    WatchAdsPanel* watchAdsPanel() const { return _watchAdsPanel.Get(); }

protected:
    void OnStart() override;

private:
    void OnCloseButtonClicked();

    engine::Handle<engine::Button> _closeButton;
    engine::Handle<WatchAdsPanel> _watchAdsPanel;
};

}  // namespace Tavelic::Haulstead::UI::Windows::Shop
