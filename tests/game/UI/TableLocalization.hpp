#pragma once
// Localisation for screen tests: texts by key from a table the test fills;
// a key it lacks reads as the key followed by "_key", as in the game.

#include <functional>
#include <map>
#include <string>

#include "engine/core/Event.hpp"
#include "framework/Localization/ILocalizationModule.hpp"

namespace Tavelic::Haulstead::Testing {

class TableLocalization : public Localization::ILocalizationModule {
public:
    TableLocalization() = default;
    explicit TableLocalization(std::map<std::string, std::string> texts) : table(std::move(texts)) {}

    std::map<std::string, std::string> table;

    bool isInitialized() const override { return true; }
    void Initialize(std::function<void()> onComplete) override {
        if (onComplete) onComplete();
    }
    engine::Event<Localization::Language>& languageChanged() override { return _languageChanged; }
    Localization::Language currentLanguage() const override { return Localization::Language::English; }
    Localization::Language defaultLanguage() const override { return Localization::Language::English; }
    void SetLanguage(Localization::Language) override {}
    std::string GetLocale(const std::string& key) const override {
        auto it = table.find(key);
        return it == table.end() ? key + "_key" : it->second;
    }

private:
    engine::Event<Localization::Language> _languageChanged;
};

}  // namespace Tavelic::Haulstead::Testing
