/*
 * Runs the timed challenges: loads their list, keeps at most one main and one event challenge
 * current, and holds the player's scores and reward progress for them. Load fetches the text once,
 * and Scheduling then fills the free slots, first directly and later on the ticks of an endless
 * timer. A challenge's own timer leads through OnTimeEnd to End, which empties the slot and
 * deletes the record. For scoring, EnableChallenge must come first, because it creates the record
 * and location row that AddScore looks up. Records live in _saveData, apart from the challenge
 * definitions, and the two are joined by challenge id.
 */
#include "game/progression/challenges/ChallengeManager.h"

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Http.h"
#include "engine/io/IoSystem.h"
#include "game/core/Common.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/save/PlayerManager.h"

#include <algorithm>
#include <limits>

namespace game {
namespace {

// Timers take 32-bit seconds while timestamps are 64-bit. So -5 becomes 0, and 3,000,000,000
// becomes 2,147,483,647 instead of wrapping to a negative number.
int32_t ClampSeconds(int64_t seconds) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(seconds, 0, std::numeric_limits<int32_t>::max()));
}

const char* KindName(ChallengeManager::ChallengeType type) {
    return type == ChallengeManager::ChallengeType::MAIN ? "main" : "event";
}

}  // namespace

std::string ChallengeManager::CHALLENGE_DATA_URL() {
    return Config::ContentBaseUrl() + "/lanternhall/Challenge.json";
}

void ChallengeManager::Awake() {
    GameManager::Register(GameManager::ChallengeManager, this);
}

void ChallengeManager::OnDestroy() {
    // Both listeners capture this object, so they are released before it goes away.
    _tickListener.Reset();
    _endListener.Reset();
}

// _initStarted is set before the routine starts, so a second call cannot start another load. It
// differs from _inited, which says that the attempt is over, whether or not it brought any
// challenges.
void ChallengeManager::Init() {
    if (_initStarted) {
        return;
    }
    _initStarted = true;
    StartRoutine(Load());
}

// Every way out sets _inited, failures included, since the loader waits for the end of the attempt
// and not for its success. After a failure both slots stay empty and the getters return null.
engine::Routine ChallengeManager::Load() {
    engine::IoSystem* io = engine::IoSystem::Current();
    if (io == nullptr) {
        engine::Log::Warn("challenges: no network, no challenge this run");
        _inited = true;
        co_return;
    }
    std::string text;
    // In editor mode the list comes from a local data file and no request is made. Both branches
    // leave their result in text, so the parsing below is shared.
    if (_editorMode) {
        engine::ReadResult file = io->data().Read(EDITOR_FILE);
        if (!file) {
            engine::Log::Info("challenges: \"{}\" cannot be read ({}), no challenge this run",
                              EDITOR_FILE, file.error);
            _inited = true;
            co_return;
        }
        text = file.Text();
    } else {
        std::shared_ptr<engine::HttpRequest> request = io->http().Get(CHALLENGE_DATA_URL());
        // The routine is suspended here until the request is done. Code that runs meanwhile sees
        // _inited still false.
        co_await request;
        if (!request->Ok()) {
            // No retry before the next start of the app.
            engine::Log::Info("challenges: \"{}\" {}, no challenge this run", request->Url(),
                              engine::HttpErrorName(request->Error()));
            _inited = true;
            co_return;
        }
        text = request->BodyText();
    }
    // Parsed into a local container first, so _data is replaced only after the whole text has been
    // accepted.
    ChallengeContainer file;
    std::string error;
    if (!ChallengeContainer::ParseRunning(text, Common::UTCNowTimestamp(), file, _nextStart,
                                          error)) {
        engine::Log::Warn("challenges: not a challenge file ({}), no challenge this run", error);
        // The attempt is over: the loader must not wait for it.
        _inited = true;
        co_return;
    }
    _data = std::move(file.Data);
    // The text is kept because _data holds just the challenges that run at the time of parsing.
    // Scheduling reads the text again when a later one is due.
    _text = std::move(text);
    // Called once directly, so that a challenge already running gets its slot even without a tick
    // or a TimeManager.
    Scheduling();
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        _tickListener = timers->OnTimeTick.Subscribe(
            [this](const std::string& id, int32_t) { OnTimeTick(id); });
        _endListener =
            timers->OnTimeEnd.Subscribe([this](const std::string& id) { OnTimeEnd(id); });
        // This timer exists for its ticks, not its end: OnTimeTick answers to this id alone and
        // calls Scheduling. The largest 32-bit value is about 68 years of seconds, so it does not
        // run out during play.
        timers->AddTimeEvent(std::string(INFINITY_CHALLENGE), std::numeric_limits<int32_t>::max());
    } else {
        GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
    }
    _inited = true;
}

