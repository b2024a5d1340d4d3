#include "game/services/GameNotificationManager.h"

#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"

#include <algorithm>
#include <array>

namespace game {
namespace {

struct PushRow {
    std::vector<int> title;
    std::vector<int> content;
};

// Row N is push N: the emoji numbers of its title and of its content.
const std::array<PushRow, 17>& PushRows() {
    static const std::array<PushRow, 17> rows = {{
        {{0, 1, 2, 3}, {4, 4}},
        {{0, 2, 3}, {4, 4}},
        {{0, 2, 5}, {4, 4}},
        {{0, 1, 2}, {4, 4}},
        {{0, 1, 2}, {4}},
        {{0, 6}, {4, 4}},
        {{0, 7, 8}, {4}},
        {{0, 1, 2}, {4}},
        {{0, 3}, {4}},
        {{0, 1, 2, 3}, {4, 2}},
        {{0, 2}, {4}},
        {{0, 1, 9}, {4}},
        {{0, 2, 3}, {4}},
        {{0, 1, 2}, {4}},
        {{0, 1, 5}, {4}},
        {{0, 2}, {4}},
        {{0, 2, 5, 3}, {4}},
    }};
    return rows;
}

std::vector<std::string> Emoji(const std::vector<int>& numbers) {
    std::vector<std::string> out;
    out.reserve(numbers.size());
    for (int n : numbers) {
        out.emplace_back(GameNotificationManager::EMOTICONS[n]);
    }
    return out;
}

}  // namespace

void GameNotificationManager::Awake() {
    GameManager::Register(GameManager::GameNotificationManager, this);
}

void GameNotificationManager::CreateEmoticons() {
    _emoticonsDict.clear();
    const auto& rows = PushRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        _emoticonsDict["push_" + n + "_title"] = Emoji(rows[i].title);
        _emoticonsDict["push_" + n + "_content"] = Emoji(rows[i].content);
    }
}

std::string GameNotificationManager::FixEmoticons(const std::string& lockitId) const {
    std::string text = lockitId;
    if (LanguageManager* language = GameManager::LanguageManager.Get()) {
        text = language->GetLockit(lockitId);
    } else {
        GameManager::LogEmptySlot("LanguageManager", "GetLockit");
    }
    auto entry = _emoticonsDict.find(lockitId);
    if (entry == _emoticonsDict.end()) {
        return text;
    }
    // The texts carry their emoji as escaped surrogates, which the push would show
    // as written: the text ends before the first one, or before an at-sign of its own.
    const size_t escape = text.find("\\ud");
    const size_t at = text.find('@');
    text = text.substr(0, std::min(escape, at));
    for (const std::string& emoji : entry->second) {
        text += ' ';
        text += emoji;
    }
    return text;
}

}  // namespace game
