/*
 * Turns PNG and JPEG bytes into 8-bit RGBA pixels and writes such pixels back as PNG.
 * CheckedHeader reads the claimed size straight from the bytes and refuses bad ones before libpng
 * or libjpeg is started; ReadSize stops there, while Decode passes the header on and the decoder
 * must find the same size. Both libraries report fatal errors by a callback that stores the reason
 * in a string and jumps back to a setjmp point, where the library's structures are freed. Decoders
 * fill the caller's image directly, so after a failure it may be half written and Decode drops it.
 */
#include "engine/io/Png.h"

#include <png.h>

#include <fmt/format.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

// libjpeg needs the standard types above.
#include <jpeglib.h>

#include <jerror.h>

namespace engine {

namespace {

void SetError(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
}

// The kind and size a picture's header claims; `type` null when it is neither
// PNG nor JPEG (or too short to tell).
struct PictureHeader {
    const char* type = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::string problem;
};

std::uint32_t Be32(ByteView b, size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
}

std::uint32_t Be16(ByteView b, size_t at) {
    return (std::uint32_t{b[at]} << 8) | std::uint32_t{b[at + 1]};
}

// Reads only as far as the size fields. When the signature is right but the size cannot be found,
// type stays null and problem says why, which lets CheckedHeader tell a broken picture from an
// unknown format.
PictureHeader ReadHeader(ByteView b) {
    PictureHeader h;
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) {
        // The first chunk is IHDR: width and height right after its type.
        if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) {
            h.problem = "PNG without its header chunk";
            return h;
        }
        h.type = "PNG";
        h.width = Be32(b, 16);
        h.height = Be32(b, 20);
        return h;
    }
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
        // Walk the segments to the first start of frame, which holds the size.
        size_t at = 2;
        while (at + 4 <= b.size()) {
            if (b[at] != 0xFF) {
                break;
            }
            const std::uint8_t marker = b[at + 1];
            if (marker == 0xFF) {
                ++at;  // fill byte
                continue;
            }
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
                at += 2;  // markers without a length
                continue;
            }
            const std::uint32_t length = Be16(b, at + 2);
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                               marker != 0xC8 && marker != 0xCC;
            if (frame) {
                // From the marker on come two bytes of marker, two of length, one of precision,
                // two of height and two of width, nine in all. The length leaves out the marker,
                // hence at least 7.
                if (length < 7 || at + 9 > b.size()) {
                    break;
                }
                h.type = "JPG";
                h.height = Be16(b, at + 5);
                h.width = Be16(b, at + 7);
                return h;
            }
            if (marker == 0xD9 || marker == 0xDA || length < 2) {
                break;  // the picture data or its end came before any frame
            }
            // The length includes its own two bytes but not the marker's: a segment at 2 with
            // length 16 ends at 20.
            at += 2 + length;
        }
        h.problem = "JPEG without a frame header";
        return h;
    }
    return h;
}

// A header that passed the checks, or null with the reason in `error`.
std::optional<PictureHeader> CheckedHeader(ByteView bytes, std::string* error) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        SetError(error, "no image data");
        return std::nullopt;
    }
    // Refuse absurd sizes before the decoder allocates them.
    PictureHeader header = ReadHeader(bytes);
    if (header.type == nullptr) {
        SetError(error, header.problem.empty() ? "not a PNG or JPEG picture" : header.problem);
        return std::nullopt;
    }
    // Both sides are widened before multiplying, since 65536 x 65536 would come out as 0 in 32
    // bits and pass the pixel limit.
    if (header.width == 0 || header.height == 0 || header.width > Png::kMaxSide ||
        header.height > Png::kMaxSide ||
        std::uint64_t{header.width} * std::uint64_t{header.height} > Png::kMaxPixels) {
        SetError(error, fmt::format("image too large: {}x{}", header.width, header.height));
        return std::nullopt;
    }
    return header;
}

// The read position in the encoded bytes, handed to libpng as its I/O pointer. It must live as
// long as the reading does.
struct PngSource {
    ByteView bytes;
    size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // at never passes the size, so the subtraction cannot wrap. png_error does not return, so the
    // copy runs only when enough bytes are left.
    if (length > source->bytes.size() - source->at) {
        png_error(png, "the picture ends early");
    }
    std::memcpy(out, source->bytes.data() + source->at, length);
    source->at += length;
}