// Runs on each tick of the endless timer, so repeated calls must be harmless. The text is parsed
// again only once _nextStart is reached, and a slot that is taken is skipped, so a running
// challenge is not announced twice.
void ChallengeManager::Scheduling() {
    const int64_t now = Common::UTCNowTimestamp();
    if (now >= _nextStart) {
        // A challenge left out for starting later begins: the file is read again
        // for those that run now (the file read the same before).
        ChallengeContainer file;
        std::string error;
        if (ChallengeContainer::ParseRunning(_text, now, file, _nextStart, error)) {
            _data = std::move(file.Data);
        } else {
            // Puts the next start out of reach, so that a text which cannot be parsed is not tried
            // again on each tick. The earlier _data stays in use.
            _nextStart = std::numeric_limits<int64_t>::max();
        }
    }
    TimeManager* timers = GameManager::TimeManager.Get();
    for (const Challenge& c : _data) {
        // The start belongs to the running time and the end does not. With a start of 100 and an
        // end of 200, the challenge runs at 100 and at 199 but no longer at 200.
        if (c.StartTimestamp > now || now >= c.EndTimestamp) {
            continue;
        }
        std::optional<Challenge>& slot =
            c.IsMain() ? _currentMainChallenge : _currentEventChallenge;
        // The first running challenge of a kind in file order takes the slot. Another of that kind
        // has to wait until End has emptied it.
        if (slot) {
            continue;
        }
        // A record of the same kind whose challenge ended before this one began
        // is left over from a challenge that ended while the game was closed.
        auto record =
            std::find_if(_saveData.Data.begin(), _saveData.Data.end(),
                         [&](const ChallengeData& d) { return d.EventId.empty() == c.IsMain(); });
        // If the record ends at 1000, a challenge starting at 1000 or later removes it, while one
        // that started at 900 leaves it. A running challenge's own record therefore survives a
        // restart, as its start lies before its end.
        if (record != _saveData.Data.end() && c.StartTimestamp >= record->EndTimestamp) {
            engine::Log::Info("challenges: the record of \"{}\" is over", record->ChallengeId);
            _saveData.Data.erase(record);
        }
        // The slot holds a copy, so replacing _data on a later parse does not disturb the current
        // challenge.
        slot = c;
        if (timers != nullptr) {
            // The timer is named after the challenge id, which is how OnTimeEnd finds the slot to
            // close.
            timers->AddTimeEvent(c.Id, ClampSeconds(c.EndTimestamp - now));
        } else {
            GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
        }
        engine::Log::Info("challenges: {} challenge \"{}\" runs until {}",
                          KindName(c.IsMain() ? ChallengeType::MAIN : ChallengeType::EVENT), c.Id,
                          c.EndTimestamp);
        // Sent after the slot is filled, so a listener that asks for the current challenge already
        // gets this one.
        OnChallengeStart.Dispatch(*slot);
    }
}

void ChallengeManager::OnTimeTick(const std::string& id) {
    if (id == INFINITY_CHALLENGE) {
        Scheduling();
    }
}

// Timer ends for other ids also arrive here and fall through both tests. The slot is checked
// before its id is read, as either may be empty.
void ChallengeManager::OnTimeEnd(const std::string& id) {
    if (_currentEventChallenge && id == _currentEventChallenge->Id) {
        End(_currentEventChallenge, ChallengeType::EVENT);
    }
    if (_currentMainChallenge && id == _currentMainChallenge->Id) {
        End(_currentMainChallenge, ChallengeType::MAIN);
    }
}

