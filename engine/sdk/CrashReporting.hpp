#pragma once
// Stand-in for the crash-report SDK. Before it is used, the SDK checks its
// dependencies asynchronously; the check ends on a later frame, with a
// status or with an error of its own, and its continuations run from the
// main loop. The outcome and its delay are configurable for tests. Reports
// go nowhere: the "report uncaught exceptions as fatal" switch is only kept.
//
//   auto check = engine::CrashReporting::CheckAndFixDependenciesAsync();
//   check->ContinueOnMainThread([](const engine::DependencyCheck& c) { ... });

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

/// The enumerator's name ("UnavailableMissing"), for logs.
std::string_view ToString(DependencyStatus status);

struct CrashReportSettings {
    /// The status the check ends with.
    DependencyStatus status = DependencyStatus::Available;
    /// When set, the check ends with this error instead of a status.
    std::optional<std::string> error;
    /// Frames from the start of the check to its end (at least 1).
    int frames = 1;
};

/// One running or ended dependency check.
class DependencyCheck : public std::enable_shared_from_this<DependencyCheck> {
public:
    using Continuation = std::function<void(const DependencyCheck&)>;

    bool isCompleted() const { return _isCompleted; }
    /// Ended with an error instead of a status.
    bool isFaulted() const { return _error.has_value(); }
    /// The status; meaningful once completed and not faulted.
    DependencyStatus result() const { return _status; }
    /// The error of a faulted check, else empty.
    std::string error() const { return _error.value_or(""); }

    /// Runs the continuation from the main loop once the check has ended (on
    /// the next delivery when it already has), never inside this call.
    void ContinueOnMainThread(Continuation continuation);

private:
    friend class CrashReporting;
    void Complete(DependencyStatus status, std::optional<std::string> error);

    bool _isCompleted = false;
    DependencyStatus _status = DependencyStatus::UnavailableOther;
    std::optional<std::string> _error;
    std::vector<Continuation> _continuations;
};

class CrashReporting {
public:
    /// Starts a check with the settings in force now. Needs a runtime (its
    /// SdkSystem is installed when missing).
    static std::shared_ptr<DependencyCheck> CheckAndFixDependenciesAsync();

    /// The service's one instance.
    static CrashReporting& DefaultInstance();

    bool reportUncaughtExceptionAsFatal() const { return _reportUncaughtExceptionAsFatal; }
    void SetReportUncaughtExceptionAsFatal(bool value);

    static const CrashReportSettings& settings() { return _settings; }
    static void SetSettings(CrashReportSettings settings) { _settings = std::move(settings); }
    /// Default settings, and the switch off again.
    static void Reset();

private:
    CrashReporting() = default;

    bool _reportUncaughtExceptionAsFatal = false;
    static inline CrashReportSettings _settings;
};

}  // namespace engine
