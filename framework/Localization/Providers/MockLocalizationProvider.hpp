#pragma once
// Answers every load at once with an empty table, so every key reads as
// itself followed by "_key".

#include <functional>

#include "framework/Localization/ILocalizationProvider.hpp"

namespace Tavelic::Localization::Providers {

class MockLocalizationProvider : public ILocalizationProvider {
public:
    void LoadLocales(Language, Language, std::function<void(Locales)> onComplete) override {
        if (onComplete) onComplete({});
    }
};

}  // namespace Tavelic::Localization::Providers