// The slot must be filled on entry, since it is read without a test. Listeners are told first,
// while the slot and the record still exist, so they can still read the score, stars and last
// reward. Only then are the play, the record and the slot cleared.
void ChallengeManager::End(std::optional<Challenge>& slot, ChallengeType type) {
    // A copy, because the id is still needed for the log after the slot has been reset.
    const Challenge ended = *slot;
    OnChallengeEnd.Dispatch(ended);
    // Only a play of this challenge stops being one: a main play goes on
    // scoring when the event challenge ends.
    if (_playChallengeData && _playChallengeData->Type == type) {
        _playChallengeData.reset();
    }
    RemoveRecord(ended.Id);
    slot.reset();
    engine::Log::Info("challenges: {} challenge \"{}\" ended", KindName(type), ended.Id);
    // Comes last, so the save is asked for when the record is already gone.
    SavePlayer();
}

// The pointer leads into the slot itself and is good only until End resets it. Callers should ask
// again rather than store it.
const Challenge* ChallengeManager::GetMainChallenge() const {
    return _currentMainChallenge ? &*_currentMainChallenge : nullptr;
}

const Challenge* ChallengeManager::GetEventChallenge() const {
    return _currentEventChallenge ? &*_currentEventChallenge : nullptr;
}

const Challenge* ChallengeManager::GetChallenge(ChallengeType type) const {
    switch (type) {
        case ChallengeType::MAIN:
            return GetMainChallenge();
        case ChallengeType::EVENT:
            return GetEventChallenge();
        default:
            return nullptr;
    }
}

bool ChallengeManager::IsRunning(std::string_view challengeId) const {
    return (_currentMainChallenge && _currentMainChallenge->Id == challengeId) ||
           (_currentEventChallenge && _currentEventChallenge->Id == challengeId);
}

// Remembers the play in every case, but prepares a score row only for a hidden-object location of
// a challenge that is running. Calling it again for the same location keeps the score already
// earned.
void ChallengeManager::EnableChallenge(const ChallengeLocation& data, ChallengeType type) {
    _playChallengeData = PlayChallengeData{type, data};
    const Challenge* challenge = GetChallenge(type);
    if (challenge == nullptr || !data.IsHO()) {
        return;
    }
    const std::string& locationId = data.HoChallengeLocation.Id;
    if (ChallengeData* record = FindRecord(challenge->Id)) {
        const bool hasRow =
            std::any_of(record->Locations.begin(), record->Locations.end(),
                        [&](const ChallengeLocationData& l) { return l.Id == locationId; });
        // A location played for the first time starts at 0. Adding a row only when none exists
        // keeps one row per location, which matters because the lookups stop at the first match.
        if (!hasRow) {
            record->Locations.push_back({locationId, 0, {}});
        }
        return;
    }
    ChallengeData record;
    record.ChallengeId = challenge->Id;
    record.EventId = challenge->EventId;
    record.EndTimestamp = challenge->EndTimestamp;
    // -1 stands for no reward taken yet, so the next reward, one higher, is index 0.
    record.LastRewardIndex = -1;
    record.Locations.push_back({locationId, 0, {}});
    _saveData.Data.push_back(std::move(record));
}

void ChallengeManager::DisableChallenge() {
    _playChallengeData.reset();
}

const ChallengeManager::PlayChallengeData* ChallengeManager::GetPlayChallengeData() const {
    return _playChallengeData ? &*_playChallengeData : nullptr;
}

// Looks up the registered manager, so callers need no instance. Null means either that there is no
// manager, which is logged, or that no challenge play is selected.
const ChallengeManager::PlayChallengeData* ChallengeManager::SelectedPlay() {
    const ChallengeManager* challenges = GameManager::ChallengeManager.Get();
    if (challenges == nullptr) {
        GameManager::LogEmptySlot("ChallengeManager", "GetPlayChallengeData");
        return nullptr;
    }
    return challenges->GetPlayChallengeData();
}

