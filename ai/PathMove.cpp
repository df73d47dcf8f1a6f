/*
 * Start and StartPath turn the waypoints into one closed tween, which path_ holds so that it can
 * be stopped or replaced.
 */
#include "ai/PathMove.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace {
constexpr int kResolution = 10;
constexpr float kLookAhead = 0.01f;
}  // namespace

void PathMove::Start() {
    if (waypoints.empty()) {
        Debug::LogWarning("No waypoints assigned.");
        return;
    }
    StartPath();
}

void PathMove::StartPath() {
    std::vector<Vector3> points;
    for (auto& ref : waypoints)
        if (auto* t = ref.get()) points.push_back(t->position());
    // Empty entries were dropped above, so only waypoints that still exist count towards the two
    // needed.
    if (points.size() < 2) {
        Debug::LogWarning("Not enough waypoints to create a path.");
        return;
    }
    onPathStart.Invoke();
    // A path still running would go on moving the same transform against the new one.
    path_.Kill();
    // Checked when the tween ends, as the component may be gone.
    Ref<PathMove> self(this);
    path_ = DOPath(transform(), std::move(points), moveDuration, PathType::CatmullRom, PathMode::Full3D,
                   kResolution, true)
                .SetEase(Ease::Linear)
                .OnComplete([self] {
                    if (auto* me = self.get()) me->onPathEnd.Invoke();
                });
    if (faceAlongPath) path_.SetLookAt(kLookAhead);
}

void PathMove::StopPath() { path_.Kill(); }

void PathMove::OnDestroy() { path_.Kill(); }
