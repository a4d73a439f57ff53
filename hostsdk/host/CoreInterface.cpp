#include "hostsdk/host/CoreInterface.h"

namespace {

class CoreInterface final : public Interface {
public:
    HWND GetMAXHWnd() override { return window; }
    const MSTR& GetCurFilePath() override { return filePath; }
    HWND window = nullptr;
    MSTR filePath;
};

CoreInterface& Core() {
    static CoreInterface core;
    return core;
}

}  // namespace

Interface* GetCOREInterface() {
    return &Core();
}

namespace Pigmo::Host {

void SetMainWindow(HWND window) {
    Core().window = window;
}

void SetCurrentFilePath(const std::string& path) {
    Core().filePath = path;
}

}  // namespace Pigmo::Host
