/*
 * Ties each object to a life token whose target is cleared at destruction, which empties the
 * handles sharing it.
 */
#include "platform/Object.h"

#include "platform/Engine.h"

namespace {
int g_nextId = 0;
}

Object::Object() : life_(std::make_shared<dw::detail::Life>()), id_(++g_nextId) { life_->target = this; }

// A copy takes its own token and id, so destroying one leaves handles to the other intact.
Object::Object(const Object& other)
    : name(other.name), life_(std::make_shared<dw::detail::Life>()), id_(++g_nextId) {
    life_->target = this;
}

Object::~Object() { life_->target = nullptr; }

void Object::Destroy(Object* obj, float delay) {
    if (!obj || !obj->alive()) return;
    Engine::Get().RequestDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj || !obj->alive()) return;
    Engine::Get().DestroyNow(obj);
}
