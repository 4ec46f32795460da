#pragma once

#include <functional>
#include <string>

// The event callbacks every ads facade holds, empty at start. The ads manager installs them.
struct AdsCallbacks {
    std::function<void()> onLoaded;
    std::function<void(const std::string&)> onLoadFailed;
    std::function<void()> onClicked;
    std::function<void()> onExpanded;
    std::function<void()> onCollapsed;
};

// Calls a callback slot through a copy, so the callback may clear or replace its own slot.
template <typename Fn, typename... Args>
void fireAdsCallback(const Fn& slot, const Args&... args) {
    Fn copy = slot;
    if (copy) copy(args...);
}
