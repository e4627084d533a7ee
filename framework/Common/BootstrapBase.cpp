/*
 * Starts a module, then suspends the routine on a predicate that tests readiness and watches the
 * clock.
 */
#include "framework/Common/BootstrapBase.hpp"

#include <memory>

#include "engine/core/Application.hpp"
#include "engine/input/Input.hpp"

namespace Tavelic::Common {

void BootstrapBase::DescribeFields(engine::FieldTable<BootstrapBase>& fields) {
    fields.Add("_targetFrameRate", &BootstrapBase::_targetFrameRate)
        .Add("_isMultiTouchEnabled", &BootstrapBase::_isMultiTouchEnabled);
}

void BootstrapBase::OnCreated() {
    engine::Application::SetTargetFrameRate(_targetFrameRate);
    engine::Input::SetMultiTouchEnabled(_isMultiTouchEnabled);
}

engine::Routine BootstrapBase::Initialize(IInitializable* initializable) {
    initializable->Initialize({});
    // The predicate holds the bare pointer, so the module must outlive the wait.
    co_await WaitUntilReady([initializable] { return initializable->isInitialized(); },
                            engine::detail::DemangledName(typeid(*initializable)));
}

engine::WaitUntil BootstrapBase::WaitUntilReady(std::function<bool()> isReady, std::string moduleName) {
    // Taken after the module's Initialize has returned, so time spent inside that call doesn't
    // count towards the warning.
    double started = engine::Time::unscaledTimeAsDouble();
    // Shared because the predicate can't modify its own captures, and so that copies of it agree
    // on whether the error was logged.
    auto warned = std::make_shared<bool>(false);
    return engine::WaitUntil([isReady = std::move(isReady), moduleName = std::move(moduleName), started, warned] {
        if (isReady()) return true;
        // Unscaled time runs on at a time scale of 0. With a start at 3.0, the first unready test
        // at 13.0 or later logs.
        if (!*warned && engine::Time::unscaledTimeAsDouble() - started >= SLOW_MODULE_WARNING_SECONDS) {
            *warned = true;
            engine::Log::Error("BootstrapBase: " + moduleName + " is still not initialized after " +
                               std::to_string(static_cast<int>(SLOW_MODULE_WARNING_SECONDS)) +
                               " s; start-up keeps waiting");
        }
        return false;
    });
}

}  // namespace Tavelic::Common
