// The post-load callback that reads a loaded map's book and checks the pick against it.
#pragma once

#include <max.h>

namespace Pigmo::ColorMap {

class Map;

class ColorMapPostLoadCallback final : public PostLoadCallback {
public:
    explicit ColorMapPostLoadCallback(Map* map) : map_(map) {}
    // Deletes itself.
    void proc(ILoad* iload) override;
    int Priority() override { return 5; }

private:
    Map* map_;
};

}  // namespace Pigmo::ColorMap
