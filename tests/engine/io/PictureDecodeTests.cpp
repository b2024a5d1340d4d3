/*
 * Builds PNG and JPEG files in memory with libpng and libjpeg, then compares the engine's decoder
 * with SDL_image pixel by pixel. The same generated files, whole or damaged, feed the check that
 * judges a picture without decoding it. The last tests follow textures and atlas pages that keep
 * their file and decode on the first pixel read, watching the decoded flag before and after. No
 * fixture files are needed, so sizes, offsets and expected values all follow from the generators
 * here.
 */
#include "engine/io/PictureCheck.h"
#include "engine/io/Png.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// libjpeg needs the standard types above.
#include <jpeglib.h>

// Pictures of every PNG colour type decoded straight into RGBA, against what
// SDL_image and a conversion to RGBA gave for the same file; and pages that
// wait to be decoded until their pixels are read.
namespace {

using engine::Bytes;

// One PNG layout to generate. Depth and colour type must be a pair that PNG permits, since both go
// unchanged into the header.
struct Kind {
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced = false;
    // A palette's transparency, or a transparent colour for grey and RGB.
    bool transparency = false;
};

// Pixels of one kind: values spread over the channel's range, a pattern that
// differs per row, so a swapped channel or a shifted row shows.
std::vector<std::uint8_t> Row(const Kind& kind, int width, int y) {
    // Samples stored per pixel. Palette and plain grey both have one: a palette pixel is an index,
    // not a colour.
    const int channels = kind.colorType == PNG_COLOR_TYPE_RGB          ? 3
                         : kind.colorType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                         : kind.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                       : 1;
    const int samples = width * channels;
    const int maxValue = (1 << kind.bitDepth) - 1;
    std::vector<int> values(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        // The terms step along the row, shift each row by 91 and each channel by 53, then wrap to
        // the depth. In an 8-bit RGB picture row 0 starts 0, 90, 180 and row 1 starts 91, 181, 15.
        values[static_cast<size_t>(i)] = (i * 37 + y * 91 + (i % channels) * 53) % (maxValue + 1);
    }
    if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
        // The palette written by Write has four entries, so indices must stay in 0 to 3. At 8 bits
        // the pattern alone would reach 255 and point past it.
        for (int& v : values) {
            v %= 4;
        }
    }
    std::vector<std::uint8_t> row;
    if (kind.bitDepth == 16) {
        // PNG stores 16-bit samples with the high byte first.
        for (int v : values) {
            row.push_back(static_cast<std::uint8_t>(v >> 8));
            row.push_back(static_cast<std::uint8_t>(v & 0xFF));
        }
    } else if (kind.bitDepth == 8) {
        for (int v : values) {
            row.push_back(static_cast<std::uint8_t>(v));
        }
    } else {
        // Several samples share a byte, and the byte count rounds up. Thirteen samples of 4 bits
        // take 7 bytes, and thirteen of 1 bit take 2.
        const int perByte = 8 / kind.bitDepth;
        row.assign(static_cast<size_t>((samples + perByte - 1) / perByte), 0);
        for (int i = 0; i < samples; ++i) {
            // The leftmost sample goes in the highest bits, as PNG requires. At 2 bits the four
            // samples of a byte are shifted by 6, 4, 2 and 0. The bytes start at zero, so OR is
            // enough to combine them.
            const int shift = 8 - kind.bitDepth * (i % perByte + 1);
            row[static_cast<size_t>(i / perByte)] |= static_cast<std::uint8_t>(values[i] << shift);
        }
    }
    return row;
}

