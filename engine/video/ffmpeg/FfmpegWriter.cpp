/*
 * Encodes painted RGBA frames, plus an optional sine tone, into a media file through FFmpeg.
 * WriteWithFfmpeg picks a container from the path, opens the encoders, adds the streams and writes
 * the header, then sends all video, then all audio, then the trailer. Output owns the FFmpeg
 * objects along the way, so an early return releases whatever exists by then. Both streams share
 * its one packet and one frame, and its Send method carries encoder output to the container.
 */
#include "engine/video/FfmpegModule.h"

#include <fmt/format.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cmath>

namespace engine {

namespace {

std::string AvError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof(buf));
    return buf;
}

// Pointers start null and the FFmpeg free calls accept null, so the destructor works from any
// stage of setup.
struct Output {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* sws = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    bool opened = false;

    ~Output() {
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format != nullptr) {
            // The flag is set only after avio_open succeeds; a container that does its own output
            // has no file here to close. The file handle hangs off the format context, so it must
            // be closed before that context is freed.
            if (opened) {
                avio_closep(&format->pb);
            }
            avformat_free_context(format);
        }
    }

    // Feeds one frame to an encoder and writes every packet that is ready. One frame may yield no
    // packet or several, because encoders may hold frames back. A null frame starts draining,
    // after which the encoder takes no more input. Returns 0 or a negative FFmpeg error.
    int Send(AVCodecContext* ctx, AVStream* st, const AVFrame* f) {
        int rc = avcodec_send_frame(ctx, f);
        if (rc < 0) {
            return rc;
        }
        while ((rc = avcodec_receive_packet(ctx, packet)) == 0) {
            // Without a duration on the last frame the container reports one frame short.
            if (packet->duration == 0 && ctx->codec_type == AVMEDIA_TYPE_VIDEO) {
                packet->duration = 1;
            }
            // Encoder ticks and container ticks may differ, since writing the header can change
            // the stream's time base. At 25 frames per second, frame 50 is tick 50 in the encoder
            // but 25600 in a stream counting 1/12800 seconds.
            av_packet_rescale_ts(packet, ctx->time_base, st->time_base);
            packet->stream_index = st->index;
            // The call takes over the packet's data and leaves it blank, so the same packet can
            // serve the next receive.
            rc = av_interleaved_write_frame(format, packet);
            if (rc < 0) {
                return rc;
            }
        }
        // EAGAIN means the encoder wants more input and EOF that it is fully drained; both are
        // normal ends of the loop.
        return (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) ? 0 : rc;
    }
};

// Returns false so that callers can store the message and leave in one statement; a null error
// pointer drops the message.
bool Fail(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
    return false;
}

}  // namespace

