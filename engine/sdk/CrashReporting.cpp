/*
 * Simulates an asynchronous dependency check whose outcome comes from the settings. Starting a
 * check creates a shared object and queues its completion on the SdkSystem some frames ahead.
 * Completion stores the outcome and runs the continuations gathered so far; those added later are
 * posted to the same queue.
 */
#include "engine/sdk/CrashReporting.hpp"

#include <utility>

#include "engine/core/Event.hpp"
#include "engine/core/Log.hpp"
#include "engine/sdk/SdkSystem.hpp"

namespace engine {

std::string_view ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

void DependencyCheck::ContinueOnMainThread(Continuation continuation) {
    if (!continuation) return;
    if (!_isCompleted) {
        _continuations.push_back(std::move(continuation));
        return;
    }
    // The captured shared pointer keeps the check alive until delivery, even when the caller has
    // dropped its own.
    SdkSystem::Get().Post([self = shared_from_this(), c = std::move(continuation)] { c(*self); });
}

void DependencyCheck::Complete(DependencyStatus status, std::optional<std::string> error) {
    // The state is set before a continuation runs, so one that registers another from inside sends
    // it to the queue instead of the list being walked.
    _isCompleted = true;
    _status = status;
    _error = std::move(error);
    // Called from the main loop already; the continuations run now, in order.
    std::vector<Continuation> continuations = std::move(_continuations);
    _continuations.clear();
    for (auto& c : continuations) {
        try {
            c(*this);
        } catch (...) {
            detail::LogHandlerException("dependency check continuation");
        }
    }
}

std::shared_ptr<DependencyCheck> CrashReporting::CheckAndFixDependenciesAsync() {
    auto check = std::make_shared<DependencyCheck>();
    const CrashReportSettings& settings = _settings;
    // Clamped before the cast, because a negative int would turn into a huge unsigned count: 0 and
    // -3 give 1, 4 stays 4.
    const int frames = settings.frames > 1 ? settings.frames : 1;
    // Status and error are copied, so a later SetSettings does not alter a check already started.
    SdkSystem::Get().PostAfterFrames(
        static_cast<std::uint64_t>(frames),
        [check, status = settings.status, error = settings.error] { check->Complete(status, error); });
    return check;
}

CrashReporting& CrashReporting::DefaultInstance() {
    static CrashReporting instance;
    return instance;
}

void CrashReporting::SetReportUncaughtExceptionAsFatal(bool value) {
    _reportUncaughtExceptionAsFatal = value;
    Log::Debug(std::string("CrashReporting: uncaught exceptions reported as fatal: ") + (value ? "on" : "off"));
}

void CrashReporting::Reset() {
    _settings = {};
    DefaultInstance()._reportUncaughtExceptionAsFatal = false;
}

}  // namespace engine