// Each successful call moves on to the location's next mode, so it is not a plain getter and
// should be called once per play. With three modes, successive calls give indexes 0, 1, 2 and then
// 0 again. WORDS is the fallback when the challenge, the location or its modes are missing, and
// then nothing advances.
HoType::Type ChallengeManager::GetGameType(ChallengeType type, const std::string& locationId) {
    const Challenge* challenge = GetChallenge(type);
    if (challenge == nullptr) {
        return HoType::Type::WORDS;
    }
    const std::vector<HoType::Type>* modes = nullptr;
    for (const ChallengeLocation& l : challenge->Locations) {
        if (l.IsHO() && l.HoChallengeLocation.Id == locationId) {
            modes = &l.HoChallengeLocation.Types;
        }
    }
    if (modes == nullptr || modes->empty()) {
        return HoType::Type::WORDS;
    }
    // The challenge id is part of the key, so the same location in another challenge keeps its own
    // place in the rotation.
    const std::string key = challenge->Id + "_" + locationId;
    // try_emplace inserts 0 only for a new key, and its second result tells whether it did. The
    // first call therefore uses mode 0 without stepping.
    auto [it, first] = _typesIndexes.try_emplace(key, 0);
    if (!first) {
        it->second = (it->second + 1) % static_cast<int32_t>(modes->size());
    }
    return (*modes)[static_cast<size_t>(it->second)];
}

// An empty result means that no hidden-object challenge play is selected or that its challenge is
// no longer current.
std::optional<int32_t> ChallengeManager::GetSceneVersion() const {
    if (!_playChallengeData || !_playChallengeData->Location.IsHO()) {
        return std::nullopt;
    }
    const Challenge* challenge = GetChallenge(_playChallengeData->Type);
    if (challenge == nullptr) {
        return std::nullopt;
    }
    const ChallengeLocation& location = _playChallengeData->Location;
    if (!location.HoChallengeLocation.StarsVersion) {
        return location.HoChallengeLocation.Version;
    }
    // The version follows the stars earned so far, up to 4: two stars give version 2, and five
    // stars still give 4.
    return std::min(GetStars(challenge->Id, location), 4);
}

// Returns the new total, or 0 when the record or the row is missing, in which case nothing is
// stored. The sum is made in 64 bits before it is limited: 2,147,483,600 plus 100 is kept as
// 2,147,483,647.
int32_t ChallengeManager::AddScore(const std::string& challengeId, const std::string& locationId,
                                   int32_t score) {
    ChallengeData* record = FindRecord(challengeId);
    if (record == nullptr) {
        return 0;
    }
    for (ChallengeLocationData& row : record->Locations) {
        if (row.Id == locationId) {
            // A sum past the counter's range stays at its end.
            row.Score = static_cast<int32_t>(std::clamp<int64_t>(
                static_cast<int64_t>(row.Score) + score, std::numeric_limits<int32_t>::min(),
                std::numeric_limits<int32_t>::max()));
            return row.Score;
        }
    }
    return 0;
}

int32_t ChallengeManager::GetScore(const std::string& challengeId,
                                   const std::string& locationId) const {
    const ChallengeData* record = FindRecord(challengeId);
    if (record == nullptr) {
        return 0;
    }
    for (const ChallengeLocationData& row : record->Locations) {
        if (row.Id == locationId) {
            return row.Score;
        }
    }
    return 0;
}

// Never negative, so a challenge past its end but not yet closed by its timer shows 0.
int64_t ChallengeManager::SecondsLeft(const Challenge& challenge) {
    return std::max<int64_t>(0, challenge.EndTimestamp - Common::UTCNowTimestamp());
}

// Counts the thresholds reached and expects them in ascending order, since it stops at the first
// one above the score. With {100, 250, 500}, a score of 99 gives 0 stars, 100 gives 1, 300 gives 2
// and 600 gives 3. An empty list gives 0.
int32_t ChallengeManager::StarsOf(int32_t score, const std::vector<int32_t>& thresholds) {
    for (size_t i = 0; i < thresholds.size(); ++i) {
        if (score < thresholds[i]) {
            return static_cast<int32_t>(i);
        }
        if (score == thresholds[i]) {
            return static_cast<int32_t>(i) + 1;
        }
    }
    return static_cast<int32_t>(thresholds.size());
}

