/*
 * Flies the object along its control points and turns it on the way. Start copies the positions
 * into two lists: the tween moves through one, and pathQueue holds the points OnPathStep has yet
 * to face. After that the tween drives everything, calling OnPathStep on its updates and
 * onPathComplete at its end.
 */
#include "camera/camrapath.h"

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/tween/Tween.h"

namespace {
// A point closer than this counts as reached.
constexpr float kReached = 1;
constexpr float kTurnRate = 2;
}  // namespace

void camrapath::Start() {
    if (controlPoints.size() < 2) {
        Debug::LogWarning("Not enough control points to move.");
        return;
    }
    std::vector<Vector3> points;
    pathQueue.clear();
    // Empty references are skipped. Positions are copied, so moving a point later does not bend
    // the path.
    for (const auto& point : controlPoints)
        if (auto* t = point.get()) {
            points.push_back(t->position());
            pathQueue.push_back(t->position());
        }
    DOPath(transform(), points, moveDuration, PathType::CatmullRom, PathMode::Full3D, 10)
        .SetEase(Ease::Linear)
        .OnUpdate([this] { OnPathStep(); })
        .OnComplete([this] { onPathComplete.Invoke(); });
}

void camrapath::OnPathStep() {
    Transform* self = transform();
    if (!pathQueue.empty() && Vector3::Distance(self->position(), pathQueue.front()) < kReached)
        pathQueue.pop_front();
    if (pathQueue.empty()) return;
    const Vector3 ahead = pathQueue.front() - self->position();
    // A direction needs some length; this skips anything under 0.0001.
    if (ahead.sqrMagnitude() < 1e-8f) return;
    // The x offset is dropped for the last point.
    const Vector3 offset(pathQueue.size() > 1 ? rotationOffset.x : 0, rotationOffset.y, rotationOffset.z);
    const Quaternion wanted = Quaternion::LookRotation(ahead) * Quaternion::Euler(offset);
    self->SetRotation(Quaternion::Slerp(self->rotation(), wanted, kTurnRate * Time::deltaTime));
}
