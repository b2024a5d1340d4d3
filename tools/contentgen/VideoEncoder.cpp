#include "tools/contentgen/VideoEncoder.h"

#include "tools/contentgen/Painter.h"

#include <cairo.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <memory>

namespace contentgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

void DrawFrame(Canvas& c, const VideoEncoder::Clip& clip, double t) {
    cairo_t* cr = c.Cr();
    Rgb base = Rgb::Hex(clip.colorHex);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, c.Width(), c.Height());
    Rgb a = base.Lighter(0.3 + 0.2 * std::sin(t * 2));
    Rgb b = base.Darker(0.4);
    cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // A lantern glow drifting across, so the clip visibly moves.
    double x = c.Width() * (0.15 + 0.7 * t / clip.seconds);
    double y = c.Height() * (0.45 + 0.1 * std::sin(t * kPi));
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 2, x, y, c.Height() * 0.3);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.7, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.8, 0.3, 0.0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    Painter::DrawLabel(cr, clip.title, c.Width() / 2.0, c.Height() * 0.8, c.Height() * 0.12,
                       {1, 1, 1});
}

struct Ctx {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* enc = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* pkt = nullptr;
    SwsContext* sws = nullptr;
    ~Ctx() {
        if (sws)
            sws_freeContext(sws);
        if (pkt)
            av_packet_free(&pkt);
        if (frame)
            av_frame_free(&frame);
        if (enc)
            avcodec_free_context(&enc);
        if (fmt) {
            if (fmt->pb)
                avio_closep(&fmt->pb);
            avformat_free_context(fmt);
        }
    }
};

bool Drain(Ctx& c, AVStream* st, std::string* error) {
    while (true) {
        int r = avcodec_receive_packet(c.enc, c.pkt);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) {
            return true;
        }
        if (r < 0) {
            *error = "encoder failed";
            return false;
        }
        av_packet_rescale_ts(c.pkt, c.enc->time_base, st->time_base);
        c.pkt->stream_index = st->index;
        if (av_interleaved_write_frame(c.fmt, c.pkt) < 0) {
            *error = "writing a video packet failed";
            return false;
        }
    }
}

}  // namespace

bool VideoEncoder::Encode(const Clip& clip, const std::filesystem::path& out, std::string* error) {
    std::string dummy;
    if (error == nullptr) {
        error = &dummy;
    }
    std::filesystem::create_directories(out.parent_path());
    Ctx c;
    const std::string path = out.string();
    if (avformat_alloc_output_context2(&c.fmt, nullptr, "mp4", path.c_str()) < 0 || !c.fmt) {
        *error = "no mp4 muxer";
        return false;
    }
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (codec == nullptr) {
        *error = "no MPEG-4 encoder";
        return false;
    }
    AVStream* st = avformat_new_stream(c.fmt, nullptr);
    c.enc = avcodec_alloc_context3(codec);
    c.enc->width = clip.width;
    c.enc->height = clip.height;
    c.enc->time_base = AVRational{1, clip.fps};
    c.enc->framerate = AVRational{clip.fps, 1};
    c.enc->pix_fmt = AV_PIX_FMT_YUV420P;
    c.enc->gop_size = clip.fps;
    c.enc->bit_rate = 400000;
    if (c.fmt->oformat->flags & AVFMT_GLOBALHEADER) {
        c.enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (avcodec_open2(c.enc, codec, nullptr) < 0) {
        *error = "cannot open the MPEG-4 encoder";
        return false;
    }
    avcodec_parameters_from_context(st->codecpar, c.enc);
    st->time_base = c.enc->time_base;
    if (avio_open(&c.fmt->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) {
        *error = "cannot create " + path;
        return false;
    }
    if (avformat_write_header(c.fmt, nullptr) < 0) {
        *error = "cannot write the mp4 header";
        return false;
    }
    c.frame = av_frame_alloc();
    c.frame->format = AV_PIX_FMT_YUV420P;
    c.frame->width = clip.width;
    c.frame->height = clip.height;
    av_frame_get_buffer(c.frame, 0);
    c.pkt = av_packet_alloc();
    c.sws = sws_getContext(clip.width, clip.height, AV_PIX_FMT_BGRA, clip.width, clip.height,
                           AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    const int frames = static_cast<int>(clip.seconds * clip.fps);
    for (int i = 0; i < frames; ++i) {
        Canvas canvas(clip.width, clip.height);
        DrawFrame(canvas, clip, static_cast<double>(i) / clip.fps);
        cairo_surface_flush(canvas.Surface());
        const uint8_t* src[1] = {cairo_image_surface_get_data(canvas.Surface())};
        int stride[1] = {cairo_image_surface_get_stride(canvas.Surface())};
        av_frame_make_writable(c.frame);
        sws_scale(c.sws, src, stride, 0, clip.height, c.frame->data, c.frame->linesize);
        c.frame->pts = i;
        if (avcodec_send_frame(c.enc, c.frame) < 0 || !Drain(c, st, error)) {
            if (error->empty())
                *error = "encoding a frame failed";
            return false;
        }
    }
    avcodec_send_frame(c.enc, nullptr);
    if (!Drain(c, st, error)) {
        return false;
    }
    av_write_trailer(c.fmt);
    return true;
}

}  // namespace contentgen
