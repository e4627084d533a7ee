/*
 * Supplies the asset tests with component and config types that cover private fields, references
 * between objects, base class fields, nested records, enums and self-typed templates. A described
 * type names its loadable members in a static DescribeFields, which fills a FieldTable with pairs
 * of name and member pointer. The creation and load hooks copy what they see into counters and
 * snapshots, so a test can tell whether the fields were filled before the hook ran. AssetsTest
 * registers the types and points Assets at the test folder before each test body.
 */
#pragma once
// Small component and configuration classes for the asset tests, and the
// fixture that gives each test its own runtime and the test asset folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineComponents.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/FieldTable.hpp"
#include "engine/core/Runtime.hpp"

namespace engine::testing {

inline const std::string TEST_ASSETS = std::string(HAULSTEAD_TEST_DATA) + "/assets";

// The gap keeps an enumerator's value apart from its position: Run is the second name but holds 3.
enum class ProbeMode : std::uint8_t { Idle = 0, Run = 3 };

/// A nested record.
struct Tuning {
    float gain = 1;
    std::vector<int> steps;
    static void DescribeFields(FieldTable<Tuning>& fields) {
        fields.Add("gain", &Tuning::gain).Add("steps", &Tuning::steps);
    }
    bool operator==(const Tuning&) const = default;
};

/// Fields are private: the table reaches them as a static member.
class ProbeBehaviour : public Behaviour {
public:
    static void DescribeFields(FieldTable<ProbeBehaviour>& fields) {
        fields.Add("_speed", &ProbeBehaviour::_speed)
            .Add("_target", &ProbeBehaviour::_target)
            .Add("_peer", &ProbeBehaviour::_peer)
            .Add("_point", &ProbeBehaviour::_point)
            .Add("_list", &ProbeBehaviour::_list);
    }

    float speed() const { return _speed; }
    SceneObject* target() const { return _target.Get(); }
    ProbeBehaviour* peer() const { return _peer.Get(); }
    Transform* point() const { return _point.Get(); }
    const std::vector<Handle<SceneObject>>& list() const { return _list; }
    // Fills the private fields from code, without going through the table. _list is not touched
    // and keeps what it held.
    void Set(float speed, SceneObject* target, ProbeBehaviour* peer, Transform* point) {
        _speed = speed, _target = target, _peer = peer, _point = point;
    }

    // What the creation hook saw.
    int createdCount = 0;
    int enabledCount = 0;
    // Starts at -1 while _speed starts at 1, so the outcomes stay distinct: -1 means the hook
    // never ran, 1 that it saw the default, and another value that it saw a speed set beforehand.
    float speedAtCreation = -1;
    bool targetAtCreation = false;

protected:
    void OnCreated() override {
        ++createdCount;
        speedAtCreation = _speed;
        targetAtCreation = static_cast<bool>(_target);
    }
    void OnEnabled() override { ++enabledCount; }

private:
    float _speed = 1;
    Handle<SceneObject> _target;
    Handle<ProbeBehaviour> _peer;
    Handle<Transform> _point;
    std::vector<Handle<SceneObject>> _list;
};

/// Base fields come first.
class ProbeDerived : public ProbeBehaviour {
public:
    static void DescribeFields(FieldTable<ProbeDerived>& fields) {
        // The base part goes through the base's own function, because _speed and its neighbours
        // are private to ProbeBehaviour and cannot be named here.
        ProbeBehaviour::DescribeFields(fields.Base<ProbeBehaviour>());
        fields.Add("_extra", &ProbeDerived::_extra);
    }
    int _extra = 0;
};

/// No table of its own: inherits its base's.
class ProbeInherits : public ProbeBehaviour {
public:
};

/// A plain component (no enabled flag).
class ProbeMarker : public Component {
public:
    static void DescribeFields(FieldTable<ProbeMarker>& fields) { fields.Add("_value", &ProbeMarker::_value); }
    int _value = 0;
};

/// Holds a template of itself (an object pool does this).
class ProbeSpawner : public Behaviour {
public:
    static void DescribeFields(FieldTable<ProbeSpawner>& fields) { fields.Add("_template", &ProbeSpawner::_template); }
    TemplateRef<ProbeSpawner> _template;
};

/// Never registered.
class ProbeUnregistered : public Component {};

class ProbeOther : public ConfigAsset {
public:
};

class ProbeSettings : public ConfigAsset {
public:
    static void DescribeFields(FieldTable<ProbeSettings>& fields) {
        fields.Add("_level", &ProbeSettings::_level)
            .Add("_mode", &ProbeSettings::_mode)
            .Add("_tunings", &ProbeSettings::_tunings)
            .Add("_template", &ProbeSettings::_template)
            .Add("_other", &ProbeSettings::_other)
            .Add("_icon", &ProbeSettings::_icon)
            .Add("_music", &ProbeSettings::_music)
            .Add("_lazyTemplate", &ProbeSettings::_lazyTemplate)
            .Add("_lazyConfig", &ProbeSettings::_lazyConfig)
            .Add("_locale", &ProbeSettings::_locale);
    }
    int _level = 0;
    ProbeMode _mode = ProbeMode::Idle;
    std::vector<Tuning> _tunings;
    TemplateRef<ProbeBehaviour> _template;
    ConfigRef<ProbeOther> _other;
    SpriteRef _icon;
    ResourceRef _music;
    LazyRef<ProbeBehaviour> _lazyTemplate;
    LazyRef<ProbeOther> _lazyConfig;
    LazyRef<TextAsset> _locale;
    int loadedCount = 0;
    // Differs from the default _level of 0: a hook that ran before the fields were filled leaves 0
    // here, and one that never ran leaves -1.
    int levelWhenLoaded = -1;

protected:
    void OnLoaded() override {
        ++loadedCount;
        levelWhenLoaded = _level;
    }
};

// The fixture calls this before each test, so one test process may register the same types many
// times. ProbeUnregistered must stay out of the list, or it stops being an unregistered type.
inline void RegisterProbes() {
    RegisterEngineComponents();
    ComponentRegistry::Register<ProbeBehaviour>();
    ComponentRegistry::Register<ProbeDerived>();
    ComponentRegistry::Register<ProbeInherits>();
    ComponentRegistry::Register<ProbeMarker>();
    ComponentRegistry::Register<ProbeSpawner>();
    ConfigRegistry::Register<ProbeSettings>();
    ConfigRegistry::Register<ProbeOther>();
}

/// A fresh runtime per test, the test asset folder, and empty caches after.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProbes();
        Assets::SetRoot(TEST_ASSETS);
    }
    // Runs while runtime is still alive, because GoogleTest calls TearDown before it destroys the
    // fixture's members.
    void TearDown() override { Assets::SetRoot(std::string(Assets::DEFAULT_ROOT)); }

    Runtime runtime;
};

}  // namespace engine::testing
