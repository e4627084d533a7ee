#pragma once
// The window manager as a scene component. Start-up creates it on an object
// kept across scene loads, so its windows outlive scenes; each stage is a
// child object "Stage {index}" of it, ordered by index, and each window is a
// child of its stage's object.

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "framework/UI/IUIModule.hpp"
#include "framework/UI/Stage.hpp"

namespace Tavelic::UI {

class UIModule : public engine::Behaviour, public virtual IUIModule {
public:
    static constexpr int STAGE_SORTING_ORDER_STEP = 100;

    using IUIModule::Close;
    using IUIModule::CloseInAllStages;
    using IUIModule::Get;
    using IUIModule::GetFromAllStages;
    using IUIModule::Initialize;
    using IUIModule::Open;

    bool isInitialized() const override { return _isInitialized; }
    /// The first call keeps the provider; every call runs onComplete at once.
    void Initialize(std::shared_ptr<Providers::IWindowsProvider> windowsProvider,
                    std::function<void()> onComplete = {}) override;

    void Open(const WindowClass& windowClass, int stageIndex, WindowCallback onComplete) override;
    std::vector<Windows::IWindow*> Get(const WindowClass& windowClass, int stageIndex) override;
    std::vector<Windows::IWindow*> GetFromAllStages(const WindowClass& windowClass) override;
    void Close(Windows::IWindow* window) override;
    void Close(const WindowClass& windowClass, int stageIndex) override;
    void CloseAll(int stageIndex = 0) override;
    void CloseInAllStages(const WindowClass& windowClass) override;
    void CloseAllInAllStages() override;

    // Read-only views, for diagnostics and tests.
    /// The stage if it exists, without creating it.
    const Stage* FindStage(int stageIndex) const;
    std::vector<int> stageIndices() const;
    int maxStageIndex() const { return _maxStageIndex; }

private:
    std::shared_ptr<Stage> GetStage(int index);
    /// Stages in ascending index, as a copy that survives changes to the table.
    std::vector<std::shared_ptr<Stage>> StagesSnapshot() const;
    void RemoveEmptyStages();
    void UpdateFocus();
    void AfterClose();
    /// Open's focus steps: the stages below lose focus, the stage gains it
    /// unless a higher one counts as the top. Returns the stage.
    std::shared_ptr<Stage> PrepareOpen(int stageIndex);
    /// After an open that has no window yet: focus goes back to the top
    /// window of the highest stage that holds one.
    void SettleFocusAfterUnansweredOpen();
    /// A window whose provider answered after Open had returned.
    void OnLateWindow(const WindowClass& windowClass, int stageIndex, Windows::IWindow& window,
                      const WindowCallback& onComplete, std::uint64_t requestedAt);

    bool _isInitialized = false;
    std::map<int, std::shared_ptr<Stage>> _stages;
    std::shared_ptr<Providers::IWindowsProvider> _windowsProvider;
    int _maxStageIndex = 0;
    // Closing a stage whole also drops windows still on their way to it:
    // each CloseAll is numbered, and a late window requested before the
    // last one of its stage is destroyed on arrival.
    std::uint64_t _closeAllCount = 0;
    std::uint64_t _allStagesClosedAt = 0;
    std::map<int, std::uint64_t> _stageClosedAt;
};

}  // namespace Tavelic::UI
