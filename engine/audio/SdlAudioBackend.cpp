/*
 * Plays clips through SDL_mixer, whose functions are looked up at run time and called through a
 * table of pointers. Open must succeed before Play does anything: it loads the library, starts SDL
 * audio and opens the device. Play then creates a voice that holds either the single music stream
 * or an effect channel. Because the mixer reassigns channels by itself, effect voices check that a
 * channel still carries their chunk before they treat it as theirs. Step keeps each voice's clock
 * and notices when the mixer has finished with it, while Stop releases what the voice holds.
 */
#include "engine/audio/SdlAudioBackend.h"

#include "engine/core/Log.h"
#include "engine/platform/DynamicLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

// SDL_mixer is opened with the first SDL audio backend, not linked: it brings
// a few dozen decoder libraries with it, and headless runs play no sound.
struct MixerApi {
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&::Mix_GetChunk) GetChunk = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Init) Init = nullptr;
    decltype(&::Mix_LoadMUS_RW) LoadMUS_RW = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&::Mix_SetMusicPosition) SetMusicPosition = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;
};

struct LoadedMixer {
    MixerApi api;
    bool ok = false;
    std::string error;
};

// The static initialiser runs once per process, so a failed load is remembered too and later calls
// return the same error without trying again.
const LoadedMixer& LoadMixer() {
    static const LoadedMixer loaded = [] {
        LoadedMixer out;
        // Static so that the library object outlives this lambda; the bound pointers are used long
        // after it returns.
        static DynamicLibrary library;
        std::string error;
        bool ok = library.Open({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"}, &error);
        MixerApi& api = out.api;
        // The `ok &&` chain stops at the first failure, so no later Bind runs and `error` keeps
        // the reason for that one.
        ok = ok && library.Bind(api.AllocateChannels, "Mix_AllocateChannels", &error);
        ok = ok && library.Bind(api.CloseAudio, "Mix_CloseAudio", &error);
        ok = ok && library.Bind(api.FreeChunk, "Mix_FreeChunk", &error);
        ok = ok && library.Bind(api.FreeMusic, "Mix_FreeMusic", &error);
        ok = ok && library.Bind(api.GetChunk, "Mix_GetChunk", &error);
        ok = ok && library.Bind(api.HaltChannel, "Mix_HaltChannel", &error);
        ok = ok && library.Bind(api.Init, "Mix_Init", &error);
        ok = ok && library.Bind(api.LoadMUS_RW, "Mix_LoadMUS_RW", &error);
        ok = ok && library.Bind(api.LoadWAV_RW, "Mix_LoadWAV_RW", &error);
        ok = ok && library.Bind(api.OpenAudio, "Mix_OpenAudio", &error);
        ok = ok && library.Bind(api.Pause, "Mix_Pause", &error);
        ok = ok && library.Bind(api.PauseMusic, "Mix_PauseMusic", &error);
        ok = ok && library.Bind(api.PlayChannelTimed, "Mix_PlayChannelTimed", &error);
        ok = ok && library.Bind(api.PlayMusic, "Mix_PlayMusic", &error);
        ok = ok && library.Bind(api.Playing, "Mix_Playing", &error);
        ok = ok && library.Bind(api.PlayingMusic, "Mix_PlayingMusic", &error);
        ok = ok && library.Bind(api.QuerySpec, "Mix_QuerySpec", &error);
        ok = ok && library.Bind(api.QuickLoad_RAW, "Mix_QuickLoad_RAW", &error);
        ok = ok && library.Bind(api.Resume, "Mix_Resume", &error);
        ok = ok && library.Bind(api.ResumeMusic, "Mix_ResumeMusic", &error);
        ok = ok && library.Bind(api.SetMusicPosition, "Mix_SetMusicPosition", &error);
        ok = ok && library.Bind(api.Volume, "Mix_Volume", &error);
        ok = ok && library.Bind(api.VolumeMusic, "Mix_VolumeMusic", &error);
        out.ok = ok;
        out.error = ok ? std::string() : "SDL_mixer is not available: " + error;
        return out;
    }();
    return loaded;
}

// Only reached once Open has loaded the library.
const MixerApi& Mixer() {
    return LoadMixer().api;
}

// A clip decoded once to the device format, shared by all its effect voices.
struct ChunkData final : AudioClip::BackendData {
    Mix_Chunk* chunk = nullptr;
    // Runs when the last owner of the clip's backend data lets go, so the decoded samples outlive
    // any single voice.
    ~ChunkData() override {
        if (chunk != nullptr) {
            Mixer().FreeChunk(chunk);
        }
    }
};

// Maps gain 0..1 to the mixer's integer scale of 0..128: 0.5 becomes 64, while 1.5 is capped at
// 128 and negative gains become 0.
int ToMixVolume(float gain) {
    return std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

}  // namespace

// Holds the mixer state behind the public class, which keeps SDL types out of the header.
struct SdlAudioBackend::Impl {
    struct Voice {
        AudioClipPtr clip;
        VoiceParams params;
        bool music = false;
        Mix_Music* stream = nullptr;
        int channel = -1;
        Mix_Chunk* playing = nullptr;  // what the channel was started with
        Mix_Chunk* tail = nullptr;     // our own sub-chunk after a seek
        double offset = 0.0;           // clip time at `startedAt`
        double played = 0.0;           // real seconds played since `offset`
        bool paused = false;
        bool ended = false;
    };

    bool open = false;
    // These three are starting values; Open overwrites them with what the device really uses.
    int frequency = 44100;
    Uint16 format = AUDIO_S16SYS;
    int channels = 2;
    std::map<VoiceId, Voice> voices;
    VoiceId nextId = 1;
    // Id of the voice that owns the music channel, or 0 when there is none.
    VoiceId musicVoice = 0;
    bool allPaused = false;

    // Size of one sample across all channels: 16-bit stereo gives 16 / 8 * 2 = 4 bytes.
    int BytesPerFrame() const { return SDL_AUDIO_BITSIZE(format) / 8 * channels; }

    // Returns the clip's decoded chunk, decoding on first use. `data` is a reference into the
    // clip, so assigning it stores the result there for later voices. A failed decode stores
    // nothing and returns null, so the next play tries again.
    Mix_Chunk* ChunkOf(const AudioClip& clip) {
        auto& data = clip.backendData();
        if (auto* existing = dynamic_cast<ChunkData*>(data.get())) {
            return existing->chunk;
        }
        SDL_RWops* rw =
            SDL_RWFromConstMem(clip.bytes().data(), static_cast<int>(clip.bytes().size()));
        // The 1 tells the mixer to close `rw` itself, on failure as well.
        Mix_Chunk* chunk = Mixer().LoadWAV_RW(rw, 1);
        if (chunk == nullptr) {
            Log::Warn("audio: cannot decode \"{}\": {}", clip.name(), SDL_GetError());
            return nullptr;
        }
        auto owned = std::make_shared<ChunkData>();
        owned->chunk = chunk;
        data = owned;
        return chunk;
    }

    // Gives back what the voice holds in the mixer but leaves it in the map, so Seek and Step can
    // start it again afterwards.
    void Release(Voice& v) {
        if (v.music) {
            // Freeing the music that is playing halts it.
            if (v.stream != nullptr) {
                Mixer().FreeMusic(v.stream);
                v.stream = nullptr;
            }
        } else {
            // The channel may have moved on to another sound since this voice started; halting it
            // without the chunk comparison would cut that sound off.
            if (v.channel >= 0 && Mixer().GetChunk(v.channel) == v.playing &&
                Mixer().Playing(v.channel)) {
                Mixer().HaltChannel(v.channel);
            }
            if (v.tail != nullptr) {
                // This frees just the chunk header. The samples belong to the clip's full chunk,
                // which QuickLoad_RAW pointed into without copying.
                Mixer().FreeChunk(v.tail);
                v.tail = nullptr;
            }
        }
    }

    // Both tests are needed: the mixer can still report a chunk on a channel that has finished
    // with it. A paused channel counts as playing here.
    bool ChannelStillOurs(const Voice& v) const {
        return v.channel >= 0 && Mixer().GetChunk(v.channel) == v.playing &&
               Mixer().Playing(v.channel);
    }

    // Starts the clip at `at` seconds on a free channel and resets the voice's clock. On failure a
    // tail may already have been made, and it stays in the voice for Release to free.
    bool StartChunk(Voice& v, double at) {
        Mix_Chunk* full = ChunkOf(*v.clip);
        if (full == nullptr) {
            return false;
        }
        Mix_Chunk* use = full;
        int frameBytes = BytesPerFrame();
        // The time is cut to whole frames before multiplying, so the offset never lands inside a
        // sample: 1.5 s at 44100 Hz is 66150 frames, or 264600 bytes at 4 bytes each.
        Uint32 skip = static_cast<Uint32>(at * frequency) * static_cast<Uint32>(frameBytes);
        if (at > 0.0 && skip < full->alen) {
            // Chunks cannot seek: play a view of the decoded buffer from the offset.
            v.tail = Mixer().QuickLoad_RAW(full->abuf + skip, full->alen - skip);
            use = v.tail;
        } else {
            // Keeps the stored offset in line with the audio, which starts at the beginning on
            // this path.
            at = 0.0;
        }
        // A looping voice must loop the whole clip; the tail plays once, then Step restarts.
        int loops = (v.params.loop && use == full) ? -1 : 0;
        // The first -1 asks for any free channel and the last sets no time limit. In `loops`, -1
        // repeats forever and 0 plays once.
        v.channel = Mixer().PlayChannelTimed(-1, use, loops, -1);
        if (v.channel < 0) {
            Log::Warn("audio: no free channel for \"{}\": {}", v.clip->name(), SDL_GetError());
            return false;
        }
        // A channel keeps the volume of its previous sound, and its number is known only after
        // starting, so the gain is set here.
        Mixer().Volume(v.channel, ToMixVolume(v.params.gain));
        v.playing = use;
        v.offset = at;
        v.played = 0.0;
        return true;
    }
};

SdlAudioBackend::SdlAudioBackend() : impl_(std::make_unique<Impl>()) {}

// Voices go first, because their streams and chunks must be freed while the mixer is open; then
// the device closes, and SDL's audio subsystem last. If Open never succeeded there is nothing to
// undo, and the function pointers may be null.
SdlAudioBackend::~SdlAudioBackend() {
    if (!impl_->open) {
        return;
    }
    for (auto& [id, v] : impl_->voices) {
        impl_->Release(v);
    }
    impl_->voices.clear();
    Mixer().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Calling it again once open does nothing and returns true. When a step fails, the subsystem
// started before it is shut down again, so a later call can start afresh.
bool SdlAudioBackend::Open(std::string* error) {
    if (impl_->open) {
        return true;
    }
    if (const LoadedMixer& mixer = LoadMixer(); !mixer.ok) {
        if (error != nullptr) {
            *error = mixer.error;
        }
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return false;
    }
    Mixer().Init(MIX_INIT_OGG);
    // Asks for 44100 Hz, 16-bit stereo with a buffer of 1024 frames, about 23 ms of sound.
    if (Mixer().OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device may settle on another rate or channel count, and StartChunk's byte offsets are
    // right only with the actual values.
    Mixer().QuerySpec(&impl_->frequency, &impl_->format, &impl_->channels);
    // Sets how many effects can sound at once; with all 32 busy, StartChunk finds no channel and
    // Play returns 0. Music does not use these channels.
    Mixer().AllocateChannels(32);
    impl_->open = true;
    return true;
}

// Returns 0 if the backend is not open, the clip is null, or decoding or starting fails. An id is
// handed out only after the sound has started.
VoiceId SdlAudioBackend::Play(const AudioClipPtr& clip, const VoiceParams& params) {
    if (!impl_->open || !clip) {
        return 0;
    }
    Impl::Voice v;
    // The voice shares ownership of the clip because a music stream keeps reading from the clip's
    // bytes while it plays; SDL_RWFromConstMem does not copy them.
    v.clip = clip;
    v.params = params;
    v.music = params.music;
    double at = std::clamp(params.startTime, 0.0, clip->length());
    if (v.music) {
        // The old music is stopped before the new stream is loaded, so it stays stopped even if
        // the new one fails.
        if (impl_->musicVoice != 0) {
            Stop(impl_->musicVoice);
        }
        SDL_RWops* rw =
            SDL_RWFromConstMem(clip->bytes().data(), static_cast<int>(clip->bytes().size()));
        v.stream = Mixer().LoadMUS_RW(rw, 1);
        if (v.stream == nullptr) {
            Log::Warn("audio: cannot stream \"{}\": {}", clip->name(), SDL_GetError());
            return 0;
        }
        if (Mixer().PlayMusic(v.stream, params.loop ? -1 : 0) != 0) {
            Log::Warn("audio: cannot play \"{}\": {}", clip->name(), SDL_GetError());
            Mixer().FreeMusic(v.stream);
            return 0;
        }
        if (at > 0.0) {
            Mixer().SetMusicPosition(at);
        }
        Mixer().VolumeMusic(ToMixVolume(params.gain));
        v.offset = at;
        v.played = 0.0;
    } else if (!impl_->StartChunk(v, at)) {
        // Frees a tail chunk that StartChunk made before it found no channel.
        impl_->Release(v);
        return 0;
    }
    VoiceId id = impl_->nextId++;
    if (v.music) {
        impl_->musicVoice = id;
    }
    impl_->voices.emplace(id, std::move(v));
    return id;
}

void SdlAudioBackend::Stop(VoiceId voice) {
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end()) {
        return;
    }
    impl_->Release(it->second);
    // Cleared only for the current music voice, so stopping an effect leaves the music's ownership
    // alone.
    if (impl_->musicVoice == voice) {
        impl_->musicVoice = 0;
    }
    impl_->voices.erase(it);
}

// The voice's own pause flag is checked first because the mixer reports paused sounds as playing.
bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end() || it->second.paused || it->second.ended) {
        return false;
    }
    const auto& v = it->second;
    if (v.music) {
        return impl_->musicVoice == voice && Mixer().PlayingMusic() != 0;
    }
    return impl_->ChannelStillOurs(v);
}

bool SdlAudioBackend::IsPaused(VoiceId voice) const {
    auto it = impl_->voices.find(voice);
    return it != impl_->voices.end() && it->second.paused;
}

double SdlAudioBackend::Position(VoiceId voice) const {
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end()) {
        return 0.0;
    }
    const auto& v = it->second;
    double length = v.clip->length();
    // Our own clock for both kinds: SDL_mixer reports WAV music in whole seconds.
    double p = v.offset + v.played;
    // Example: a looping 4 s clip started at 3 s and played for 2.5 s gives 5.5, which wraps to
    // 1.5. Without looping the result stops at the length, as whole frame times can overshoot the
    // end.
    if (v.params.loop && length > 0.0) {
        return std::fmod(p, length);
    }
    return std::min(p, length);
}