// libpng requires its error handler not to return. The reason is stored before the jump, so the
// code after setjmp finds it in the string given at creation.
void OnPngError(png_structp png, png_const_charp message) {
    auto* why = static_cast<std::string*>(png_get_error_ptr(png));
    *why = message != nullptr ? message : "corrupt PNG";
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// libpng's own transforms to 8-bit RGBA, the same pixels SDL_image and a
// conversion to RGBA gave: palettes and transparent colours expanded to alpha,
// 16-bit channels cut to their high byte, grey made RGB, opaque alpha added.
// The rows land in the image's buffer, with no picture in between.
bool DecodePngInto(ByteView bytes, const PictureHeader& header, RgbaImage& image,
                   std::string& why) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &why, &OnPngError, &OnPngWarning);
    if (png == nullptr) {
        why = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        why = "out of memory";
        return false;
    }
    PngSource source{bytes, 0};
    std::vector<png_bytep> rows;
    // Errors raised below, by libpng or by the png_error calls here, come back to this branch with
    // why already set. source and rows are declared above it so that the jump does not skip their
    // destructors.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, &ReadFromMemory);
    png_set_user_limits(png, Png::kMaxSide, Png::kMaxSide);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // The limits were checked on the size ReadHeader found, so libpng must agree before memory is
    // taken for the pixels.
    if (width != header.width || height != header.height) {
        png_error(png, "size differs from its header");
    }
    // The transforms have to be requested after png_read_info and before png_read_update_info,
    // which works out the resulting row layout. An 8-bit grey pixel, for example, grows from one
    // byte to three and then to four with its alpha.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // Guards the buffer: libpng writes as many bytes per row as it reports here, and the rows are
    // spaced exactly width * 4 apart, 400 for a width of 100.
    if (png_get_rowbytes(png, info) != rowBytes) {
        png_error(png, "unexpected pixel layout");
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(rowBytes * height);
    // An interlaced picture is filled in several passes over the same rows, so png_read_image
    // needs the pointers to all of them at once.
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = image.pixels.data() + rowBytes * y;
    }
    png_read_image(png, rows.data());
    // Reads on to the closing chunk, so a file cut off after its pixels still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// libjpeg's error manager with our own state behind it. manager must stay the first member,
// because the callbacks get a pointer to it and cast that to the whole struct.
struct JpegFailure {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    std::string* why = nullptr;
    bool endedEarly = false;
};

// Replaces the library's default handler, which would end the process. Like the PNG one it must
// not return, so it stores the formatted message and jumps.
void OnJpegError(j_common_ptr jpeg) {
    auto* failure = reinterpret_cast<JpegFailure*>(jpeg->err);
    char message[JMSG_LENGTH_MAX] = {};
    (*jpeg->err->format_message)(jpeg, message);
    *failure->why = message;
    std::longjmp(failure->jump, 1);
}

// Warnings go unsaid, but one that the data ended early makes the picture a
// failure: libjpeg would fill the rest with grey.
void OnJpegMessage(j_common_ptr jpeg, int level) {
    // Warnings come with level -1 and trace messages with 0 or more. This only sets a flag and
    // returns, so decoding runs on and DecodeJpegInto judges the flag at the end.
    if (level < 0 && jpeg->err->msg_code == JWRN_JPEG_EOF) {
        reinterpret_cast<JpegFailure*>(jpeg->err)->endedEarly = true;
    }
}

