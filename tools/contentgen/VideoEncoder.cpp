/*
 * Turns a clip description into a video file by painting its frames one at a time. Encode sets up
 * the writer's options and passes it a callback; for a given frame index the callback draws a
 * fresh canvas with DrawFrame and copies the pixels into the writer's buffer. A frame depends just
 * on the clip and its index, with no state carried from one to the next.
 */
#include "tools/contentgen/VideoEncoder.h"

#include "tools/contentgen/Painter.h"

#include "engine/video/VideoWriter.h"

#include <cairo.h>

#include <cmath>
#include <memory>
#include <vector>

namespace contentgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

void DrawFrame(Canvas& c, const VideoEncoder::Clip& clip, double t) {
    cairo_t* cr = c.Cr();
    Rgb base = Rgb::Hex(clip.colorHex);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, c.Width(), c.Height());
    // The lighter corner pulses with time: the amount swings between 0.1 and 0.5.
    Rgb a = base.Lighter(0.3 + 0.2 * std::sin(t * 2));
    Rgb b = base.Darker(0.4);
    cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // A lantern glow drifting across, so the clip visibly moves.
    double x = c.Width() * (0.15 + 0.7 * t / clip.seconds);
    // The glow's x runs from 15% of the width at the start towards 85% at the end; in a clip of 2
    // seconds it is at 50% after one. seconds must not be 0, as it is the divisor there.
    double y = c.Height() * (0.45 + 0.1 * std::sin(t * kPi));
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 2, x, y, c.Height() * 0.3);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.7, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.8, 0.3, 0.0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // The title sits high: dialogs and subtitles cover the lower part of a playing clip.
    Painter::DrawLabel(cr, clip.title, c.Width() / 2.0, c.Height() * 0.1, c.Height() * 0.09,
                       {1, 1, 1});
}

}  // namespace

bool VideoEncoder::Encode(const Clip& clip, const std::filesystem::path& out, std::string* error) {
    std::filesystem::create_directories(out.parent_path());
    engine::VideoWriter::Options options;
    options.width = clip.width;
    options.height = clip.height;
    options.framesPerSecond = clip.fps;
    // A fraction of a frame is cut off: 2 seconds at 15 frames give 30, and 1.5 seconds give 22.
    options.frameCount = static_cast<int>(clip.seconds * clip.fps);
    options.toneHz = clip.toneHz;
    // Cairo draws each frame; the engine's writer encodes it.
    auto paint = [&clip](int index, std::vector<uint8_t>& rgba) {
        Canvas canvas(clip.width, clip.height);
        DrawFrame(canvas, clip, static_cast<double>(index) / clip.fps);
        // Cairo requires a flush before the pixels of a surface are read directly.
        cairo_surface_flush(canvas.Surface());
        const uint8_t* data = cairo_image_surface_get_data(canvas.Surface());
        const int stride = cairo_image_surface_get_stride(canvas.Surface());
        for (int y = 0; y < clip.height; ++y) {
            // Source rows are stride bytes apart, which may be more than width times 4, while the
            // target rows are packed without padding. The buffer must hold width * height * 4
            // bytes.
            const uint8_t* row = data + static_cast<size_t>(y) * stride;
            uint8_t* dst = rgba.data() + static_cast<size_t>(y) * clip.width * 4;
            for (int x = 0; x < clip.width; ++x) {
                // Cairo's opaque ARGB32 pixels sit in memory as B, G, R, A.
                dst[x * 4 + 0] = row[x * 4 + 2];
                dst[x * 4 + 1] = row[x * 4 + 1];
                dst[x * 4 + 2] = row[x * 4 + 0];
                dst[x * 4 + 3] = 255;
            }
        }
    };
    return engine::VideoWriter::Write(out.string(), options, paint, error);
}

}  // namespace contentgen
