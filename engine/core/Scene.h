/*
 * Holds the record of one scene and gives read-only access to it; there are no public setters, so
 * SceneManager and the other friends write the private fields directly.
 */
#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

// A loaded scene: its number, name and root objects in sibling order.
class Scene {
public:
    static constexpr int kDontDestroyOnLoadIndex = -1;

    int index() const { return index_; }
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<GameObject*>& roots() const { return roots_; }
    size_t rootCount() const { return roots_.size(); }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    friend void DontDestroyOnLoad(GameObject*);

    int index_ = 0;
    std::string name_;
    bool loaded_ = false;
    // Raw pointers: dropping a Scene does not destroy these objects, so SceneManager has the
    // Engine destroy them first.
    std::vector<GameObject*> roots_;
};

}  // namespace engine