bool WriteWithFfmpeg(const std::string& path, const VideoWriter::Options& o,
                     const VideoWriter::FramePainter& paint, std::string* error) {
    // The rate becomes the denominator of the time base and a divisor for the audio length, so
    // zero must be stopped here.
    if (o.width <= 0 || o.height <= 0 || o.framesPerSecond <= 0 || o.frameCount <= 0) {
        return Fail(error, "video writer: bad options");
    }
    Output out;
    // With no format named, FFmpeg guesses the container from the file name's extension.
    int rc = avformat_alloc_output_context2(&out.format, nullptr, nullptr, path.c_str());
    if (rc < 0 || out.format == nullptr) {
        return Fail(error, fmt::format("video writer: no container for \"{}\"", path));
    }
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVPixelFormat pix = AV_PIX_FMT_YUV420P;
    if (codec == nullptr) {
        codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
        // Motion JPEG uses full-range YUV, so the pixel format changes with the encoder; the
        // scaler and the frames below must use the same one.
        pix = AV_PIX_FMT_YUVJ420P;
    }
    if (codec == nullptr) {
        return Fail(error, "video writer: no MPEG-4 or MJPEG encoder");
    }
    out.video = avcodec_alloc_context3(codec);
    out.video->width = o.width;
    out.video->height = o.height;
    // One tick is one frame, which lets the frame index serve directly as the timestamp.
    out.video->time_base = AVRational{1, o.framesPerSecond};
    out.video->framerate = AVRational{o.framesPerSecond, 1};
    out.video->pix_fmt = pix;
    out.video->gop_size = 5;
    out.video->bit_rate = 400000;
    out.video->thread_count = 1;
    // Such containers keep codec setup data in the file header rather than in the packets. The
    // encoder must know this before it is opened.
    if (out.format->oformat->flags & AVFMT_GLOBALHEADER) {
        out.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if ((rc = avcodec_open2(out.video, codec, nullptr)) < 0) {
        return Fail(error, fmt::format("video writer: {}", AvError(rc)));
    }
    out.videoStream = avformat_new_stream(out.format, nullptr);
    // Copied after opening, because only then are the encoder's final parameters and setup data
    // known.
    avcodec_parameters_from_context(out.videoStream->codecpar, out.video);
    out.videoStream->time_base = out.video->time_base;

    constexpr int kRate = 44100;
    if (o.toneHz > 0.0) {
        // Plain samples where the container takes them; MP4 files want AAC.
        const bool pcmFits = avformat_query_codec(out.format->oformat, AV_CODEC_ID_PCM_S16LE,
                                                  FF_COMPLIANCE_NORMAL) == 1;
        const AVCodec* pcm =
            avcodec_find_encoder(pcmFits ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_AAC);
        if (pcm == nullptr) {
            return Fail(error,
                        pcmFits ? "video writer: no PCM encoder" : "video writer: no AAC encoder");
        }
        out.audio = avcodec_alloc_context3(pcm);
        // PCM takes interleaved 16-bit samples, the AAC path planar floats; the fill loop below
        // branches on this choice.
        out.audio->sample_fmt = pcmFits ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLTP;
        if (!pcmFits) {
            out.audio->bit_rate = 64000;
        }
        out.audio->sample_rate = kRate;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        av_channel_layout_copy(&out.audio->ch_layout, &stereo);
        // One tick is one sample, so audio timestamps are sample positions.
        out.audio->time_base = AVRational{1, kRate};
        if (out.format->oformat->flags & AVFMT_GLOBALHEADER) {
            out.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        if ((rc = avcodec_open2(out.audio, pcm, nullptr)) < 0) {
            return Fail(error, fmt::format("video writer: {}", AvError(rc)));
        }
        out.audioStream = avformat_new_stream(out.format, nullptr);
        avcodec_parameters_from_context(out.audioStream->codecpar, out.audio);
        out.audioStream->time_base = out.audio->time_base;
    }

    if (!(out.format->oformat->flags & AVFMT_NOFILE)) {
        if ((rc = avio_open(&out.format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) {
            return Fail(error,
                        fmt::format("video writer: cannot write \"{}\": {}", path, AvError(rc)));
        }
        out.opened = true;
    }
    // All streams must be added and the file opened before this point, and no packet may be
    // written earlier.
    if ((rc = avformat_write_header(out.format, nullptr)) < 0) {
        return Fail(error, fmt::format("video writer: {}", AvError(rc)));
    }

    out.packet = av_packet_alloc();
    out.frame = av_frame_alloc();
    out.sws = sws_getContext(o.width, o.height, AV_PIX_FMT_RGBA, o.width, o.height, pix,
                             SWS_BILINEAR, nullptr, nullptr, nullptr);
    std::vector<uint8_t> rgba(static_cast<size_t>(o.width) * o.height * 4);
    for (int i = 0; i < o.frameCount; ++i) {
        // Each frame starts as transparent black, so the painter never sees leftovers of the frame
        // before.
        std::fill(rgba.begin(), rgba.end(), uint8_t{0});
        paint(i, rgba);
        // The encoder may still hold the previous picture, so the frame drops its reference and
        // gets a new buffer. Format and size must be set again before the buffer is requested, as
        // unref clears them.
        av_frame_unref(out.frame);
        out.frame->format = pix;
        out.frame->width = o.width;
        out.frame->height = o.height;
        av_frame_get_buffer(out.frame, 0);
        // RGBA is packed into a single plane with four bytes per pixel, so only the first pointer
        // and stride are used.
        const uint8_t* src[4] = {rgba.data(), nullptr, nullptr, nullptr};
        int srcStride[4] = {o.width * 4, 0, 0, 0};
        sws_scale(out.sws, src, srcStride, 0, o.height, out.frame->data, out.frame->linesize);
        out.frame->pts = i;
        if ((rc = out.Send(out.video, out.videoStream, out.frame)) < 0) {
            return Fail(error, fmt::format("video writer: {}", AvError(rc)));
        }
    }
    // Draining brings out the frames the encoder still holds; without it the end of the video
    // could be lost.
    if ((rc = out.Send(out.video, out.videoStream, nullptr)) < 0) {
        return Fail(error, fmt::format("video writer: {}", AvError(rc)));
    }

    if (out.audio != nullptr) {
        // The tone lasts as long as the video: 50 frames at 25 per second give 88200 samples. The
        // product is taken in 64 bits because it passes the 32-bit range from 48696 frames on.
        int total =
            static_cast<int>(static_cast<int64_t>(o.frameCount) * kRate / o.framesPerSecond);
        // An encoder with a fixed frame size (AAC) takes only whole frames but the last.
        const int kChunk = out.audio->frame_size > 0 ? out.audio->frame_size : 1024;
        const bool planar = out.audio->sample_fmt == AV_SAMPLE_FMT_FLTP;
        for (int at = 0; at < total; at += kChunk) {
            // With chunks of 1024, 88200 samples make 86 full chunks and a last one of 136.
            int n = std::min(kChunk, total - at);
            av_frame_unref(out.frame);
            out.frame->format = out.audio->sample_fmt;
            out.frame->sample_rate = kRate;
            av_channel_layout_copy(&out.frame->ch_layout, &out.audio->ch_layout);
            out.frame->nb_samples = n;
            av_frame_get_buffer(out.frame, 0);
            for (int k = 0; k < n; ++k) {
                // The phase comes from the absolute sample position, so the wave runs on smoothly
                // across chunk borders. The peak of 8000 is about a quarter of the 16-bit range.
                double v = std::sin(2.0 * M_PI * o.toneHz * (at + k) / kRate) * 8000.0;
                if (planar) {
                    // Float samples span -1 to 1, so the peak becomes about 0.244, as loud as in
                    // the PCM case. Each channel has its own plane.
                    const auto f = static_cast<float>(v / 32768.0);
                    reinterpret_cast<float*>(out.frame->data[0])[k] = f;
                    reinterpret_cast<float*>(out.frame->data[1])[k] = f;
                } else {
                    auto* s = reinterpret_cast<int16_t*>(out.frame->data[0]);
                    // Left and right samples alternate in one plane, so sample k fills slots 2k
                    // and 2k+1.
                    s[2 * k] = s[2 * k + 1] = static_cast<int16_t>(v);
                }
            }
            out.frame->pts = at;
            if ((rc = out.Send(out.audio, out.audioStream, out.frame)) < 0) {
                return Fail(error, fmt::format("video writer: {}", AvError(rc)));
            }
        }
        out.Send(out.audio, out.audioStream, nullptr);
    }
    // Finishes the file, including any index the container keeps, so it must follow the last
    // packet of both streams.
    if ((rc = av_write_trailer(out.format)) < 0) {
        return Fail(error, fmt::format("video writer: {}", AvError(rc)));
    }
    return true;
}

}  // namespace engine
