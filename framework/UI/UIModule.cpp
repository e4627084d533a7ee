#include "framework/UI/UIModule.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"

namespace Tavelic::UI {

void UIModule::Initialize(std::shared_ptr<Providers::IWindowsProvider> windowsProvider,
                          std::function<void()> onComplete) {
    if (!_isInitialized) {
        _windowsProvider = std::move(windowsProvider);
        _isInitialized = true;
        // Stages asked for before start-up finished get the provider now.
        for (auto& [index, stage] : _stages) stage->SetWindowsProvider(_windowsProvider);
    }
    if (onComplete) onComplete();
}

std::shared_ptr<Stage> UIModule::GetStage(int index) {
    if (auto it = _stages.find(index); it != _stages.end()) return it->second;

    engine::SceneObject& object = engine::CreateSceneObject("Stage " + std::to_string(index), &transform());
    auto stage = std::make_shared<Stage>(object.transform(), _windowsProvider, index * STAGE_SORTING_ORDER_STEP);
    _stages.emplace(index, stage);
    // The sibling index is the stage index itself; indices past the end land
    // last, so the containers end up in ascending stage order.
    for (auto& [i, s] : _stages)
        if (engine::Transform* container = s->container()) container->SetSiblingIndex(i);
    return stage;
}

std::vector<std::shared_ptr<Stage>> UIModule::StagesSnapshot() const {
    std::vector<std::shared_ptr<Stage>> out;
    out.reserve(_stages.size());
    for (const auto& [index, stage] : _stages) out.push_back(stage);
    return out;
}

std::shared_ptr<Stage> UIModule::PrepareOpen(int stageIndex) {
    if (stageIndex > _maxStageIndex) _maxStageIndex = stageIndex;
    for (auto& [index, stage] : std::map<int, std::shared_ptr<Stage>>(_stages)) {
        if (index >= stageIndex) break;
        stage->OnLostFocus();
    }
    std::shared_ptr<Stage> stage = GetStage(stageIndex);
    if (stageIndex >= _maxStageIndex) stage->OnFocused();
    return stage;
}

void UIModule::Open(const WindowClass& windowClass, int stageIndex, WindowCallback onComplete) {
    std::shared_ptr<Stage> stage = PrepareOpen(stageIndex);
    // A provider may answer after Instantiate has returned; the window then
    // comes back through the module, which sets focus for the stages as
    // they are by then.
    auto late = [module = engine::Handle<UIModule>(this), provider = _windowsProvider, windowClass, stageIndex,
                 onComplete, requestedAt = _closeAllCount](Windows::IWindow& window) {
        if (UIModule* self = module.Get())
            self->OnLateWindow(windowClass, stageIndex, window, onComplete, requestedAt);
        else if (provider)
            provider->Destroy(&window);
    };
    if (!stage->Open(windowClass, std::move(onComplete), std::move(late))) SettleFocusAfterUnansweredOpen();
}

void UIModule::SettleFocusAfterUnansweredOpen() {
    // The stage asked for stays as it was (empty stages go at the next
    // close), but it no longer counts as the top: focus returns to where a
    // failed open found it.
    std::shared_ptr<Stage> highest;
    int highestIndex = 0;
    for (const auto& [index, stage] : _stages)
        if (!stage->isEmpty() || stage->isOpening()) {
            highest = stage;
            highestIndex = index;
        }
    _maxStageIndex = highestIndex;
    for (const auto& stage : StagesSnapshot())
        if (stage != highest) stage->OnLostFocus();
    if (highest) highest->OnFocused();
}

void UIModule::OnLateWindow(const WindowClass& windowClass, int stageIndex, Windows::IWindow& window,
                            const WindowCallback& onComplete, std::uint64_t requestedAt) {
    auto closed = _stageClosedAt.find(stageIndex);
    if (_allStagesClosedAt > requestedAt || (closed != _stageClosedAt.end() && closed->second > requestedAt)) {
        // Its stage was closed whole after it was asked for.
        if (_windowsProvider) _windowsProvider->Destroy(&window);
        return;
    }
    PrepareOpen(stageIndex)->Adopt(windowClass, window, onComplete);
}

std::vector<Windows::IWindow*> UIModule::Get(const WindowClass& windowClass, int stageIndex) {
    return GetStage(stageIndex)->Get(windowClass);
}

std::vector<Windows::IWindow*> UIModule::GetFromAllStages(const WindowClass& windowClass) {
    std::vector<Windows::IWindow*> out;
    for (const auto& stage : StagesSnapshot()) {
        auto windows = stage->Get(windowClass);
        out.insert(out.end(), windows.begin(), windows.end());
    }
    return out;
}

void UIModule::Close(Windows::IWindow* window) {
    if (window) {
        for (const auto& stage : StagesSnapshot())
            if (stage->Contains(window)) {
                stage->Close(window);
                break;
            }
    }
    AfterClose();
}

void UIModule::Close(const WindowClass& windowClass, int stageIndex) {
    GetStage(stageIndex)->Close(windowClass);
    AfterClose();
}

void UIModule::CloseAll(int stageIndex) {
    _stageClosedAt[stageIndex] = ++_closeAllCount;
    GetStage(stageIndex)->CloseAll();
    AfterClose();
}

void UIModule::CloseInAllStages(const WindowClass& windowClass) {
    for (const auto& stage : StagesSnapshot()) stage->Close(windowClass);
    AfterClose();
}

void UIModule::CloseAllInAllStages() {
    _allStagesClosedAt = ++_closeAllCount;
    for (const auto& stage : StagesSnapshot()) stage->CloseAll();
    AfterClose();
}

void UIModule::AfterClose() {
    RemoveEmptyStages();
    UpdateFocus();
}

void UIModule::RemoveEmptyStages() {
    int maxIndex = 0;
    for (const auto& [index, stage] : std::map<int, std::shared_ptr<Stage>>(_stages)) {
        // A stage whose window is still being made counts as holding it.
        if (stage->isEmpty() && !stage->isOpening()) {
            if (engine::Transform* container = stage->container()) engine::Destroy(container->sceneObject());
            _stages.erase(index);
        } else {
            maxIndex = std::max(maxIndex, index);
        }
    }
    _maxStageIndex = maxIndex;
}

void UIModule::UpdateFocus() {
    if (_stages.empty()) return;
    auto stages = StagesSnapshot();
    for (std::size_t i = 0; i + 1 < stages.size(); ++i) stages[i]->OnLostFocus();
    stages.back()->OnFocused();
}

const Stage* UIModule::FindStage(int stageIndex) const {
    auto it = _stages.find(stageIndex);
    return it == _stages.end() ? nullptr : it->second.get();
}

std::vector<int> UIModule::stageIndices() const {
    std::vector<int> out;
    for (const auto& [index, stage] : _stages) out.push_back(index);
    return out;
}

}  // namespace Tavelic::UI
