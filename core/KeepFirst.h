#pragma once
// The rule of the managers that outlive scene loads: the first instance claims
// its static and survives the loads; a copy brought by a later scene removes
// its object at once, before it subscribes to anything, and this answers false.
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Scene.h"

template <class T>
bool KeepFirst(Ref<T>& instance, T* self) {
    if (T* first = instance.get(); first && first != self) {
        Object::Destroy(self->gameObject());
        return false;
    }
    instance = self;
    DontDestroyOnLoad(self->gameObject());
    return true;
}