int32_t ChallengeManager::GetStars(const std::string& challengeId,
                                   const ChallengeLocation& location) const {
    const ChallengeData* record = FindRecord(challengeId);
    // Only a hidden-object location earns stars; the others have no score.
    if (record == nullptr || !location.IsHO()) {
        return 0;
    }
    // Stars are worked out from the stored score on each call and are not saved, so changed
    // thresholds take effect at once.
    for (const ChallengeLocationData& row : record->Locations) {
        if (row.Id == location.HoChallengeLocation.Id) {
            return StarsOf(row.Score, location.PointThresholds);
        }
    }
    return 0;
}

// Locations that were never played, or that are not hidden-object ones, add 0, so the whole list
// can be summed without a filter.
int32_t ChallengeManager::GetTotalStars(const Challenge& challenge) const {
    int32_t total = 0;
    for (const ChallengeLocation& l : challenge.Locations) {
        total += GetStars(challenge.Id, l);
    }
    return total;
}

int32_t ChallengeManager::GetLastRewardIndex(const std::string& challengeId) const {
    const ChallengeData* record = FindRecord(challengeId);
    // A missing record gives the same -1 as a fresh one, so callers can add one to get the next
    // reward in both cases.
    return record != nullptr ? record->LastRewardIndex : -1;
}

void ChallengeManager::SetLastRewardIndex(const std::string& challengeId,
                                          int32_t newLastRewardIndex) {
    // Without a record the call does nothing and creates none. The change stays in memory, as no
    // save is asked for here.
    if (ChallengeData* record = FindRecord(challengeId)) {
        record->LastRewardIndex = newLastRewardIndex;
    }
}

// Tells whether a reward group is left after the last one taken, and only for a challenge in one
// of the slots. With three groups, a last index of -1 or 1 gives true, and 2 gives false because 3
// is not below 3. Stars are not looked at here.
bool ChallengeManager::IsRewardAvailable(const std::string& challengeId) const {
    const Challenge* challenge = nullptr;
    if (_currentMainChallenge && _currentMainChallenge->Id == challengeId) {
        challenge = &*_currentMainChallenge;
    } else if (_currentEventChallenge && _currentEventChallenge->Id == challengeId) {
        challenge = &*_currentEventChallenge;
    }
    if (challenge == nullptr) {
        return false;
    }
    return GetLastRewardIndex(challengeId) + 1 <
           static_cast<int32_t>(challenge->RewardsGroup.size());
}

// Replaces all the records, and having no data means starting with none. Pointers obtained earlier
// from FindRecord are invalid afterwards.
void ChallengeManager::LoadData(std::optional<ChallengeSaveData> data) {
    _saveData = data ? std::move(*data) : ChallengeSaveData{};
}

// The pointer leads into the vector, so it must not be used after a record has been added or
// removed.
ChallengeData* ChallengeManager::FindRecord(const std::string& challengeId) {
    auto it = std::find_if(_saveData.Data.begin(), _saveData.Data.end(),
                           [&](const ChallengeData& d) { return d.ChallengeId == challengeId; });
    return it != _saveData.Data.end() ? &*it : nullptr;
}

const ChallengeData* ChallengeManager::FindRecord(const std::string& challengeId) const {
    auto it = std::find_if(_saveData.Data.begin(), _saveData.Data.end(),
                           [&](const ChallengeData& d) { return d.ChallengeId == challengeId; });
    return it != _saveData.Data.end() ? &*it : nullptr;
}

// Does nothing when no record has this id, as for a challenge that ended without being played.
void ChallengeManager::RemoveRecord(const std::string& challengeId) {
    std::erase_if(_saveData.Data,
                  [&](const ChallengeData& d) { return d.ChallengeId == challengeId; });
}

void ChallengeManager::SavePlayer() {
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->SaveData();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "SaveData");
    }
}

}  // namespace game
