/*
 * Copies the watched ids between the player manager and the save; Write builds a record, while
 * Encode streams the same ids and extra keys without copying the list.
 */
#include "game/save/PlayerManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

void WatchedCutscenesPart::Read(PlayerManager& p, const SaveData& loaded) {
    if (!loaded.watchedCutscenes) {
        return;
    }
    for (const std::string& id : loaded.watchedCutscenes->ids) {
        // Ids are appended with no clearing or duplicate check: reading "a" into a list that
        // already holds "a" leaves it there twice.
        p.watchedCutscenes.push_back(id);
    }
}

PartValue<WatchedCutscenes> WatchedCutscenesPart::Write(const PlayerManager& p,
                                                        const SaveData& kept) {
    WatchedCutscenes w;
    w.ids = p.watchedCutscenes;
    // The player manager holds only the ids, so unknown keys must come from the kept record.
    if (kept.watchedCutscenes) {
        w.extra = kept.watchedCutscenes->extra;
    }
    return w;
}

bool WatchedCutscenesPart::Encode(const PlayerManager& p, const SaveData& kept,
                                  SaveCbor::Writer& out) {
    static constexpr auto kWatched = SaveCbor::FieldNames<WatchedCutscenes>();
    SaveCbor::RecordWriter watched(
        out, kWatched, kept.watchedCutscenes ? kept.watchedCutscenes->extra : RawJson{});
    watched.Field("ids", p.watchedCutscenes);
    return watched.End();
}

void WatchedCutscenesPart::Default(PlayerManager&, SaveData&) {}

}  // namespace game::saveparts
