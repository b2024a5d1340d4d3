/*
 * Reads clips through FFmpeg: it opens the container, picks the best video stream and decodes it
 * forward into RGBA pictures. One decoded frame is held back until the requested time reaches it;
 * due frames are moved out in turn and only the newest is converted. Decoding needs a successful
 * Open first, and going back needs Rewind, which resets the reader, the codec and the end flags
 * together. Sound takes a separate path, decoded whole into 16-bit stereo through a reader of its
 * own.
 */
#include "engine/video/FfmpegModule.h"

#include <fmt/format.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <filesystem>

namespace engine {

namespace {

std::string AvError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof(buf));
    return buf;
}

// Returns false in every case so callers can fail in one statement; a null `error` just drops the
// message.
bool Fail(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
    return false;
}

struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;

// Opens the container and reads its stream facts. The path is checked first
// so a missing file reads as "not found", not as a codec error.
FormatPtr OpenContainer(const std::string& path, std::string* error) {
    // With an error code the check does not throw; a path that cannot be examined is reported as
    // not found.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Fail(error, fmt::format("video \"{}\" not found", path));
        return nullptr;
    }
    // avformat_open_input frees the context itself on failure, so the raw pointer needs no closing
    // on that return.
    AVFormatContext* raw = nullptr;
    int rc = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    if (rc < 0) {
        Fail(error, fmt::format("video \"{}\": {}", path, AvError(rc)));
        return nullptr;
    }
    // From here the smart pointer closes the container on every return.
    FormatPtr f(raw);
    rc = avformat_find_stream_info(f.get(), nullptr);
    if (rc < 0) {
        Fail(error, fmt::format("video \"{}\": {}", path, AvError(rc)));
        return nullptr;
    }
    return f;
}

