#pragma once
// Scenes own their objects. Scenes are registered by name and build index
// with a builder; loading is asynchronous and completes on a later frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EventList.h"

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // Root objects in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    int objectCount() const { return static_cast<int>(objects_.size()); }

private:
    friend class Engine;
    friend class GameObject;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    std::string sceneName;
};

class SceneManager {
public:
    using Builder = std::function<void()>;
    // Registers (or replaces) a scene. The builder creates the scene's objects.
    static void Register(std::string name, int buildIndex, Builder builder);
    static bool IsRegistered(std::string_view name);
    static std::string NameOfBuildIndex(int buildIndex);  // "" when none

    // Null, with an error line, for an unknown scene.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene* GetActiveScene();
    static int sceneCountInBuildSettings();
    // Whether a load is waiting to be swapped in.
    static bool loadPending();

    // Called after each load, once the new scene's objects are awake.
    static inline EventList<const Scene&> sceneLoaded;
};

// Keeps an object's root alive across scene loads.
void DontDestroyOnLoad(GameObject* go);
