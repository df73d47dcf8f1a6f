#pragma once
// Templates ("PlayerCars/Car3", "Career/Level4") by resource path: a builder
// that makes a fresh object tree each time it is instantiated.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

class GameObject;
class Transform;

struct Template {
    std::string path;
    // Builds the tree in the current scene and returns its root.
    std::function<GameObject*()> build;
};

class Resources {
public:
    static void Register(std::string path, std::function<GameObject*()> build);
    static void Clear();
    // Null, with an error line naming the path, when there is no such template.
    static const Template* Load(std::string_view path);
    static bool Exists(std::string_view path);
    static std::vector<std::string> Paths();
};

// Creating objects from templates and copies of objects. The new tree gets
// Awake and OnEnable once it is complete; Start next frame.
GameObject* Instantiate(const Template* tmpl, Transform* parent = nullptr);
GameObject* Instantiate(const Template* tmpl, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
// A copy of an object and its children. Objects built from a template are
// rebuilt from it; others copy their components field by field (references to
// other objects keep pointing where the original's did).
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

// While one lives, new objects wait for their Awake and OnEnable until the
// outermost scope ends, so builders can set fields first, as an editor would.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};
