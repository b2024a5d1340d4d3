#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Encodes generated frames into a short clip (MPEG-4 Visual or Motion JPEG in
// the container the file name's extension picks: .avi, .mp4, .mkv). Used by
// the content generator and by tests that need a real clip.
class VideoWriter {
public:
    struct Options {
        int width = 64;
        int height = 48;
        int framesPerSecond = 10;
        int frameCount = 5;
        // A 16-bit stereo 44.1 kHz sine of this frequency under the picture; 0 for none.
        double toneHz = 0.0;
    };
    // Fills frame `index` (width x height x 4 RGBA, rows top to bottom).
    using FramePainter = std::function<void(int index, std::vector<uint8_t>& rgba)>;

    static bool Write(const std::string& path, const Options& options, const FramePainter& paint,
                      std::string* error = nullptr);
};

}  // namespace engine
