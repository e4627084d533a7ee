#pragma once
// The device-language enumeration is the platform's own: the values the
// engine reports (English = 10, French = 14, German = 15, Russian = 30, ...).

#include "engine/core/Application.hpp"

namespace Tavelic::Localization {

using Language = engine::SystemLanguage;

}  // namespace Tavelic::Localization