// Music is moved in place. An effect is released and started again, perhaps on another channel, so
// one that had already ended plays again.
void SdlAudioBackend::Seek(VoiceId voice, double seconds) {
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end()) {
        return;
    }
    auto& v = it->second;
    seconds = std::clamp(seconds, 0.0, v.clip->length());
    if (v.music) {
        Mixer().SetMusicPosition(seconds);
        v.offset = seconds;
        v.played = 0.0;
        return;
    }
    impl_->Release(v);
    v.ended = !impl_->StartChunk(v, seconds);
    // The restarted channel runs from the start, so a paused voice has to be paused again.
    if (v.paused && !v.ended) {
        Mixer().Pause(v.channel);
    }
}

void SdlAudioBackend::SetGain(VoiceId voice, float gain) {
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end()) {
        return;
    }
    auto& v = it->second;
    // Stored even if nothing is sounding, because StartChunk reads it when a seek or loop restarts
    // the voice.
    v.params.gain = gain;
    if (v.music) {
        if (impl_->musicVoice == voice) {
            Mixer().VolumeMusic(ToMixVolume(gain));
        }
    } else if (impl_->ChannelStillOurs(v)) {
        Mixer().Volume(v.channel, ToMixVolume(gain));
    }
}

void SdlAudioBackend::SetPaused(VoiceId voice, bool paused) {
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end()) {
        return;
    }
    auto& v = it->second;
    v.paused = paused;
    if (v.music) {
        paused ? Mixer().PauseMusic() : Mixer().ResumeMusic();
    } else if (v.channel >= 0 && Mixer().GetChunk(v.channel) == v.playing) {
        paused ? Mixer().Pause(v.channel) : Mixer().Resume(v.channel);
    }
}

