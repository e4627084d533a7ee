/*
 * Keeps one table in memory and answers lookups from it. Initialize and SetLanguage both go
 * through UpdateLocales, which asks the provider for a table and swaps it in before running their
 * completion. Until the table arrives, lookups use the previous one, although currentLanguage
 * already reports the new language.
 */
#include "framework/Localization/LocalizationModule.hpp"

#include <stdexcept>
#include <utility>

#include "engine/core/Log.hpp"
#include "framework/Localization/LocalizationHelper.hpp"

namespace Tavelic::Localization {

LocalizationModule::LocalizationModule(std::shared_ptr<ILocalizationProvider> provider, Language defaultLanguage)
    : LocalizationModule(std::move(provider), defaultLanguage, defaultLanguage) {}

LocalizationModule::LocalizationModule(std::shared_ptr<ILocalizationProvider> provider, Language currentLanguage,
                                       Language defaultLanguage)
    : _currentLanguage(currentLanguage), _defaultLanguage(defaultLanguage), _provider(std::move(provider)) {
    if (!_provider) throw std::invalid_argument("LocalizationModule needs a localisation provider");
}

void LocalizationModule::Initialize(std::function<void()> onComplete) {
    UpdateLocales([this, onComplete = std::move(onComplete)] {
        _isInitialized = true;
        if (onComplete) onComplete();
    });
}

void LocalizationModule::SetLanguage(Language language) {
    _currentLanguage = language;
    UpdateLocales([this] { _languageChanged.Raise(_currentLanguage); });
}

std::string LocalizationModule::GetLocale(const std::string& key) const {
    if (_locales) {
        if (auto it = _locales->find(key); it != _locales->end()) return it->second;
    }
    return key + "_key";
}

void LocalizationModule::UpdateLocales(std::function<void()> onComplete) {
    // On the heap because the provider receives a copy of receive: the flag set through that copy
    // must be visible to the catch blocks below.
    auto delivered = std::make_shared<bool>(false);
    std::weak_ptr<int> alive = _lifetime;
    auto receive = [this, alive, delivered, onComplete = std::move(onComplete)](Locales locales) {
        // A table arrives once; one that comes after the module is gone is dropped.
        if (*delivered || alive.expired()) return;
        *delivered = true;
        // Stored before the completion runs, so that a languageChanged listener calling GetLocale
        // already gets the new texts.
        _locales = std::move(locales);
        if (onComplete) onComplete();
    };

    std::string failure;
    try {
        // Passed as a copy, not moved, because the failure path below still calls receive.
        _provider->LoadLocales(_currentLanguage, _defaultLanguage, receive);
        return;
    } catch (const std::exception& e) {
        // An exception from our own completion (a listener) is not the provider's.
        if (*delivered) throw;
        failure = e.what();
    } catch (...) {
        if (*delivered) throw;
        failure = "unknown error";
    }
    engine::Log::Error("LocalizationModule.UpdateLocales, the table of " +
                       LocalizationHelper::GetLanguageCode(_currentLanguage) +
                       " could not be loaded, using an empty table: " + failure);
    // Takes the normal delivery path, so the completion runs after a failure too. It also sets
    // delivered, which makes a later answer to the same request a no-op.
    receive({});
}

}  // namespace Tavelic::Localization
