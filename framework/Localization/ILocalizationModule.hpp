#pragma once
// Texts of the current language by key, a language switch, and an event
// after a new language's table has been loaded.

#include <string>

#include "engine/core/Event.hpp"
#include "framework/Common/IInitializable.hpp"
#include "framework/Localization/Language.hpp"

namespace Tavelic::Localization {

class ILocalizationModule : public virtual IInitializable {
public:
    /// Raised with the current language once its table is in place.
    virtual engine::Event<Language>& languageChanged() = 0;
    virtual Language currentLanguage() const = 0;
    virtual Language defaultLanguage() const = 0;
    /// Loads the language's table, then raises languageChanged (also when the
    /// language is the current one).
    virtual void SetLanguage(Language language) = 0;
    /// The text of the key, or the key followed by "_key" when the table has
    /// none (also before the first table has arrived).
    virtual std::string GetLocale(const std::string& key) const = 0;
};

}  // namespace Tavelic::Localization
