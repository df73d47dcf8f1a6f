/*
 * Keeps each transform's local pose as the truth and its world pose as a cache. Setters write the
 * local pose and call Changed(), which marks the subtree dirty and queues watches; getters call
 * UpdateWorld(), which refreshes ancestors first. The rule that ties them together is that
 * everything below a dirty transform is dirty too. World scale is multiplied axis by axis, so
 * shear from a rotated child under uneven scale is not represented.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

// Only the local pose is copied. Parent, children and watch are left out, so the copy does not
// claim a place in the original's tree.
Transform::Transform(const Transform& o)
    : Component(o),
      localPosition_(o.localPosition_),
      localRotation_(o.localRotation_),
      localScale_(o.localScale_) {}

// Links to parent and children are undone explicitly before an object goes.
Transform::~Transform() {
    // The watch outlives this object, so its back pointer must not be left dangling.
    if (watch_) watch_->transform = nullptr;
}

std::vector<TransformWatch*>& Transform::MovedWatches() {
    static std::vector<TransformWatch*> moved;
    return moved;
}

void Transform::SetWatch(TransformWatch* w) {
    // The link runs both ways, so the watch being replaced has to forget this transform. Setting
    // the same watch again leaves it linked.
    if (watch_ && watch_ != w) watch_->transform = nullptr;
    watch_ = w;
    if (w) w->transform = this;
}

// Must follow every write to the local pose or parent. Unlike MarkDirty() it does not stop when
// already dirty, so this transform's own watch is queued on each change.
void Transform::Changed() {
    dirty_ = true;
    QueueWatch();
    for (auto* c : children_) c->MarkDirty();
}

// A dirty transform's descendants are dirty too (reading a pose cleans its
// parents first), so the walk stops at the first one already dirty.
void Transform::MarkDirty() {
    if (dirty_) return;
    dirty_ = true;
    QueueWatch();
    for (auto* c : children_) c->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    if (parent_) {
        // The recursion climbs until it meets a clean ancestor or the root, so only stale poses
        // are recomputed.
        parent_->UpdateWorld();
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
        // A parent at x = 10 with scale 2 and no rotation puts a child with local x = 3 at 10 + 2
        // * 3 = 16.
        worldPosition_ = parent_->worldPosition_ +
                         parent_->worldRotation_ * Vector3::Scale(parent_->worldScale_, localPosition_);
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    dirty_ = false;
}

Vector3 Transform::position() const {
    UpdateWorld();
    return worldPosition_;
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}

// World positions are stored converted into the parent's space, or unchanged for a root.
void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Changed();
}

void Transform::SetRotation(Quaternion q) {
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q;
    // Normalising keeps rounding errors from building up over repeated turns.
    localRotation_ = localRotation_.normalized();
    Changed();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetRotation(q);
    SetPosition(p);
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Changed();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    Changed();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Changed();
}

// A zero scale yields 0 instead of infinity, so a flattened axis maps back to 0 and no infinity or
// NaN spreads through the poses.
static float SafeInv(float v) { return v != 0.0f ? 1.0f / v : 0.0f; }

Vector3 Transform::TransformPoint(Vector3 p) const {
    UpdateWorld();
    return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, p);
}

// Undoes TransformPoint() in reverse order: position, rotation, then scale. With world x = 10 and
// scale 2, point 16 becomes 6 and then 3.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    UpdateWorld();
    Vector3 local = Quaternion::Inverse(worldRotation_) * (p - worldPosition_);
    return {local.x * SafeInv(worldScale_.x), local.y * SafeInv(worldScale_.y),
            local.z * SafeInv(worldScale_.z)};
}

Vector3 Transform::TransformVector(Vector3 v) const {
    UpdateWorld();
    return worldRotation_ * Vector3::Scale(worldScale_, v);
}

// A vector has no place, so the position is left out; rotation and scale are still undone.
Vector3 Transform::InverseTransformVector(Vector3 v) const {
    UpdateWorld();
    Vector3 local = Quaternion::Inverse(worldRotation_) * v;
    return {local.x * SafeInv(worldScale_.x), local.y * SafeInv(worldScale_.y),
            local.z * SafeInv(worldScale_.z)};
}

void Transform::Translate(Vector3 v, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(v) : v));
}

// Multiplying on the right turns about the transform's own axes, on the left about the world's.
void Transform::Rotate(Vector3 euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space space) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

// Swings the position around the point and turns the object by the same angle, so it keeps the
// same side towards the point.
void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    Vector3 p = position();
    SetPosition(point + q * (p - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    Vector3 f = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (f.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(f, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// A transform counts as a child of itself, which is how SetParent() also refuses to parent one to
// itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Debug::LogError("cannot parent " + gameObject()->name + " under its own descendant");
        return;
    }
    // The world pose is read before the links change; afterwards it would be worked out from the
    // new parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // A child has to live in its parent's scene. Detaching to no parent leaves the scene
    // unchanged.
    if (parent_ && parent_->gameObject()->scene() != gameObject()->scene())
        Engine::Get().MoveToScene(gameObject(), parent_->gameObject()->scene());
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(wp);
            localRotation_ = (Quaternion::Inverse(parent_->rotation()) * wr).normalized();
            Vector3 ps = parent_->lossyScale();
            // A world scale of 6 under a parent scaled by 2 becomes a local 3.
            localScale_ = {ws.x * SafeInv(ps.x), ws.y * SafeInv(ps.y), ws.z * SafeInv(ps.z)};
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Needed even when the local pose was kept, because the world pose now follows another parent.
    Changed();
    // A root is treated as if it had an active parent, so only its own flag decides.
    gameObject()->PropagateActive(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("child " + std::to_string(index) + " of " + gameObject()->name +
                        " is out of range (" + std::to_string(childCount()) + " children)");
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

// Takes one name per step and looks among direct children only, so "A/B" finds B under A. The
// first match in sibling order wins, without trying later siblings of the same name. An empty path
// or a missing name gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : cur->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& v = parent_->children_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    std::erase(v, const_cast<Transform*>(this));
    // The limit is taken after removal, so index 5 among three siblings becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

void Transform::DetachChildren() {
    // SetParent() erases from children_, so the loop has to run over a copy.
    auto copy = children_;
    for (auto* c : copy) c->SetParent(nullptr, true);
}
