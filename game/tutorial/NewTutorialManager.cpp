#include "game/tutorial/NewTutorialManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/IoSystem.h"
#include "engine/io/JsonUtil.h"
#include "engine/io/Prefs.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"
#include "game/tutorial/TutorialStepController.h"

#include <algorithm>
#include <charconv>

namespace game {

namespace {

engine::Prefs* Store() {
    engine::IoSystem* io = engine::IoSystem::Current();
    return io != nullptr ? &io->prefs() : nullptr;
}

}  // namespace

std::string NewTutorialManager::StepId(int32_t step) {
    return "step" + std::to_string(step);
}

void NewTutorialManager::Awake() {
    GameManager::Register(GameManager::NewTutorialManager, this);
}

void NewTutorialManager::Init() {
    SetupAllTutorials();
    LoadCompletedTutorials();
}

void NewTutorialManager::SetupAllTutorials() {
    allTutorials_.clear();
    for (int32_t i = 1; i <= AllSteps; ++i) {
        allTutorials_.push_back(StepId(i));
    }
    allTutorials_.emplace_back(Step15AndHalfId);
    allTutorials_.emplace_back("specialbooktrigger");
    allTutorials_.emplace_back("flyingobjectstrigger");
    allTutorials_.emplace_back("mainshoptrigger");
    allTutorials_.emplace_back("bookstrigger");
}

void NewTutorialManager::LoadCompletedTutorials() {
    completedTutorials_ = {};
    engine::Prefs* prefs = Store();
    if (prefs == nullptr) {
        return;
    }
    hadStoredRecord_ = prefs->HasKey(TutorialKey);
    if (!hadStoredRecord_) {
        Save();
        return;
    }
    auto parsed = engine::JsonUtil::Parse(prefs->GetString(TutorialKey));
    const nlohmann::json* ids =
        parsed.ok ? engine::JsonUtil::FindArray(parsed.value, "ids") : nullptr;
    if (ids == nullptr) {
        // Left as stored: the save load decides what an unreadable record means.
        engine::Log::Warn("tutorial progress in \"{}\" is unreadable; starting from none",
                          TutorialKey);
        return;
    }
    for (const auto& id : *ids) {
        if (id.is_string()) {
            completedTutorials_.ids.push_back(id.get<std::string>());
        }
    }
}

bool NewTutorialManager::IsAllCompleted() const {
    PlayerManager* player = GameManager::PlayerManager.Get();
    return player != nullptr && player->IsTutorialCompleted();
}

bool NewTutorialManager::IsTutorialCompleted(const std::string& id) const {
    if (IsAllCompleted()) {
        return true;
    }
    const auto& ids = completedTutorials_.ids;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void NewTutorialManager::AddCompletedStep(const std::string& id) {
    if (IsTutorialCompleted(id)) {
        return;
    }
    completedTutorials_.ids.push_back(id);
    if (id == LastStepId) {
        if (PlayerManager* player = GameManager::PlayerManager.Get()) {
            player->SetIsTutorialCompleted(true);
            player->SaveData();
        }
        OnTutorialCompleted();
    } else {
        std::string rest = id;
        for (size_t p = rest.find("step"); p != std::string::npos; p = rest.find("step")) {
            rest.erase(p, 4);
        }
        int32_t n = 0;
        auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
        if (!rest.empty() && ec == std::errc() && end == rest.data() + rest.size()) {
            if (links.reportTutorialStep) {
                links.reportTutorialStep(n);
            } else {
                engine::Log::Debug("no analytics gateway: tutorial step {} not reported", n);
            }
        }
    }
    Save();
}

void NewTutorialManager::SkipTutorial() {
    InTutorialMode = false;
    if (links.showTooltips) {
        links.showTooltips();
    }
    for (size_t i = 0; i < steps_.size(); ++i) {
        TutorialStepController* c = steps_[i].Get();
        if (c == nullptr) {
            continue;
        }
        c->FinishAfterSkip();
        if (c->gameObject() != nullptr) {
            c->gameObject()->SetActive(false);
        }
    }
    for (const std::string& id : allTutorials_) {
        completedTutorials_.ids.push_back(id);
    }
    Save();
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->SetIsTutorialCompleted(true);
        player->SaveData();
    }
    OnTutorialCompleted();
}

void NewTutorialManager::RemoveProgress() {
    completedTutorials_ = {};
    if (engine::Prefs* prefs = Store()) {
        prefs->DeleteKey(TutorialKey);
        prefs->Save();
    }
}

void NewTutorialManager::Save() {
    engine::Prefs* prefs = Store();
    if (prefs == nullptr) {
        return;
    }
    nlohmann::ordered_json j;
    j["ids"] = completedTutorials_.ids;
    prefs->SetString(TutorialKey,
                     j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    prefs->Save();
}

int NewTutorialManager::SlotIndex(const std::string& id) const {
    if (id == Step15AndHalfId) {
        return AllSteps;
    }
    for (int32_t i = 1; i <= AllSteps; ++i) {
        if (id == StepId(i)) {
            return i - 1;
        }
    }
    return -1;
}

void NewTutorialManager::InitStep(TutorialStepController* controller) {
    if (controller == nullptr) {
        return;
    }
    int slot = SlotIndex(controller->GetId());
    if (slot < 0 || steps_[static_cast<size_t>(slot)]) {
        return;
    }
    steps_[static_cast<size_t>(slot)] = controller;
    if (IsTutorialCompleted(controller->GetId()) && controller->gameObject() != nullptr) {
        controller->gameObject()->SetActive(false);
    }
}

void NewTutorialManager::SetStepFromScene(const std::string& id,
                                          TutorialStepController* controller) {
    int slot = SlotIndex(id);
    if (slot < 0) {
        return;
    }
    steps_[static_cast<size_t>(slot)] = controller;
    if (controller != nullptr && IsTutorialCompleted(id) && controller->gameObject() != nullptr) {
        controller->gameObject()->SetActive(false);
    }
}

TutorialStepController* NewTutorialManager::GetStep(const std::string& id) const {
    int slot = SlotIndex(id);
    return slot < 0 ? nullptr : steps_[static_cast<size_t>(slot)].Get();
}

}  // namespace game
