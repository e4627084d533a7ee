#pragma once
// The runtime system behind the SDK stand-ins. The real SDKs answer on the
// main thread at a moment of their own choosing; here every answer is queued
// and delivered from the frame loop (in AfterUpdate, after the behaviours'
// OnUpdate and the frame's routines), never inside the call that caused it.
// Simulated work (an advertisement loading or on screen, a dependency check)
// advances on real time, so it goes on while the time scale is 0.
//
//   engine::SdkSystem::Install(runtime);   // before the first frame
//
// The stand-ins install it themselves when they first need it; installing it
// up front keeps that out of the middle of a frame.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Runtime.hpp"

namespace engine {

/// Simulated SDK work, advanced once a frame before the callbacks go out.
class SdkService {
public:
    virtual ~SdkService() = default;
    virtual void Tick() = 0;
};

class SdkSystem final : public RuntimeSystem {
public:
    SystemOrder order() const override { return SystemOrder::Sdk; }
    /// Adds the system to the runtime; a runtime that has one keeps it.
    static SdkSystem& Install(Runtime& runtime);
    /// The current runtime's system, or nullptr.
    static SdkSystem* Find();
    /// The current runtime's system, installed when missing. Throws
    /// std::logic_error when no runtime exists.
    static SdkSystem& Get();

    /// Delivered with this frame's callbacks, or the next frame's when this
    /// frame's delivery is running or over.
    void Post(std::function<void()> callback);
    /// Delivered no earlier than `frames` frames after the current one (at
    /// least one).
    void PostAfterFrames(std::uint64_t frames, std::function<void()> callback);
    /// Delivered once this many real (unscaled) seconds have passed, and no
    /// earlier than the next frame.
    void PostAfterRealtime(double seconds, std::function<void()> callback);

    /// Ticked every frame while it lives; the system holds no ownership.
    void AddService(std::weak_ptr<SdkService> service);

    /// Callbacks waiting for delivery.
    std::size_t pendingCount() const { return _queue.size(); }

    void AfterUpdate() override;

private:
    struct Entry {
        std::uint64_t notBeforeFrame = 0;
        double notBeforeTime = 0;
        std::function<void()> callback;
    };
    std::vector<Entry> _queue;
    std::vector<std::weak_ptr<SdkService>> _services;
};

}  // namespace engine