// Write callback for libpng, which may call it many times for one picture. The io pointer is the
// Bytes object handed to png_set_write_fn, so that object must outlive the writing.
void Append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Encodes the rows from Row into a PNG held in memory. Header, palette and transparency have to be
// set before png_write_info, which writes them out ahead of the pixels. A libpng error gives an
// empty result, which the calling test checks for.
Bytes Write(const Kind& kind, int width, int height) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a fatal error by jumping back here with a nonzero value. The jump target has
    // to be set before the calls below that can fail.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, &Append, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 kind.bitDepth, kind.colorType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[4] = {{200, 10, 30}, {0, 128, 255}, {250, 250, 0}, {12, 34, 56}};
        png_set_PLTE(png, info, palette, 4);
        if (kind.transparency) {
            // Three alphas for four colours: entries without one are opaque, so a decoder must
            // fill in 255 for the last index.
            png_byte alpha[3] = {0, 128, 255};
            png_set_tRNS(png, info, alpha, 3, nullptr);
        }
    } else if (kind.transparency) {
        png_color_16 key{};
        // The colour of the first pixel (see Row).
        key.red = 0;
        // Green and blue follow the formula in Row for samples 1 and 2 of row 0, giving 90 and
        // 180. If that formula changes, these must change too, or no pixel may match the
        // transparent colour.
        key.green = 37 + 53;
        key.blue = 2 * 37 + 2 * 53;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    // Adam7 takes seven passes. Every pass is given all the full rows, and libpng picks the pixels
    // that belong to it.
    const int passes = kind.interlaced ? png_set_interlace_handling(png) : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            std::vector<std::uint8_t> row = Row(kind, width, y);
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// What the decoder gave before it was libpng's own: SDL_image, then a
// conversion of its surface to RGBA.
std::vector<std::uint8_t> DecodedBySdlImage(const Bytes& file, const char* type = "PNG") {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    // The stream reads straight from the file's bytes without a copy, so they must stay alive
    // until loading is done.
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    // The 1 makes SDL_image close the stream, also when loading fails. The type is passed because
    // the caller knows the format.
    SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, type);
    if (loaded == nullptr) {
        return {};
    }
    // RGBA32 means the byte order R, G, B, A on any machine, the same layout as the decoder's
    // pixels.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    std::vector<std::uint8_t> out;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one by one because the pitch can be larger than width * 4, and the
        // padding must not enter the comparison.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        out.insert(out.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return out;
}

