#pragma once
// Settings for a whole branch of UI: an alpha that multiplies every
// graphic below (groups nest by multiplying), whether the branch takes
// pointer hits, and whether its selectables can be used. A group that
// ignores parent groups starts the count again from itself.

#include <string_view>

#include "engine/core/Behaviour.hpp"

namespace engine {

template <typename T>
class FieldTable;
class SceneObject;

class CanvasGroup : public Behaviour {
public:
    static void DescribeFields(FieldTable<CanvasGroup>& fields);

    float alpha() const { return _alpha; }
    /// Clamped to 0..1 (NaN gives 0).
    void SetAlpha(float alpha);
    bool interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    /// Whether the groups at and above an object allow interaction.
    static bool AllowsInteraction(const SceneObject& object);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace engine
