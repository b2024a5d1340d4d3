/*
 * Checks the small codecs on their own, with fixed inputs and no server: Base64 both ways,
 * percent-encoding for addresses and forms, and PNG encoding and decoding. Valid data has to
 * survive a round trip unchanged. Bad data has to come back as an empty result, for pictures with
 * a reason in the error text. The picture tests build hostile headers byte by byte to pin down
 * which check refuses them.
 */
#include "engine/io/Base64.h"
#include "engine/io/Png.h"
#include "engine/io/Url.h"

#include <gtest/gtest.h>

namespace {

using engine::Base64;

TEST(Base64Test, KnownVectorsBothWays) {
    // Lengths 0 to 6 run through each remainder of a division by 3, and so through no padding, two
    // signs and one sign.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(std::string_view(plain)), encoded);
        auto decoded = Base64::Decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(engine::AsText(*decoded), plain);
    }
    // Covers each byte value, zero and those above 127 included. As 256 leaves a remainder of 1
    // when divided by 3, the text also ends in padding.
    engine::Bytes all(256);
    for (int i = 0; i < 256; ++i) {
        all[i] = static_cast<std::uint8_t>(i);
    }
    EXPECT_EQ(*Base64::Decode(Base64::Encode(all)), all);
}

TEST(Base64Test, DecodeRejectsBadInput) {
    // Among these are wrong lengths, misplaced padding, a foreign character, two joined texts, a
    // line break and the URL alphabet. "Zh==" and "Zm9=" look well formed but carry set bits that
    // no byte uses: one byte 'f' is "Zg==", so accepting "Zh==" would give two spellings for the
    // same data.
    for (const char* bad : {"Zg", "Zg=", "Z===", "====", "Zm9v!A==", "Zm=v",
                            "Zg==Zg==", "Zh==", "Zm9=", "Zm9v\n", "-_-_"}) {
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
    }
}