// libjpeg-turbo writes RGBA rows (opaque) straight into the image's buffer.
// Grey and colour pictures only: four-channel (CMYK) ones are refused.
bool DecodeJpegInto(ByteView bytes, const PictureHeader& header, RgbaImage& image,
                    std::string& why) {
    // Zeroed at the start, so that jpeg_destroy_decompress finds no memory manager to free if
    // creation itself fails.
    jpeg_decompress_struct jpeg{};
    JpegFailure failure;
    failure.why = &why;
    // The error manager and the jump point must be in place before jpeg_create_decompress, which
    // can already report an error.
    jpeg.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = &OnJpegError;
    failure.manager.emit_message = &OnJpegMessage;
    if (setjmp(failure.jump) != 0) {
        jpeg_destroy_decompress(&jpeg);
        return false;
    }
    jpeg_create_decompress(&jpeg);
    // The source reads from bytes without copying them, so they must stay alive until decoding is
    // finished.
    jpeg_mem_src(&jpeg, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&jpeg, TRUE);
    if (jpeg.image_width != header.width || jpeg.image_height != header.height) {
        why = "size differs from its header";
        jpeg_destroy_decompress(&jpeg);
        return false;
    }
    if (jpeg.num_components != 1 && jpeg.num_components != 3) {
        why = "only grey and colour JPEG pictures are read";
        jpeg_destroy_decompress(&jpeg);
        return false;
    }
    // Must come after jpeg_read_header, which sets the default output format, and before
    // jpeg_start_decompress, which fixes it.
    jpeg.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&jpeg);
    const size_t rowBytes = static_cast<size_t>(jpeg.output_width) * 4;
    image.width = static_cast<int>(jpeg.output_width);
    image.height = static_cast<int>(jpeg.output_height);
    image.pixels.resize(rowBytes * jpeg.output_height);
    while (jpeg.output_scanline < jpeg.output_height) {
        // output_scanline is moved on by the library as rows are delivered, so it serves both as
        // the loop counter and as the index of the next row.
        JSAMPROW row = image.pixels.data() + rowBytes * jpeg.output_scanline;
        jpeg_read_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_decompress(&jpeg);
    jpeg_destroy_decompress(&jpeg);
    // Tested only now because the warning can come at any point of the decoding, up to
    // jpeg_finish_decompress.
    if (failure.endedEarly) {
        why = "the picture ends early";
        return false;
    }
    return true;
}

}  // namespace

// Succeeding here promises only an acceptable header; the pixel data behind it may still fail in
// Decode.
std::optional<ImageSize> Png::ReadSize(ByteView bytes, std::string* error) {
    std::optional<PictureHeader> header = CheckedHeader(bytes, error);
    if (!header) {
        return std::nullopt;
    }
    return ImageSize{static_cast<int>(header->width), static_cast<int>(header->height)};
}

std::optional<RgbaImage> Png::Decode(ByteView bytes, std::string* error) {
    std::optional<PictureHeader> checked = CheckedHeader(bytes, error);
    if (!checked) {
        return std::nullopt;
    }
    const PictureHeader& header = *checked;
    // CheckedHeader lets through only the types "PNG" and "JPG", so whatever is not PNG here goes
    // to the JPEG decoder.
    if (std::strcmp(header.type, "PNG") == 0) {
        RgbaImage image;
        std::string why;
        if (!DecodePngInto(bytes, header, image, why)) {
            SetError(error, fmt::format("cannot decode image: {}", why));
            return std::nullopt;
        }
        return image;
    }
    RgbaImage image;
    std::string why;
    if (!DecodeJpegInto(bytes, header, image, why)) {
        SetError(error, fmt::format("cannot decode image: {}", why));
        return std::nullopt;
    }
    return image;
}

std::optional<Bytes> Png::Encode(const RgbaImage& image, std::string* error) {
    // Rows are read by pointer arithmetic below, so the buffer must hold exactly four bytes per
    // pixel: 24 for a 2x3 image.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() !=
            static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        SetError(error, fmt::format("bad image: {}x{} with {} bytes", image.width, image.height,
                                    image.pixels.size()));
        return std::nullopt;
    }
    Bytes out;
    std::string why;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, &OnPngError, &OnPngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // info is null when either creation failed, so this one branch covers both, and destroying a
    // null png does nothing.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        SetError(error, "cannot encode PNG: out of memory");
        return std::nullopt;
    }
    // out and why are made before this point, so a jump back from OnPngError skips no destructor;
    // whatever was already written to out is dropped.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        SetError(error, fmt::format("cannot encode PNG: {}", why));
        return std::nullopt;
    }
    png_set_write_fn(png, &out, &AppendToBytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        // libpng only reads the rows it writes.
        png_write_row(png, const_cast<png_bytep>(image.pixels.data() + rowBytes * y));
    }
    // Writes the closing chunk through AppendToBytes, so out is a complete PNG only after this
    // call.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace engine
