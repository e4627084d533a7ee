#pragma once
// The base of the start-up component: applies the frame-rate and
// multi-touch settings when created, and gives the routines that start one
// module and wait until it reports ready.

#include <string>
#include <string_view>

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Time.hpp"
#include "framework/Common/IInitializable.hpp"

namespace Tavelic::Common {

class BootstrapBase : public engine::Behaviour {
public:
    /// A module still not ready after this much real time is named once in
    /// the error log (start-up keeps waiting).
    static constexpr double SLOW_MODULE_WARNING_SECONDS = 10.0;

    static void DescribeFields(engine::FieldTable<BootstrapBase>& fields);

    int targetFrameRate() const { return _targetFrameRate; }
    bool isMultiTouchEnabled() const { return _isMultiTouchEnabled; }

protected:
    void OnCreated() override;

    /// Starts the module when first advanced, then waits (testing once a
    /// frame) until it is ready. The callback of the contract is not used.
    engine::Routine Initialize(IInitializable* initializable);

    /// The same for a module that takes settings; data is copied now.
    template <typename T>
    engine::Routine Initialize(IInitializableWith<T>* initializable, T data) {
        initializable->Initialize(std::move(data), {});
        co_await WaitUntilReady([initializable] { return initializable->isInitialized(); },
                                engine::detail::DemangledName(typeid(*initializable)));
    }

    int _targetFrameRate = 60;
    bool _isMultiTouchEnabled = false;

private:
    static engine::WaitUntil WaitUntilReady(std::function<bool()> isReady, std::string moduleName);
};

}  // namespace Tavelic::Common
