#pragma once
// Components of one kind kept in a list as they come and go, so the frame and
// the front end read a list instead of walking every scene. A kind lists
// either the ones enabled on active objects (added after OnEnable, dropped at
// OnDisable and at destruction) or every live one (audio sources: an
// inactive one still has one-shots to let go). The list has no order;
// readers that need one sort it (ByScene below).
#include <vector>

#include "platform/Component.h"

template <class T>
class Registry {
public:
    static const std::vector<T*>& All() { return Items(); }
    static void Add(T* c) {
        if (c->registrySlot_ >= 0) return;
        c->registrySlot_ = static_cast<int>(Items().size());
        Items().push_back(c);
    }
    static void Remove(T* c) {
        const int i = c->registrySlot_;
        if (i < 0) return;
        auto& v = Items();
        T* last = v.back();
        v[static_cast<size_t>(i)] = last;
        last->registrySlot_ = i;
        v.pop_back();
        c->registrySlot_ = -1;
    }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

// Scene order, as FindObjectsOfType walks it: the active scene, then the
// persistent one, objects in scene order, components in the order added.
bool SceneOrderLess(const Component* a, const Component* b);
