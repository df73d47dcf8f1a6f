#pragma once
// Position, rotation and scale in a parent-child hierarchy. Local values are
// stored; world values are derived (and cached until something above moves).
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

enum class Space { World, Self };

class Transform;

// A follower's note on one transform (the physics world keeps one for each
// transform that holds colliders or a body). When the transform's world pose
// may have changed (its own values, a parent's, its parent itself), the note
// goes on Transform::MovedWatches() once until the follower takes it off. The
// follower must read the pose (position()) of what it takes off, or later
// moves above it would not be noticed.
struct TransformWatch {
    Transform* transform = nullptr;  // null once the transform is gone
    bool queued = false;
};

class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& o);
    ~Transform() override;

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);
    // World scale, ignoring any shear.
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;

    void Translate(Vector3 v, Space space = Space::Self);
    void Rotate(Vector3 euler, Space space = Space::Self);
    void Rotate(Vector3 axis, float angle, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angle);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, as detaching and re-parenting in the game expect.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    // Null, with an error line, when out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void DetachChildren();
    bool IsChildOf(const Transform* ancestor) const;

    // The follower's note on this transform, or null (see TransformWatch).
    TransformWatch* watch() const { return watch_; }
    void SetWatch(TransformWatch* w);
    // Notes of watched transforms that moved, in the order they moved.
    static std::vector<TransformWatch*>& MovedWatches();

private:
    friend class GameObject;
    friend class Engine;
    friend class Scene;
    // Own values changed: this and everything below it are dirty.
    void Changed();
    // Something above moved.
    void MarkDirty();
    void QueueWatch() {
        if (watch_ && !watch_->queued) {
            watch_->queued = true;
            MovedWatches().push_back(watch_);
        }
    }
    void UpdateWorld() const;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    TransformWatch* watch_ = nullptr;

    mutable bool dirty_ = true;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_{1, 1, 1};
};
