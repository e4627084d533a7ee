/*
 * Delivers queued callbacks from the frame loop and ticks the registered services. An entry
 * carries an earliest frame and an earliest unscaled time, and both must be reached. AfterUpdate
 * ticks the services, takes the due entries out of the queue and runs them in posting order.
 */
#include "engine/sdk/SdkSystem.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/core/Event.hpp"
#include "engine/core/Time.hpp"

namespace engine {

SdkSystem& SdkSystem::Install(Runtime& runtime) {
    if (SdkSystem* existing = runtime.GetSystem<SdkSystem>()) return *existing;
    return *runtime.AddSystem(std::make_unique<SdkSystem>());
}

SdkSystem* SdkSystem::Find() {
    Runtime* runtime = Runtime::current();
    return runtime ? runtime->GetSystem<SdkSystem>() : nullptr;
}

SdkSystem& SdkSystem::Get() {
    if (SdkSystem* system = Find()) return *system;
    return Install(Runtime::Get());
}

void SdkSystem::Post(std::function<void()> callback) {
    if (!callback) return;
    // The current frame is enough: posted from a service tick, the entry goes out in the same
    // AfterUpdate; posted from a callback, it waits, as the due entries are already taken.
    _queue.push_back({Time::frameCount(), 0.0, std::move(callback)});
}

void SdkSystem::PostAfterFrames(std::uint64_t frames, std::function<void()> callback) {
    if (!callback) return;
    // At frame 100, 3 frames give 103, and 0 gives 101.
    _queue.push_back({Time::frameCount() + std::max<std::uint64_t>(frames, 1), 0.0, std::move(callback)});
}

void SdkSystem::PostAfterRealtime(double seconds, std::function<void()> callback) {
    if (!callback) return;
    _queue.push_back({Time::frameCount() + 1, Time::unscaledTimeAsDouble() + seconds, std::move(callback)});
}

void SdkSystem::AddService(std::weak_ptr<SdkService> service) { _services.push_back(std::move(service)); }

void SdkSystem::AfterUpdate() {
    // Services first, so what they report this frame goes out this frame.
    std::erase_if(_services, [](const std::weak_ptr<SdkService>& s) { return s.expired(); });
    std::vector<std::weak_ptr<SdkService>> services = _services;  // a tick may add services
    for (const auto& weak : services) {
        // The lock keeps the service alive through its tick; one that expired since the copy is
        // skipped.
        if (auto service = weak.lock()) {
            try {
                service->Tick();
            } catch (...) {
                detail::LogHandlerException("SDK service tick");
            }
        }
    }

    // Take what is due now; whatever the callbacks post waits for a later frame.
    const std::uint64_t frame = Time::frameCount();
    const double now = Time::unscaledTimeAsDouble();
    std::vector<Entry> due;
    // Waiting entries move to the front and due ones to the back, each group in posting order: at
    // frame 12, entries for 12, 13, 11 become 13, then 12, 11.
    auto keep = std::stable_partition(_queue.begin(), _queue.end(), [&](const Entry& e) {
        return e.notBeforeFrame > frame || e.notBeforeTime > now;
    });
    std::move(keep, _queue.end(), std::back_inserter(due));
    _queue.erase(keep, _queue.end());

    for (Entry& entry : due) {
        try {
            entry.callback();
        } catch (...) {
            detail::LogHandlerException("SDK callback");
        }
    }
}

}  // namespace engine
