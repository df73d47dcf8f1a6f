#pragma once
// A multicast callback list, as editor-bound event lists and button clicks need.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class EventList {
public:
    using Fn = std::function<void(Args...)>;
    struct Listener {
        uint64_t id;
        Fn fn;
    };

    // Returns an id for RemoveListener.
    uint64_t AddListener(Fn fn) {
        listeners_.push_back({++nextId_, std::move(fn)});
        return nextId_;
    }
    void RemoveListener(uint64_t id) {
        std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int GetListenerCount() const { return static_cast<int>(listeners_.size()); }

    // Listeners added while invoking run from the next invoke on.
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& l : copy) l.fn(args...);
    }

private:
    std::vector<Listener> listeners_;
    uint64_t nextId_ = 0;
};
