#pragma once
// Sizes its own rectangle to what its content asks for (the minimum or
// preferred size that its layout group, text or image offers), per axis,
// keeping the anchors; the pivot stays put, so the pivot decides which way
// it grows.

#include <string_view>

#include "engine/core/Behaviour.hpp"

namespace engine {

template <typename T>
class FieldTable;

class ContentSizeFitter : public Behaviour {
public:
    static void DescribeFields(FieldTable<ContentSizeFitter>& fields);

    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit() const { return _horizontalFit; }
    void SetHorizontalFit(FitMode mode);
    FitMode verticalFit() const { return _verticalFit; }
    void SetVerticalFit(FitMode mode);

    void SetLayoutHorizontal() { Fit(0); }
    void SetLayoutVertical() { Fit(1); }

protected:
    void OnCreated() override;
    void OnEnabled() override { SetDirty(); }
    void OnDisabled() override { SetDirty(); }

private:
    void Fit(int axis);
    void SetDirty() const;

    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

}  // namespace engine
