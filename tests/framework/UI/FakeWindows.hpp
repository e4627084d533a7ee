#pragma once
// Windows and a provider that record what the manager does to them.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Runtime.hpp"
#include "framework/UI/Providers/IWindowsProvider.hpp"
#include "framework/UI/Windows/IWindow.hpp"

namespace Tavelic::UI::Testing {

/// Lines such as "A+focus", "A-focus", "A=3", "create A", "destroy A".
using CallLog = std::vector<std::string>;

class FakeWindow : public engine::Behaviour, public Windows::IWindow {
public:
    static inline CallLog* log = nullptr;
    /// Runs inside the creation hook of every fake window.
    static inline std::function<void(FakeWindow&)> onCreated;

    engine::Transform& transform() const override { return engine::Component::transform(); }
    void SetSortingOrder(int sortingOrder) override {
        this->sortingOrder = sortingOrder;
        Record("=" + std::to_string(sortingOrder));
    }
    void OnFocused() override {
        isFocused = true;
        ++focusedCount;
        Record("+focus");
    }
    void OnLostFocus() override {
        isFocused = false;
        ++lostFocusCount;
        Record("-focus");
    }

    int sortingOrder = -1;
    bool isFocused = false;
    int focusedCount = 0;
    int lostFocusCount = 0;
    bool createdHookRan = false;

protected:
    void OnCreated() override {
        createdHookRan = true;
        if (onCreated) onCreated(*this);
    }

private:
    void Record(const std::string& what) {
        if (log) log->push_back(sceneObject().name() + what);
    }
};

class WindowA : public FakeWindow {};
class WindowB : public FakeWindow {};
class WindowC : public FakeWindow {};
class WindowD : public FakeWindow {};
class Loading : public FakeWindow {};
/// Counts as a WindowB too.
class WindowBPlus : public WindowB {};
/// A class the provider has no template for.
class Unknown : public FakeWindow {};

/// Makes the fake classes by name, like a template registry would.
class FakeWindowsProvider : public Providers::IWindowsProvider {
public:
    FakeWindowsProvider() {
        Add<WindowA>();
        Add<WindowB>();
        Add<WindowC>();
        Add<WindowD>();
        Add<Loading>();
        Add<WindowBPlus>();
    }

    void Instantiate(const WindowClass& windowClass,
                     std::function<void(Windows::IWindow& window)> onComplete) override {
        ++instantiateCalls;
        auto it = _factories.find(windowClass.name);
        if (it == _factories.end()) return;
        auto make = [name = windowClass.name, factory = it->second, onComplete = std::move(onComplete)] {
            if (FakeWindow::log) FakeWindow::log->push_back("create " + name);
            FakeWindow* window = factory();
            if (onComplete) onComplete(*window);
        };
        if (answerLater)
            _later.push_back(std::move(make));
        else
            make();
    }
    /// Makes the windows asked for while answerLater was set, oldest first.
    void AnswerNow() {
        auto later = std::move(_later);
        _later.clear();
        for (auto& make : later) make();
    }
    void Destroy(Windows::IWindow* window) override {
        ++destroyCalls;
        if (FakeWindow::log) FakeWindow::log->push_back("destroy " + window->transform().sceneObject().name());
        engine::Destroy(window->transform().sceneObject());
    }

    int instantiateCalls = 0;
    int destroyCalls = 0;
    /// Instantiate returns at once and the window comes with AnswerNow.
    bool answerLater = false;

private:
    std::vector<std::function<void()>> _later;
    template <typename T>
    void Add() {
        _factories[engine::ShortClassName<T>()] = []() -> FakeWindow* {
            engine::SceneObject& o = engine::CreateSceneObject(engine::ShortClassName<T>());
            return o.template AddComponent<T>();
        };
    }
    std::map<std::string, std::function<FakeWindow*()>> _factories;
};

}  // namespace Tavelic::UI::Testing
