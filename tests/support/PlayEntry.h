#pragma once
// Into a play scene as the menu starts a drive: mode, level and car in the
// store, not from the open world, the scene loaded and two frames run so the
// level manager has built it.
#include <string>

class TestContext;

void EnterPlay(TestContext& ctx, const std::string& mode, const std::string& scene = "Gameplay",
               int level = 0, int car = 0);
