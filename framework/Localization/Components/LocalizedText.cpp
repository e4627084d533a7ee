#include "framework/Localization/Components/LocalizedText.hpp"

#include "engine/assets/FieldTable.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/Localization/ILocalizationModule.hpp"

namespace Tavelic::Localization::Components {

void LocalizedText::DescribeFields(engine::FieldTable<LocalizedText>& fields) {
    fields.Add("_key", &LocalizedText::_key).Add("_text", &LocalizedText::_text);
}

void LocalizedText::OnStart() {
    _localizationModule = GameContext::Get<ILocalizationModule>();
    if (!_localizationModule) return;
    if (!_text) _text = GetComponent<engine::Text>();
    // The language is not needed: the module already answers in it.
    _languageChangedToken = _localizationModule->languageChanged().Subscribe([this](Language) { Refresh(); });
    Refresh();
}

void LocalizedText::Refresh() {
    if (engine::Text* text = _text.Get()) text->SetText(_localizationModule->GetLocale(_key));
}

void LocalizedText::OnDestroyed() {
    // Only a module that is still registered is known to be alive.
    if (_localizationModule && GameContext::Get<ILocalizationModule>() == _localizationModule)
        _localizationModule->languageChanged().Unsubscribe(_languageChangedToken);
    _localizationModule = nullptr;
}

}  // namespace Tavelic::Localization::Components