void SdlAudioBackend::SetAllPaused(bool paused) {
    if (!impl_->open) {
        return;
    }
    impl_->allPaused = paused;
    // Channel -1 addresses every effect channel at once; the voices' own pause flags are left
    // untouched.
    if (paused) {
        Mixer().Pause(-1);
        Mixer().PauseMusic();
        return;
    }
    for (auto& [id, v] : impl_->voices) {
        // Voices paused one by one stay paused when the global pause is lifted, which is why this
        // walks the voices instead of resuming channel -1.
        if (v.paused) {
            continue;
        }
        if (v.music) {
            Mixer().ResumeMusic();
        } else if (v.channel >= 0) {
            Mixer().Resume(v.channel);
        }
    }
}

// Must run once a frame with real time, since Position relies on the time added up here. Paused
// voices gain none, and an ended voice stays in the map until Stop.
void SdlAudioBackend::Step(double realSeconds) {
    if (!impl_->open || impl_->allPaused) {
        return;
    }
    for (auto& [id, v] : impl_->voices) {
        if (v.paused || v.ended) {
            continue;
        }
        if (v.music) {
            if (impl_->musicVoice == id && Mixer().PlayingMusic() != 0) {
                v.played += realSeconds;
            } else {
                v.ended = true;
            }
            continue;
        }
        if (impl_->ChannelStillOurs(v)) {
            v.played += realSeconds;
            continue;
        }
        // A looping voice that was seeked plays its tail once; go on with the whole clip.
        if (v.params.loop && v.tail != nullptr) {
            impl_->Release(v);
            v.ended = !impl_->StartChunk(v, 0.0);
        } else {
            v.ended = true;
        }
    }
}

}  // namespace engine
