#pragma once

#include "engine/core/GameObject.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/ObjectTemplate.h"
#include "game/story/Action.h"
#include "game/story/CutsceneComponents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::storytest {

// What the probes and the actions of a tree did, in order.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// A leaf that notes its runs and breaks; "instant" ones finish inside Execute,
// the others wait for the test to finish them.
class Probe : public Cutscene::Action {
public:
    bool instant = false;

    void Execute() override {
        Log().push_back("run:" + gameObject()->name());
        if (instant) {
            Finish();
        }
    }
    void Break() override { Log().push_back("break:" + gameObject()->name()); }
};

inline void RegisterStoryComponents() {
    auto& registry = engine::ComponentRegistry::Default();
    Cutscene::CutsceneComponents::Register(registry);
    registry.Register<Probe>("Test.Probe", [](Probe& p, const engine::TemplateFields& f) {
        p.instant = f.GetBool("instant", false);
    });
}

// Builds a tree from template JSON; every action of it notes "end:<name>"
// when it raises its completion event.
class Tree {
public:
    explicit Tree(const std::string& json, engine::TemplateInstantiateOptions options = {}) {
        std::string error;
        auto tpl = engine::ObjectTemplate::Parse(json, &error);
        EXPECT_NE(tpl, nullptr) << error;
        if (tpl == nullptr) {
            return;
        }
        root_ = tpl->Instantiate(nullptr, &error, options);
        EXPECT_NE(root_, nullptr) << error;
        if (root_ == nullptr) {
            return;
        }
        for (Cutscene::Action* a : root_->GetComponentsInChildren<Cutscene::Action>(true)) {
            const std::string name = a->gameObject()->name();
            ends_.push_back(a->OnActionCompleted.Subscribe(
                [name](Cutscene::Action*) { Log().push_back("end:" + name); }));
        }
    }

    engine::GameObject* root() const { return root_; }
    engine::GameObject* Find(const std::string& path) const {
        return path.empty() ? root_ : root_->FindChild(path);
    }
    template <typename T>
    T* Get(const std::string& path) const {
        engine::GameObject* go = Find(path);
        return go != nullptr ? go->GetComponent<T>() : nullptr;
    }
    Cutscene::Action* Action(const std::string& path) const { return Get<Cutscene::Action>(path); }
    // The root starts inactive in these trees: activating it runs it.
    void Start() const { root_->SetActive(true); }

private:
    engine::GameObject* root_ = nullptr;
    std::vector<engine::Subscription> ends_;
};

}  // namespace game::storytest
