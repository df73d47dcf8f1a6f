#pragma once
// A fresh headless engine per test: its scene, a manual clock, the in-memory
// store, captured log lines, and every static reset.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/store/KeyValueStore.h"

class TestContext {
public:
    TestContext();
    ~TestContext();
    TestContext(const TestContext&) = delete;
    TestContext& operator=(const TestContext&) = delete;

    static constexpr float kFrame = 1.0f / 60.0f;
    void Frames(int n, float dt = kFrame) { Engine::Get().RunFrames(n, dt); }
    void Seconds(float s, float dt = kFrame) { Engine::Get().RunSeconds(s, dt); }
    void SetTimeScale(float s) { Time::timeScale = s; }

    MemoryStore& store() { return *store_; }
    LogCapture& log() { return log_; }
    GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr) {
        return GameObject::Create(name, parent);
    }

private:
    LogCapture log_;
    MemoryStore* store_ = nullptr;
};

// Fixture for tests that only need the context.
class EngineTest : public ::testing::Test {
protected:
    TestContext ctx;
};
