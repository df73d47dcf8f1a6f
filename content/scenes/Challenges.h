#pragma once
// The open world's in-world challenges: the hunt (its manager, spawner,
// targets and hurdles, the hunting ground), the container levels with their
// prize cars, and the stunts (a jump with its launch and slow-down zones, a
// loop, a climbing wall, pins, balls and warning signs); and what the
// gameplay UI shows for them.
class Transform;
class UiManager;

namespace content {
struct PlayScene;

// The hunting target and hurdle and the physical pin, as templates.
void RegisterChallengeTemplates();
// Into the open world under `openWorld`, from layouts/openworld/challenges.json.
void BuildChallenges(PlayScene& s, Transform* openWorld);
// The jump panel, the mission-fail panel's buttons and the car-reward panel.
void BuildChallengeUi(UiManager* ui, Transform* canvas);
}  // namespace content
