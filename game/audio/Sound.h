/*
 * Describes one playable sound: its name, clip, type and playback settings, plus a reference to
 * the source that plays it. The settings are filled in first and SetSource then copies them to the
 * source, so later changes to the fields do not reach it by themselves. The name constants are the
 * keys used to look sounds up.
 */
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class AudioMixerGroup;
class AudioSource;
}  // namespace engine

namespace game {

// One named clip with its own audio source.
struct Sound {
    // A new name must also go into AllNames and its size be raised: too many entries do not
    // compile, and too few leave empty names at the end.
    static constexpr std::string_view AmbientDefault = "ambient_default";
    static constexpr std::string_view AmbientMap = "ambient_map";
    static constexpr std::string_view AmbientHO1 = "ambient_ho1";
    static constexpr std::string_view AmbientHO2 = "ambient_ho2";
    static constexpr std::string_view AmbientHO3 = "ambient_ho3";
    static constexpr std::string_view AmbientHO4 = "ambient_ho4";
    static constexpr std::string_view AmbientWOF = "ambient_wof";
    static constexpr std::string_view ButtonClick = "button_click";
    static constexpr std::string_view ButtonClose = "button_close";
    static constexpr std::string_view ButtonUnactive = "button_unactive";
    static constexpr std::string_view HOClick = "ho_click";
    static constexpr std::string_view Collect = "collect";
    static constexpr std::string_view GetBook = "get_book";
    static constexpr std::string_view Hint = "hint";
    static constexpr std::string_view HOObject = "ho_object";
    static constexpr std::string_view OpenWindow = "open_window";
    static constexpr std::string_view Promotion = "promotion";
    static constexpr std::string_view SectorDeselect = "sector_deselect";
    static constexpr std::string_view SectorSelect = "sector_select";
    static constexpr std::string_view Timer = "timer";
    static constexpr std::string_view TooltipClick = "tooltip_click";
    static constexpr std::string_view WrongTap = "wrong_tap";
    static constexpr std::string_view ShowDialog = "show_dialog";
    static constexpr std::string_view Combo = "combo";
    // Every name the code plays; the built-in assets carry a clip for each.
    static constexpr std::array<std::string_view, 24> AllNames = {
        AmbientDefault, AmbientMap,  AmbientHO1,   AmbientHO2,     AmbientHO3, AmbientHO4,
        AmbientWOF,     ButtonClick, ButtonClose,  ButtonUnactive, HOClick,    Collect,
        GetBook,        Hint,        HOObject,     OpenWindow,     Promotion,  SectorDeselect,
        SectorSelect,   Timer,       TooltipClick, WrongTap,       ShowDialog, Combo,
    };

    // The numbers match the type field of the sound index.
    enum class Type : int32_t { Music = 0, Sfx = 1, None = 2 };

    // Empty until SetSource is called; such a sound cannot play.
    engine::Ref<engine::AudioSource> audioSource;
    std::string ClipName;
    Type ClipType = Type::None;
    // May be null when loading failed.
    engine::AudioClipPtr Clip;
    // Not owned: the sound never frees the group.
    engine::AudioMixerGroup* AudioMixerGroup = nullptr;
    float Volume = 1.0f;
    float Pitch = 1.0f;
    // The index loader overrides this, with true as its default for music.
    bool Loop = false;
    bool PlayOnAwake = false;

    // Copies the clip and its settings to the source and keeps it.
    void SetSource(engine::AudioSource* source);
};

}  // namespace game
