#include "platform/ui/MessageBox.h"

#include <map>
#include <mutex>
#include <tuple>
#include <utility>

namespace {

struct MessageBoxRecord {
    std::mutex lock;
    std::vector<Pigmo::Platform::ShownMessageBox> shown;
    // Where each distinct box (owner, type, caption and text) is in shown.
    std::map<std::tuple<HWND, UINT, std::string, std::string>, std::size_t> positions;
    std::function<void(const Pigmo::Platform::ShownMessageBox&)> handler;
};

MessageBoxRecord& Record() {
    static MessageBoxRecord record;
    return record;
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const Pigmo::Platform::ShownMessageBox box{owner, caption != nullptr ? caption : "Error",
                                               text != nullptr ? text : "", type};
    std::function<void(const Pigmo::Platform::ShownMessageBox&)> handler;
    {
        MessageBoxRecord& record = Record();
        std::lock_guard guard(record.lock);
        const auto [at, added] =
            record.positions.try_emplace({box.owner, box.type, box.caption, box.text}, record.shown.size());
        if (added)
            record.shown.push_back(box);
        else
            ++record.shown[at->second].count;
        handler = record.handler;
    }
    if (handler) handler(box);
    return IDOK;
}

namespace Pigmo::Platform {

std::vector<ShownMessageBox> TakeMessageBoxes() {
    MessageBoxRecord& record = Record();
    std::lock_guard guard(record.lock);
    record.positions.clear();
    return std::exchange(record.shown, {});
}

void SetMessageBoxHandler(std::function<void(const ShownMessageBox&)> handler) {
    MessageBoxRecord& record = Record();
    std::lock_guard guard(record.lock);
    record.handler = std::move(handler);
}

}  // namespace Pigmo::Platform
