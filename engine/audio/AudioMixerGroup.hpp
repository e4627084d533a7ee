#pragma once
// An output mixer group: a named volume that every source routed to it is
// multiplied by, and through its parent by the parent's volume too. Groups
// are shared objects. Named groups live in a process-wide registry by path
// ("Master/Music" is a group Music under a group Master) so that
// configuration assets, which outlive a runtime, can refer to them; a group
// holds no device resources.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioMixerGroup {
    struct Token {};

public:
    /// An unregistered group. The parent is fixed for the group's life, so
    /// groups never form a cycle.
    static std::shared_ptr<AudioMixerGroup> Create(std::string name, std::shared_ptr<AudioMixerGroup> parent = nullptr);
    /// The registered group at a path such as "Master/Music", created with
    /// its parents when missing. Empty parts are skipped; an empty path gives
    /// nullptr.
    static std::shared_ptr<AudioMixerGroup> Named(std::string_view path);
    /// The registered group at a path, or nullptr.
    static std::shared_ptr<AudioMixerGroup> FindNamed(std::string_view path);
    /// The path a registered group is filed under; empty for others.
    const std::string& path() const { return _path; }

    AudioMixerGroup(Token, std::string name, std::shared_ptr<AudioMixerGroup> parent)
        : _name(std::move(name)), _parent(std::move(parent)) {}
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    const std::string& name() const { return _name; }
    const std::shared_ptr<AudioMixerGroup>& parent() const { return _parent; }

    float volume() const { return _volume; }
    /// Clamped to 0..1; not a number gives 0.
    void SetVolume(float volume);

    /// This group's volume times every ancestor's.
    float effectiveVolume() const;

private:
    std::string _name;
    std::string _path;
    std::shared_ptr<AudioMixerGroup> _parent;
    float _volume = 1.0f;
};

}  // namespace engine
