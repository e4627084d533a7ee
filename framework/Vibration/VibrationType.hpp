/*
 * Names the strength a caller asks for; a provider may ignore it.
 */
#pragma once

namespace Tavelic::Vibration {

enum class VibrationType {
    Light = 0,
    Medium = 1,
    Heavy = 2,
};

}  // namespace Tavelic::Vibration