TEST(PictureDecodeTest, EveryColourTypeDecodesToTheSamePixelsAsBefore) {
    const Kind kinds[] = {
        {"rgba 8", PNG_COLOR_TYPE_RGB_ALPHA, 8},
        {"rgb 8", PNG_COLOR_TYPE_RGB, 8},
        {"rgb 8 with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"rgba 16", PNG_COLOR_TYPE_RGB_ALPHA, 16},
        {"rgb 16", PNG_COLOR_TYPE_RGB, 16},
        {"grey 8", PNG_COLOR_TYPE_GRAY, 8},
        {"grey 4", PNG_COLOR_TYPE_GRAY, 4},
        {"grey 1", PNG_COLOR_TYPE_GRAY, 1},
        {"grey and alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"palette 2", PNG_COLOR_TYPE_PALETTE, 2},
        {"palette 8 with alpha", PNG_COLOR_TYPE_PALETTE, 8, false, true},
        {"rgba 8 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
    };
    // An odd width: rows of packed pixels end part way through a byte.
    constexpr int kWidth = 13;
    constexpr int kHeight = 7;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const Bytes file = Write(kind, kWidth, kHeight);
        ASSERT_FALSE(file.empty());
        std::string error;
        auto image = engine::Png::Decode(file, &error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->width, kWidth);
        EXPECT_EQ(image->height, kHeight);
        // Comparing whole buffers also checks their length: 13 * 7 * 4 = 364 bytes, whatever the
        // colour type in the file.
        EXPECT_EQ(image->pixels, DecodedBySdlImage(file));
    }
}

// A JPEG of a gradient, grey (one channel) or in colour, in one scan or several.
Bytes WriteJpeg(int width, int height, bool grey, bool progressive = false) {
    jpeg_compress_struct jpeg{};
    jpeg_error_mgr errors{};
    // The standard handlers end the process on a fatal error, so there is no failure path to
    // return through.
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    // With a null buffer libjpeg allocates one itself and enlarges it as needed. The final pointer
    // and size are only in place after jpeg_finish_compress.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&jpeg, &buffer, &size);
    jpeg.image_width = static_cast<JDIMENSION>(width);
    jpeg.image_height = static_cast<JDIMENSION>(height);
    jpeg.input_components = grey ? 1 : 3;
    jpeg.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. Quality and progression
    // then adjust the defaults and must follow them.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, 80, TRUE);
    if (progressive) {
        jpeg_simple_progression(&jpeg);
    }
    jpeg_start_compress(&jpeg, TRUE);
    const int channels = grey ? 1 : 3;
    std::vector<std::uint8_t> row(static_cast<size_t>(width * channels));
    // jpeg_write_scanlines advances next_scanline, which serves both as the loop counter and as
    // the row number in the pattern.
    while (jpeg.next_scanline < jpeg.image_height) {
        for (size_t i = 0; i < row.size(); ++i) {
            row[i] = static_cast<std::uint8_t>(i * 11 + jpeg.next_scanline * 29);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&jpeg, rows, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    Bytes out(buffer, buffer + size);
    // The memory destination leaves its buffer to the caller, and destroying the compressor does
    // not release it.
    std::free(buffer);
    return out;
}

TEST(PictureDecodeTest, JpegPicturesDecodeToTheSamePixelsAsBefore) {
    for (bool grey : {false, true}) {
        SCOPED_TRACE(grey ? "grey" : "colour");
        const Bytes file = WriteJpeg(19, 11, grey);
        std::string error;
        // The decoder gets no hint that these bytes are a JPEG, unlike the SDL_image call below,
        // which is told the type.
        auto image = engine::Png::Decode(file, &error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->width, 19);
        EXPECT_EQ(image->height, 11);
        EXPECT_EQ(image->pixels, DecodedBySdlImage(file, "JPG"));
    }
    // Cut inside its picture data: an error, not a half picture.
    Bytes cut = WriteJpeg(19, 11, false);
    cut.resize(cut.size() / 2);
    std::string error;
    EXPECT_FALSE(engine::Png::Decode(cut, &error));
}

Bytes Text(std::string_view text) {
    const engine::ByteView view = engine::AsBytes(text);
    return Bytes(view.begin(), view.end());
}

// Encodes a small picture whose bytes count up by 7 and wrap at 256. Alpha is part of the pattern:
// the first pixel is 0, 7, 14, 21, so partly transparent pixels have to survive as well.
Bytes SmallPicture(int width, int height) {
    engine::RgbaImage image{width, height, Bytes(static_cast<size_t>(width * height * 4))};
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] = static_cast<std::uint8_t>(i * 7);
    }
    return *engine::Png::Encode(image);
}

// A download's pages are checked whole when the bundle arrives and decoded
// only when first drawn: the check must catch a cut or changed file without
// inflating it, and let every whole picture through.
TEST(PictureCheckTest, WholePicturesPassAndCutOrChangedOnesAreCaught) {
    engine::RgbaImage noise{37, 23, {}};
    for (int i = 0; i < 37 * 23 * 4; ++i) {
        noise.pixels.push_back(static_cast<std::uint8_t>((i * 7919) >> 3));
    }
    const auto png = engine::Png::Encode(noise);
    ASSERT_TRUE(png);
    const Bytes jpeg = WriteJpeg(40, 24, false);
    const Bytes progressive = WriteJpeg(40, 24, false, true);

    // A byte after the end chunk is tolerated, so completeness is judged by the chunks and not by
    // the file size.
    Bytes trailing = *png;
    trailing.push_back(0);
    for (const Bytes& whole : {*png, trailing, jpeg, WriteJpeg(16, 9, true), progressive}) {
        std::string error;
        EXPECT_TRUE(engine::IsWholePicture(whole, &error)) << error;
        EXPECT_TRUE(engine::Png::Decode(whole));
    }

    // The offset of the first byte of a PNG chunk's data.
    auto chunk = [&](const char* type) {
        // The walk starts after the 8-byte signature. A chunk is a 4-byte big-endian length, a
        // 4-byte type, the data and a 4-byte checksum, hence the step of length + 12. IHDR begins
        // at 8 and has 13 bytes of data, so its data is at 16 and the next chunk begins at 33.
        for (size_t at = 8; at + 8 <= png->size();) {
            const size_t length = (size_t{(*png)[at]} << 24) | ((*png)[at + 1] << 16) |
                                  ((*png)[at + 2] << 8) | (*png)[at + 3];
            if (std::string_view(reinterpret_cast<const char*>(png->data() + at + 4), 4) == type) {
                return at + 8;
            }
            at += length + 12;
        }
        ADD_FAILURE() << "no chunk " << type;
        return size_t{0};
    };
    // Takes its own copy, so the sound picture can be reused for the next case. XOR with a nonzero
    // value is certain to change the byte.
    auto flipped = [](Bytes b, size_t at) {
        b[at] ^= 0x20;
        return b;
    };
    auto cut = [](const Bytes& b, size_t keep) { return Bytes(b.begin(), b.begin() + keep); };
    // JPEG: the first quantisation table's length runs past the file.
    Bytes overrun = jpeg;
    // The search starts after the two-byte start marker and looks for FF DB, which opens a
    // quantisation table. The two bytes after it are the length, set here to 65535.
    for (size_t at = 2; at + 3 < overrun.size(); ++at) {
        if (overrun[at] == 0xff && overrun[at + 1] == 0xdb) {
            overrun[at + 2] = 0xff;
            overrun[at + 3] = 0xff;
            break;
        }
    }
    // Cuts are sized to remove exact pieces. The PNG end chunk is 12 bytes, as it has no data, and
    // the JPEG end marker is 2, so those files lack nothing else. The width change flips the
    // lowest width byte, turning 37 into 5, which leaves a plausible header that only its checksum
    // contradicts.
    const struct {
        const char* name;
        Bytes bytes;
    } damaged[] = {
        {"png cut by a byte", cut(*png, png->size() - 1)},
        {"png without its end chunk", cut(*png, png->size() - 12)},
        {"png cut in half", cut(*png, png->size() / 2)},
        {"png signature only", cut(*png, 8)},
        {"png with a byte of its image data changed", flipped(*png, chunk("IDAT") + 5)},
        {"png with its width changed", flipped(*png, chunk("IHDR") + 3)},
        {"jpeg cut before its end marker", cut(jpeg, jpeg.size() - 2)},
        {"jpeg cut in half", cut(jpeg, jpeg.size() / 2)},
        {"progressive jpeg cut after a scan", cut(progressive, progressive.size() * 2 / 3)},
        {"jpeg whose table runs past its end", overrun},
        {"jpeg start marker only", cut(jpeg, 3)},
        {"text", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}},
        {"nothing", Bytes{}},
    };
    for (const auto& d : damaged) {
        std::string error;
        EXPECT_FALSE(engine::IsWholePicture(d.bytes, &error)) << d.name;
        // A refusal must also say why, for the empty file too.
        EXPECT_FALSE(error.empty()) << d.name;
    }
}

TEST(PictureDecodeTest, APageIsDecodedTheFirstTimeItsPixelsAreRead) {
    const Bytes file = SmallPicture(6, 4);
    std::string error;
    auto lazy = engine::Texture::FromPngOnFirstUse("page", file, &error);
    ASSERT_TRUE(lazy) << error;
    // Creating the texture reads the size but leaves the pixels alone; asking for width and height
    // must not trigger the decode either.
    EXPECT_FALSE(lazy->decoded());
    EXPECT_EQ(lazy->width(), 6);
    EXPECT_EQ(lazy->height(), 4);
    // This read is the one that decodes, so the flag is checked again only after it.
    EXPECT_EQ(lazy->pixels(), engine::Png::Decode(file)->pixels);
    EXPECT_TRUE(lazy->decoded());

    // Its grey copy reads the pixels first.
    auto grey = engine::Texture::FromPngOnFirstUse("page", file);
    EXPECT_EQ(grey->greyPixels(), lazy->greyPixels());

    // Pixels set before the first read replace the picture.
    auto replaced = engine::Texture::FromPngOnFirstUse("page", file);
    // The new size may differ from the file's: a 6 by 4 picture becomes 1 by 1, and the stored
    // file must not overwrite it on a later read.
    replaced->SetPixels(1, 1, {1, 2, 3, 4});
    EXPECT_TRUE(replaced->decoded());
    EXPECT_EQ(replaced->pixels(), (Bytes{1, 2, 3, 4}));
}

TEST(PictureDecodeTest, APageThatDoesNotDecodeLaterReadsAsTransparent) {
    // A sound header over a body cut short: the size is known, the pixels are not.
    Bytes file = SmallPicture(6, 4);
    // The signature takes 8 bytes and the IHDR chunk 25, so 40 bytes keep the whole header and 7
    // bytes of the chunk after it.
    file.resize(40);
    std::string error;
    auto lazy = engine::Texture::FromPngOnFirstUse("cut", file, &error);
    ASSERT_TRUE(lazy) << error;
    // The buffer still has the size the header promised, 96 zero bytes, so code that indexes by
    // width and height stays in range. The texture then counts as decoded.
    EXPECT_EQ(lazy->pixels(), Bytes(6 * 4 * 4, 0));
    EXPECT_TRUE(lazy->decoded());

    // Without a readable header there is no size to give, so creation itself fails. The message
    // has to carry the texture's name, as "text" does not occur in the content.
    EXPECT_FALSE(engine::Texture::FromPngOnFirstUse("text", Text("no picture"), &error));
    EXPECT_NE(error.find("text"), std::string::npos) << error;
}

TEST(PictureDecodeTest, AnAtlasLoadedForFirstUseCutsTheSameFramesAndDecodesOnePageAtATime) {
    // Both frames fit exactly: "top" spans the full width of the 6 by 4 page, and "other" starts
    // at 1 with size 2, ending at the edge of the 3 by 3 page.
    constexpr const char* kTable = R"({
      "pages": ["a.png", "b.png"],
      "frames": [
        {"name": "top", "page": 0, "x": 0, "y": 0, "w": 6, "h": 2},
        {"name": "other", "page": 1, "x": 1, "y": 1, "w": 2, "h": 2}
      ]
    })";
    const Bytes a = SmallPicture(6, 4);
    const Bytes b = SmallPicture(3, 3);
    std::string error;
    auto eager = engine::SpriteAtlas::Load("art", kTable, {a, b}, &error);
    ASSERT_TRUE(eager) << error;
    auto lazy = engine::SpriteAtlas::LoadOnFirstUse("art", kTable, {a, b}, &error);
    ASSERT_TRUE(lazy) << error;
    for (const char* name : {"top", "other"}) {
        EXPECT_EQ(lazy->GetSprite(name)->rect, eager->GetSprite(name)->rect) << name;
    }
    // Looking up sprites above needed only their rectangles, so neither page may be decoded yet.
    EXPECT_FALSE(lazy->pages()[0]->decoded());
    EXPECT_FALSE(lazy->pages()[1]->decoded());
    // The sprite and the page list share one texture: reading through the sprite changes the flag
    // of page 0 and leaves page 1 waiting.
    EXPECT_EQ(lazy->GetSprite("top")->texture->pixels(), eager->pages()[0]->pixels());
    EXPECT_TRUE(lazy->pages()[0]->decoded());
    EXPECT_FALSE(lazy->pages()[1]->decoded());

    // The checks that need no pixels still come at load: a frame outside its
    // page, a page that is no picture, a page missing.
    EXPECT_FALSE(engine::SpriteAtlas::LoadOnFirstUse("art", kTable, {b, b}, &error));
    EXPECT_NE(error.find("outside"), std::string::npos) << error;
    EXPECT_FALSE(
        engine::SpriteAtlas::LoadOnFirstUse("art", kTable, {a, Text("not a picture")}, &error));
    EXPECT_NE(error.find("b.png"), std::string::npos) << error;
    EXPECT_FALSE(engine::SpriteAtlas::LoadOnFirstUse("art", kTable, {a}, &error));
}

}  // namespace
