#pragma once
// The open world's missions as a scene editor would lay them out: the mission
// points with their portals, banners, guide lines and map markers, and the
// checkpoint races with their gates, from the open-world mission layout; and
// the gameplay UI's offer panel, mission reminder and advert-break cover.
class LevelManager;
class Transform;
class UiManager;

namespace content {
// Under `openWorld`; a layout that cannot be read is one error line and no missions.
void BuildMissionPoints(LevelManager* lm, Transform* openWorld);
// On the gameplay UI `canvas`, just below its loading screen.
void BuildMissionUi(UiManager* ui, Transform* canvas);
}  // namespace content
