// The accessor through which the host lists and retargets a map's color book as an asset.
#pragma once

#include <max.h>

namespace Pigmo::ColorMap {

class Map;

class MapAssetAccessor final : public MaxSDK::AssetManagement::IAssetAccessor {
public:
    explicit MapAssetAccessor(Map* map) : map_(map) {}
    MaxSDK::AssetManagement::AssetType GetAssetType() const override {
        return MaxSDK::AssetManagement::kBitmapAsset;
    }
    MaxSDK::AssetManagement::AssetUser GetAsset() const override;
    bool SetAsset(const MaxSDK::AssetManagement::AssetUser& asset) override;

private:
    Map* map_;
};

}  // namespace Pigmo::ColorMap
