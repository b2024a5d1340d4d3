#pragma once

#include "engine/video/VideoDecoder.h"

#include <optional>
#include <string>

namespace engine {

// A clip's facts read from its MP4 (ISO base media) boxes, without FFmpeg:
// the null video backend needs only these, and opening FFmpeg's hundred
// libraries for them is a good part of a start without a window.
//
// Gives the values FFmpeg's probe gives for the same file: the size from the
// video track's sample entry, the duration from the movie header (rounded to
// microseconds), the frame rate from the video track's sample durations, and
// whether a sound track with channels and a rate is present. Anything it does
// not read with certainty (another container, a fragmented or cut file, a box
// that runs past its parent, two video tracks, a movie without a duration)
// gives nothing, and the caller asks FFmpeg, whose answer and errors stand.
std::optional<VideoInfo> ReadMp4Info(const std::string& path);

}  // namespace engine
