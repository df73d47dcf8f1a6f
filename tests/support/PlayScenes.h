#pragma once
// The play scenes as the menu starts them, for tests that play them.
#include <string>

class TestContext;

// The game's content registered, and the on-screen controls the way a
// session drives them (keys, scripts and tests press the pedals).
void PrepareContent();
// Car 0 into a mode and level, as the menu stores them, then the mode's scene
// (the arena's own for the arena) and its first frames; the intro is skipped
// and a second of play goes by.
void EnterPlay(TestContext& ctx, const std::string& mode, int level);
