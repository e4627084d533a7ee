/*
 * Connects the close button and starts the advertisement panel when the window starts. The panel
 * handles the request and the payment itself; the window only calls its Show and asks the UI
 * module to close on a click.
 */
#include "game/UI/Windows/Shop/ShopWindow.hpp"

#include "engine/assets/FieldTable.hpp"
#include "framework/UI/IUIModule.hpp"

namespace Tavelic::Haulstead::UI::Windows::Shop {

void ShopWindow::DescribeFields(engine::FieldTable<ShopWindow>& fields) {
    WindowBase::DescribeFields(fields.Base<WindowBase>());
    fields.Add("_closeButton", &ShopWindow::_closeButton).Add("_watchAdsPanel", &ShopWindow::_watchAdsPanel);
}

void ShopWindow::OnStart() {
    if (engine::Button* close = _closeButton.Get()) close->onClick().Subscribe([this] { OnCloseButtonClicked(); });
    if (WatchAdsPanel* panel = _watchAdsPanel.Get()) panel->Show();
}

void ShopWindow::OnCloseButtonClicked() {
    if (_uiModule) _uiModule->Close(this);
}

}  // namespace Tavelic::Haulstead::UI::Windows::Shop