bool ReadInfo(AVFormatContext* f, const std::string& path, VideoInfo& info, int& videoIndex,
              std::string* error) {
    videoIndex = av_find_best_stream(f, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoIndex < 0) {
        return Fail(error, fmt::format("video \"{}\": no video stream", path));
    }
    AVStream* st = f->streams[videoIndex];
    info.width = st->codecpar->width;
    info.height = st->codecpar->height;
    if (info.width <= 0 || info.height <= 0) {
        return Fail(error, fmt::format("video \"{}\": no picture size", path));
    }
    // The container's duration counts microseconds, so 5000000 gives 5.0. The stream's counts
    // ticks of its own time base: 450000 at 1/90000 is also 5.0. Zero means neither is known.
    if (f->duration > 0) {
        info.duration = static_cast<double>(f->duration) / AV_TIME_BASE;
    } else if (st->duration > 0) {
        info.duration = static_cast<double>(st->duration) * av_q2d(st->time_base);
    } else {
        info.duration = 0.0;
    }
    // The average rate is preferred, with r_frame_rate as the fallback; 30000/1001 gives about
    // 29.97. A rate without a positive denominator becomes 0 instead of dividing by zero.
    AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
    info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
    info.hasAudio = av_find_best_stream(f, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
    return true;
}

// Owns the FFmpeg objects of one open clip. The raw pointers start null because Close frees them
// all, however far opening got.
struct Decoder {
    std::string path;
    FormatPtr format;
    AVCodecContext* codec = nullptr;
    SwsContext* sws = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* pending = nullptr;  // decoded but not yet due
    bool hasPending = false;
    int stream = -1;
    double startTime = 0.0;
    bool inputDone = false;
    bool drained = false;

    ~Decoder() { Close(); }

    // Can run on a partly opened decoder and more than once, since these free calls accept null.
    // The others clear the pointer they are given; sws_freeContext does not, so that one is
    // cleared by hand.
    void Close() {
        av_frame_free(&pending);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        sws_freeContext(sws);
        sws = nullptr;
        format.reset();
    }

    // Time from the stream's start: at a 1/90000 time base with a start of 3600 ticks (0.04 s), a
    // timestamp of 7200 gives 0.04. A frame without a timestamp counts as 0 and is due at once.
    double Seconds(const AVFrame* f) const {
        int64_t ts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
        if (ts == AV_NOPTS_VALUE) {
            return 0.0;
        }
        return static_cast<double>(ts) * av_q2d(format->streams[stream]->time_base) - startTime;
    }

    // Next decoded frame into `pending`; false at the end of the stream.
    bool Next() {
        // A packet need not yield a frame at once, so each turn asks for a frame first and feeds
        // one more packet only when the codec wants input.
        while (true) {
            int rc = avcodec_receive_frame(codec, pending);
            if (rc == 0) {
                return true;
            }
            // EAGAIN alone means more input is needed; any other error ends the stream just as its
            // real end does.
            if (rc == AVERROR_EOF || (rc != AVERROR(EAGAIN))) {
                drained = true;
                return false;
            }
            if (inputDone) {
                drained = true;
                return false;
            }
            rc = av_read_frame(format.get(), packet);
            if (rc < 0) {
                inputDone = true;
                // The null packet makes the codec hand out frames it held for reordering; the
                // following turns collect them.
                avcodec_send_packet(codec, nullptr);  // flush the delayed frames
                continue;
            }
            if (packet->stream_index == stream) {
                avcodec_send_packet(codec, packet);
            }
            // Packets of other streams are read too, and each must give up its data before the
            // next read.
            av_packet_unref(packet);
        }
    }

    void Convert(const AVFrame* f, std::vector<uint8_t>& rgba) {
        // The size stays the same and only the pixel format changes. The cached context is reused
        // until a frame's size or format differs.
        sws = sws_getCachedContext(sws, f->width, f->height, static_cast<AVPixelFormat>(f->format),
                                   f->width, f->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr,
                                   nullptr, nullptr);
        if (sws == nullptr) {
            return;
        }
        rgba.resize(static_cast<size_t>(f->width) * f->height * 4);
        // RGBA is one packed plane, so the other three stay empty. Rows have no padding: 640
        // pixels take 2560 bytes.
        uint8_t* dst[4] = {rgba.data(), nullptr, nullptr, nullptr};
        int dstStride[4] = {f->width * 4, 0, 0, 0};
        sws_scale(sws, f->data, f->linesize, 0, f->height, dst, dstStride);
    }
};

// One opened clip of the module.
class Clip final : public FfmpegClip {
public:
    Clip() : impl_(std::make_unique<Decoder>()) {}
    bool Open(const std::string& path, VideoInfo& info, std::string* error) override;
    bool DecodeUntil(double seconds, std::vector<uint8_t>& rgba) override;
    void Rewind() override;
    std::vector<int16_t> DecodeAudio() override;

private:
    std::unique_ptr<Decoder> impl_;
};

// Opens the container for its facts alone; no codec is opened and no picture decoded.
bool Probe(const std::string& path, VideoInfo& info, std::string* error) {
    FormatPtr f = OpenContainer(path, error);
    if (!f) {
        return false;
    }
    int index = -1;
    return ReadInfo(f.get(), path, info, index, error);
}

bool Clip::Open(const std::string& path, VideoInfo& info, std::string* error) {
    // Lets the same clip object be opened again on another file.
    impl_->Close();
    impl_->path = path;
    impl_->format = OpenContainer(path, error);
    if (!impl_->format) {
        return false;
    }
    if (!ReadInfo(impl_->format.get(), path, info, impl_->stream, error)) {
        return false;
    }
    AVStream* st = impl_->format->streams[impl_->stream];
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (codec == nullptr) {
        return Fail(error, fmt::format("video \"{}\": no decoder for its codec", path));
    }
    impl_->codec = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(impl_->codec, st->codecpar);
    impl_->codec->thread_count = 1;  // decoding stays on the main thread
    int rc = avcodec_open2(impl_->codec, codec, nullptr);
    if (rc < 0) {
        return Fail(error, fmt::format("video \"{}\": {}", path, AvError(rc)));
    }
    impl_->packet = av_packet_alloc();
    impl_->frame = av_frame_alloc();
    impl_->pending = av_frame_alloc();
    // Streams may start later than zero; subtracting this puts the first picture near time 0.
    impl_->startTime = st->start_time != AV_NOPTS_VALUE
                           ? static_cast<double>(st->start_time) * av_q2d(st->time_base)
                           : 0.0;
    impl_->inputDone = false;
    impl_->drained = false;
    impl_->hasPending = false;
    // A file whose first frame cannot be decoded is not a playable clip.
    if (!impl_->Next()) {
        return Fail(error, fmt::format("video \"{}\": no decodable frame", path));
    }
    // The test frame stays pending, so the first DecodeUntil can still deliver it.
    impl_->hasPending = true;
    return true;
}

// With frames at 0.0, 0.1, 0.2 and 0.3 and a request for 0.25, the first three are taken, 0.2 is
// converted and 0.3 stays pending. Times must not go backwards without a Rewind.
bool Clip::DecodeUntil(double seconds, std::vector<uint8_t>& rgba) {
    if (!impl_->codec) {
        return false;
    }
    bool got = false;
    while (true) {
        if (!impl_->hasPending) {
            // Once drained, the codec is not asked again until Rewind clears the flag.
            if (impl_->drained || !impl_->Next()) {
                break;
            }
            impl_->hasPending = true;
        }
        // The slack lets a frame through when rounding puts its time a hair after the request.
        if (impl_->Seconds(impl_->pending) > seconds + 1e-6) {
            break;
        }
        // The target must be empty before the move, or its old picture buffers would leak. The
        // move leaves `pending` blank for the next decode.
        av_frame_unref(impl_->frame);
        av_frame_move_ref(impl_->frame, impl_->pending);
        impl_->hasPending = false;
        got = true;
    }
    if (got) {
        impl_->Convert(impl_->frame, rgba);
    }
    return got;
}

void Clip::Rewind() {
    if (!impl_->codec) {
        return;
    }
    // Seeks to a key frame at or before timestamp 0, since decoding cannot begin in the middle of
    // a group of pictures.
    av_seek_frame(impl_->format.get(), impl_->stream, 0, AVSEEK_FLAG_BACKWARD);
    // Drops frames from the old position and ends draining; after the null packet the codec would
    // otherwise refuse new input.
    avcodec_flush_buffers(impl_->codec);
    impl_->inputDone = false;
    impl_->drained = false;
    impl_->hasPending = false;
}

// Returns interleaved left and right samples at 44.1 kHz, or nothing when the file, its sound
// stream or a decoder for it cannot be had.
std::vector<int16_t> Clip::DecodeAudio() {
    // A second reader so the picture's read position is left alone.
    FormatPtr f = OpenContainer(impl_->path, nullptr);
    if (!f) {
        return {};
    }
    int index = av_find_best_stream(f.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0) {
        return {};
    }
    AVStream* st = f->streams[index];
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (codec == nullptr) {
        return {};
    }
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(ctx, st->codecpar);
    ctx->thread_count = 1;
    constexpr int kRate = 44100;
    std::vector<int16_t> samples;
    SwrContext* swr = nullptr;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frm = av_frame_alloc();
    if (avcodec_open2(ctx, codec, nullptr) == 0) {
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        // Brings whatever layout, sample format and rate the track has to the fixed output form.
        if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, kRate, &ctx->ch_layout,
                                ctx->sample_fmt, ctx->sample_rate, 0, nullptr) == 0 &&
            swr_init(swr) == 0) {
            auto drain = [&] {
                while (avcodec_receive_frame(ctx, frm) == 0) {
                    // An upper bound that includes samples waiting in the resampler. The buffer
                    // grows by that much and is then cut to what was written: a bound of 1120 and
                    // a result of 1024 add 2240 values, then keep 2048. A negative result keeps
                    // none.
                    int out = swr_get_out_samples(swr, frm->nb_samples);
                    size_t at = samples.size();
                    samples.resize(at + static_cast<size_t>(out) * 2);
                    auto* dst = reinterpret_cast<uint8_t*>(samples.data() + at);
                    int n =
                        swr_convert(swr, &dst, out, const_cast<const uint8_t**>(frm->extended_data),
                                    frm->nb_samples);
                    samples.resize(at + static_cast<size_t>(std::max(n, 0)) * 2);
                }
            };
            while (av_read_frame(f.get(), pkt) >= 0) {
                if (pkt->stream_index == index && avcodec_send_packet(ctx, pkt) == 0) {
                    // Emptying the codec after each packet leaves it room to accept the next.
                    drain();
                }
                av_packet_unref(pkt);
            }
            // Flushes the codec so its delayed last frames are collected too.
            avcodec_send_packet(ctx, nullptr);
            drain();
        }
    }
    // Reached whether or not the codec and resampler opened; freeing a null resampler does
    // nothing.
    swr_free(&swr);
    av_frame_free(&frm);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    return samples;
}

}  // namespace

// The caller owns the returned clip and must delete it.
FfmpegClip* NewFfmpegClip() {
    return new Clip();
}

bool ProbeWithFfmpeg(const std::string& path, VideoInfo& info, std::string* error) {
    return Probe(path, info, error);
}

}  // namespace engine
