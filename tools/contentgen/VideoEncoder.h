#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace contentgen {

// Short clips drawn with Cairo and encoded as MPEG-4 video in an MP4 file,
// with a soft tone as their sound track.
class VideoEncoder {
public:
    struct Clip {
        std::string title;     // the label shown on the clip
        std::string colorHex;  // main colour of the backdrop
        double seconds = 2.0;
        int width = 320;
        int height = 180;
        int fps = 15;
        double toneHz = 330.0;  // the sound track's pitch
    };

    // False with `error` when the encoder or the file fails.
    static bool Encode(const Clip& clip, const std::filesystem::path& out, std::string* error);
};

}  // namespace contentgen
