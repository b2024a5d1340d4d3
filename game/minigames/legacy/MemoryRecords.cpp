/*
 * Answers questions about memory boards by walking the optional board list from the front. The
 * string lookups all go through Find, and the copies they return stay valid after the list
 * changes. A list that lacks the board gives 0 for a number, which looks the same as a stored 0,
 * while -1 means there is no list at all.
 */
#include "game/minigames/legacy/MemoryRecords.h"

namespace game {

// Compares ids exactly, and the first of two boards with the same id wins. The pointer leads into
// the list itself, so it must not be kept across a change to boards.
const MemoryBoard* MemoryManager::Find(const std::string& boardId) const {
    if (!boards) {
        return nullptr;
    }
    for (const MemoryBoard& board : *boards) {
        if (board.boardId == boardId) {
            return &board;
        }
    }
    return nullptr;
}

std::string MemoryManager::GetBoardId(const std::string& boardId) const {
    const MemoryBoard* board = Find(boardId);
    return board != nullptr ? board->boardId : std::string();
}

// The sign is tested before the cast, because a negative index would turn into a huge size_t.
std::string MemoryManager::GetBoardId(int32_t index) const {
    if (!boards || index < 0 || static_cast<size_t>(index) >= boards->size()) {
        return {};
    }
    return (*boards)[static_cast<size_t>(index)].boardId;
}

int32_t MemoryManager::GetPoints(const std::string& boardId) const {
    if (!boards) {
        return -1;
    }
    const MemoryBoard* board = Find(boardId);
    return board != nullptr ? board->points : 0;
}

int32_t MemoryManager::GetSizeX(const std::string& boardId) const {
    if (!boards) {
        return -1;
    }
    const MemoryBoard* board = Find(boardId);
    return board != nullptr ? board->sizeX : 0;
}

int32_t MemoryManager::GetSizeY(const std::string& boardId) const {
    if (!boards) {
        return -1;
    }
    const MemoryBoard* board = Find(boardId);
    return board != nullptr ? board->sizeY : 0;
}

std::optional<std::vector<MemoryElement>> MemoryManager::GetElements(
    const std::string& boardId) const {
    const MemoryBoard* board = Find(boardId);
    if (board == nullptr) {
        return std::nullopt;
    }
    // A board without elements gives an empty vector here, not nullopt.
    return board->elements;
}

std::optional<std::string> MemoryManager::GetElementId(const std::string& boardId,
                                                       int32_t elementIndex) const {
    const MemoryBoard* board = Find(boardId);
    if (board == nullptr || elementIndex < 0 ||
        static_cast<size_t>(elementIndex) >= board->elements.size()) {
        return std::nullopt;
    }
    return board->elements[static_cast<size_t>(elementIndex)].elementId;
}

// An existence test: a hit returns the same text that was asked for.
std::optional<std::string> MemoryManager::GetElementId(const std::string& boardId,
                                                       const std::string& elementId) const {
    const MemoryBoard* board = Find(boardId);
    if (board == nullptr) {
        return std::nullopt;
    }
    for (const MemoryElement& e : board->elements) {
        if (e.elementId == elementId) {
            return e.elementId;
        }
    }
    return std::nullopt;
}

}  // namespace game