TEST(UrlTest, EncodeSegmentKeepsOnlyUnreserved) {
    EXPECT_EQ(engine::Url::EncodeSegment("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(engine::Url::EncodeSegment("a b/c?d#e%f"), "a%20b%2Fc%3Fd%23e%25f");
    // Encoding works on bytes, not characters: this one letter is two bytes in UTF-8 and becomes
    // two escapes.
    EXPECT_EQ(engine::Url::EncodeSegment("\xC5\x82"), "%C5%82");
    EXPECT_EQ(engine::Url::EncodeSegment(".."), "..");
    // The separators between fields stay bare while the same signs inside a value are escaped;
    // otherwise "&x=2" would read as a field of its own. A space becomes %20, not a plus sign.
    EXPECT_EQ(engine::Url::EncodeForm({{"id", "p 1"}, {"save", "{\"a\":1}&x=2"}}),
              "id=p%201&save=%7B%22a%22%3A1%7D%26x%3D2");
}

TEST(PngTest, EncodeThenDecodeGivesSamePixels) {
    engine::RgbaImage image;
    image.width = 3;
    image.height = 2;
    // Six pixels of four bytes. The third is blue with alpha 0 and must keep its blue, so colour
    // may not be multiplied by alpha or cleared on the way.
    image.pixels = {255, 0,  0,  255, 0,  255, 0,  128, 0,   0,   255, 0,
                    10,  20, 30, 40,  50, 60,  70, 80,  255, 255, 255, 255};
    std::string error;
    auto png = engine::Png::Encode(image, &error);
    ASSERT_TRUE(png) << error;
    ASSERT_GT(png->size(), 8u);
    EXPECT_EQ((*png)[1], 'P');
    auto back = engine::Png::Decode(*png, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->pixels, image.pixels);
}

TEST(PngTest, BadInputIsAnErrorNotACrash) {
    std::string error;
    EXPECT_FALSE(engine::Png::Decode(engine::AsBytes("not an image at all"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(engine::Png::Decode({}, &error));

    engine::RgbaImage image;
    image.width = 2;
    image.height = 2;
    image.pixels.resize(12);  // needs 16
    EXPECT_FALSE(engine::Png::Encode(image, &error));

    image.pixels.resize(16);
    auto png = engine::Png::Encode(image, &error);
    ASSERT_TRUE(png);
    engine::Bytes cut(png->begin(), png->begin() + static_cast<long>(png->size() / 2));
    EXPECT_FALSE(engine::Png::Decode(cut, &error));

    // A header that claims a giant image is refused before decoding.
    engine::Bytes giant = *png;
    // Offset 16 is the top byte of the width: 8 bytes of signature, 4 of chunk length and 4 of
    // chunk type come first. The width 2 turns into 0x7F000002, over two billion.
    giant[16] = 0x7F;
    EXPECT_FALSE(engine::Png::Decode(giant, &error));
}

// Headers that claim more than any picture of the game needs, or a kind the
// loader does not take: each is refused before a decoder allocates anything.
TEST(PngTest, PictureBombsAreRefusedFromTheirHeader) {
    engine::RgbaImage image;
    image.width = 2;
    image.height = 2;
    image.pixels.assign(16, 7);
    const engine::Bytes png = *engine::Png::Encode(image);
    // Copies a valid PNG and overwrites its width at offset 16 and height at 20, high byte first:
    // 8193 is written as 00 00 20 01. The chunk checksum is left as it was, so the expected "too
    // large" can only come from a check that runs before the checksum matters.
    auto pngClaiming = [&](std::uint32_t w, std::uint32_t h) {
        engine::Bytes b = png;
        for (int i = 0; i < 4; ++i) {
            b[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
            b[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
        }
        return b;
    };
    // JPEG stores its numbers high byte first, BMP low byte first, hence two helpers.
    auto u16 = [](engine::Bytes& b, std::uint32_t v) {
        b.push_back(static_cast<std::uint8_t>(v >> 8));
        b.push_back(static_cast<std::uint8_t>(v));
    };
    auto le32 = [](engine::Bytes& b, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    // A kilobyte of run-length BMP that would unpack to 30000x30000.
    engine::Bytes bmp = {'B', 'M'};
    // The fields in order: file size, reserved, start of the pixels (14 + 40 = 54), size of the
    // info header, width, height. One plane and 8 bits per pixel follow.
    le32(bmp, 1024);
    le32(bmp, 0);
    le32(bmp, 54);
    le32(bmp, 40);
    le32(bmp, 30000);
    le32(bmp, 30000);
    bmp.insert(bmp.end(), {1, 0, 8, 0});
    le32(bmp, 1);  // RLE8
    bmp.resize(1024, 0);
    // A JPEG whose first frame header claims 20000x20000, after an APP0 segment.
    engine::Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0};
    // A segment length counts its own two bytes, so 4 covers the length and "JF". A reader must
    // skip by this length to reach the frame header, whose 11 bytes are 2 + 1 + 2 + 2 + 1 + 3.
    u16(jpeg, 4);
    jpeg.insert(jpeg.end(), {'J', 'F'});
    jpeg.insert(jpeg.end(), {0xFF, 0xC0});
    u16(jpeg, 11);
    jpeg.push_back(8);
    u16(jpeg, 20000);
    u16(jpeg, 20000);
    jpeg.insert(jpeg.end(), {1, 1, 0x11, 0});
    // Scan data starts here before any frame header, so no size can be known.
    engine::Bytes jpegNoFrame = {0xFF, 0xD8, 0xFF, 0xDA, 0, 2, 1, 2, 3};
    engine::Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 0x30, 0x75, 0x30, 0x75, 0, 0, 0};

    struct Case {
        const char* what;
        engine::Bytes bytes;
        std::string reason;
    };
    // Each PNG row isolates one rule: 8193x1 breaks just the side limit, while 8192x4097 keeps
    // both sides legal and fails on the pixel count. Zero width is reported as "too large" as
    // well.
    const Case cases[] = {
        {"run-length BMP", bmp, "not a PNG or JPEG"},
        {"GIF", gif, "not a PNG or JPEG"},
        {"PNG 16384 square", pngClaiming(16384, 16384), "too large"},
        {"PNG past a side", pngClaiming(8193, 1), "too large"},
        {"PNG past the pixels", pngClaiming(8192, 4097), "too large"},
        {"PNG of no pixels", pngClaiming(0, 5), "too large"},
        {"JPEG 20000 square", jpeg, "too large"},
        {"JPEG without a frame", jpegNoFrame, "JPEG without a frame header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(engine::Png::Decode(c.bytes, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // The largest picture allowed still decodes.
    engine::RgbaImage wide;
    wide.width = 8192;
    wide.height = 4;
    // Four bytes per pixel, 131072 in all; a side of exactly 8192 is inside the limit.
    wide.pixels.assign(8192u * 4u * 4u, 9);
    const auto big = engine::Png::Encode(wide);
    ASSERT_TRUE(big);
    const auto back = engine::Png::Decode(*big);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 8192);
}

}  // namespace
