/*
 * Tests GameContext, a static registry that maps a type to one service, bound either as a raw
 * pointer or as a shared_ptr that the registry keeps alive. The entries outlast a single test, so
 * the fixture clears them before and after. The cases cover the lookup key, conversion to the
 * interface, replacement and release, and calls made into the registry while a service is being
 * destroyed.
 */
#include "framework/Common/GameContext.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace Tavelic {
namespace {

struct IService {
    virtual ~IService() = default;
    virtual int Id() const = 0;
};

struct Service : IService {
    explicit Service(int serviceId) : id(serviceId) {}
    int Id() const override { return id; }
    int id;
};

// A second base ahead of IService puts IService at a non-zero offset inside
// the object, so a lookup that skipped the conversion would return a bad address.
struct Padding {
    virtual ~Padding() = default;
    long long pad[3] = {};
};
struct OffsetService : Padding, IService {
    int Id() const override { return 7; }
};

class GameContextTest : public ::testing::Test {
protected:
    void SetUp() override { GameContext::UnbindAll(); }
    // Entries may still hold addresses of locals from the finished test body, so they are removed
    // before another test can look them up.
    void TearDown() override { GameContext::UnbindAll(); }
};

TEST_F(GameContextTest, KeyIsTheTypeArgumentAsWritten) {
    Service service(1);
    GameContext::Bind<IService>(&service);

    EXPECT_EQ(GameContext::Get<IService>(), &service);
    EXPECT_EQ(GameContext::Get<Service>(), nullptr);
    // const IService is a key of its own. typeid ignores a top-level const, so a key built on
    // typeid alone would not keep the two apart.
    EXPECT_EQ(GameContext::Get<const IService>(), nullptr);

    GameContext::UnbindAll();
    GameContext::Bind<Service>(&service);
    EXPECT_EQ(GameContext::Get<IService>(), nullptr);
    EXPECT_EQ(GameContext::Get<Service>(), &service);
}

TEST_F(GameContextTest, GetReturnsTheInterfaceSubobject) {
    auto service = std::make_shared<OffsetService>();
    GameContext::Bind<IService>(service);

    IService* found = GameContext::Get<IService>();
    // The static_cast applies the offset of the second base, so the comparison is with the address
    // of the interface part and not with the start of the object.
    ASSERT_EQ(found, static_cast<IService*>(service.get()));
    EXPECT_EQ(found->Id(), 7);
}

TEST_F(GameContextTest, BindReplacesAndNullEntriesReadAsNull) {
    EXPECT_EQ(GameContext::Get<IService>(), nullptr);

    GameContext::Bind<IService>(nullptr);
    EXPECT_EQ(GameContext::Get<IService>(), nullptr);

    Service first(1), second(2);
    GameContext::Bind<IService>(&first);
    GameContext::Bind<IService>(&second);
    EXPECT_EQ(GameContext::Get<IService>(), &second);

    // An empty shared_ptr also replaces the entry: Get returns null and does not fall back to
    // second.
    GameContext::Bind<IService>(std::shared_ptr<IService>{});
    EXPECT_EQ(GameContext::Get<IService>(), nullptr);
}

TEST_F(GameContextTest, UnbindRemovesOneEntryAndUnbindAllEveryEntry) {
    Service a(1), b(2);
    GameContext::Unbind<IService>();  // never bound: no effect

    GameContext::Bind<IService>(&a);
    GameContext::Bind<Service>(&b);
    GameContext::Unbind<IService>();
    EXPECT_EQ(GameContext::Get<IService>(), nullptr);
    EXPECT_EQ(GameContext::Get<Service>(), &b);

    GameContext::Bind<IService>(&a);
    GameContext::UnbindAll();
    EXPECT_EQ(GameContext::Get<IService>(), nullptr);
    EXPECT_EQ(GameContext::Get<Service>(), nullptr);

    GameContext::Bind<Service>(&b);
    EXPECT_EQ(GameContext::Get<Service>(), &b);
}

TEST_F(GameContextTest, OwnedServiceLivesWhileBoundOnly) {
    auto owned = std::make_shared<Service>(3);
    // Watches without owning. The move in the next statement leaves the registry as the only
    // owner, so expiry shows exactly when it lets go.
    std::weak_ptr<Service> watch = owned;
    GameContext::Bind<IService>(std::move(owned));
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(GameContext::Get<IService>()->Id(), 3);

    Service other(4);
    GameContext::Bind<IService>(&other);
    EXPECT_TRUE(watch.expired());
}

// A service whose destructor uses the registry, as a module shutting down might.
struct SelfUnbinding : IService {
    // Runs inside Bind or UnbindAll when the last reference goes, so the registry is entered a
    // second time before the outer call has returned.
    ~SelfUnbinding() override {
        seenDuringTeardown = GameContext::Get<IService>();
        GameContext::Unbind<Service>();
    }
    int Id() const override { return 0; }
    static inline IService* seenDuringTeardown = nullptr;
};

TEST_F(GameContextTest, ReleasedServiceMayCallTheRegistryFromItsDestructor) {
    Service replacement(5), unrelated(6);
    GameContext::Bind<Service>(&unrelated);
    GameContext::Bind<IService>(std::make_shared<SelfUnbinding>());

    GameContext::Bind<IService>(&replacement);
    // The new entry is in place before the old service is destroyed, which is why the destructor
    // sees the replacement and its nested Unbind takes effect.
    EXPECT_EQ(SelfUnbinding::seenDuringTeardown, &replacement);
    EXPECT_EQ(GameContext::Get<Service>(), nullptr);

    GameContext::Bind<Service>(&unrelated);
    GameContext::Bind<IService>(std::make_shared<SelfUnbinding>());
    GameContext::UnbindAll();
    // The registry already reads as empty when the service is destroyed. The earlier teardown left
    // &replacement here, so the null can only come from this one.
    EXPECT_EQ(SelfUnbinding::seenDuringTeardown, nullptr);
    EXPECT_EQ(GameContext::Get<IService>(), nullptr);
}

}  // namespace
}  // namespace Tavelic
