#pragma once
// The stand-in SDK's banner: a position on screen, a load and a visibility
// switch. Nothing draws it; it loads like any advertisement (real time, and
// never under AdFill::NoFill) and starts hidden.

#include <memory>

#include "engine/sdk/SdkSystem.hpp"

namespace engine {

enum class BannerSize {
    Standard,  ///< 320 x 50
};

enum class BannerPosition { TopCenter, BottomCenter };

class BannerView final : public SdkService, public std::enable_shared_from_this<BannerView> {
public:
    /// A banner ticked by the current runtime's SdkSystem.
    static std::shared_ptr<BannerView> Create(BannerSize size);

    BannerSize size() const { return _size; }
    BannerPosition position() const { return _position; }
    bool isVisible() const { return _isVisible; }
    bool isLoaded() const { return _isLoaded; }
    bool isLoading() const { return _isLoading; }

    void SetPosition(BannerPosition position) { _position = position; }
    /// Starts a load; a banner already loaded or loading stays as it is.
    void Load();
    void SetVisible(bool visible) { _isVisible = visible; }

    void Tick() override;

private:
    explicit BannerView(BannerSize size) : _size(size) {}

    BannerSize _size;
    BannerPosition _position = BannerPosition::BottomCenter;
    bool _isVisible = false;
    bool _isLoaded = false;
    bool _isLoading = false;
    double _loadDoneAt = 0;
};

}  // namespace engine
