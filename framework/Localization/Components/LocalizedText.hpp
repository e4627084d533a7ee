#pragma once
// Fills a text label with the current language's text for its key, and
// again after every language change. Without a localisation module the
// label keeps its authored text.

#include <string>
#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/graphics/Text.hpp"

namespace Tavelic::Localization {
class ILocalizationModule;
}

namespace Tavelic::Localization::Components {

class LocalizedText : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<LocalizedText>& fields);

    const std::string& key() const { return _key; }
    void SetKey(std::string key) { _key = std::move(key); }
    /// The label filled; the text component on this object when not set.
    void SetText(engine::Text* text) { _text = text; }

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    void Refresh();

    std::string _key;
    engine::Handle<engine::Text> _text;
    ILocalizationModule* _localizationModule = nullptr;
    engine::EventToken _languageChangedToken = 0;
};

}  // namespace Tavelic::Localization::Components
