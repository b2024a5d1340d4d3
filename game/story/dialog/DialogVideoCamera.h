#pragma once

#include "engine/video/VideoPlayer.h"

#include <functional>
#include <string>

namespace game {

// A clip of the game's built-in assets, by its path without extension.
struct DialogVideoClip {
    std::string resourcePath;
};

// What the hidden-object dialog window needs of its scene's camera: a video
// drawn behind the interface, from a file or a built-in clip, and stopping it.
// The camera object of the scene carries the component that implements it.
class DialogVideoCamera {
public:
    using Fit = engine::VideoPlayer::AspectRatio;
    using Callback = std::function<void()>;

    virtual ~DialogVideoCamera() = default;
    // Plays the file (a path in the data folder) or the clip with that fit;
    // onVideoStart runs when the picture starts, onVideoError when it cannot play.
    virtual void StartVideo(const std::string& url, Fit fit, Callback onVideoStart,
                            Callback onVideoError) = 0;
    virtual void StartVideo(const DialogVideoClip& clip, Fit fit, Callback onVideoStart,
                            Callback onVideoError) = 0;
    virtual void StopVideo() = 0;
};

}  // namespace game
