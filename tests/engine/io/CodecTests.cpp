#include "engine/io/Base64.h"
#include "engine/io/Png.h"
#include "engine/io/Url.h"

#include <gtest/gtest.h>

namespace {

using engine::Base64;

TEST(Base64Test, KnownVectorsBothWays) {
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
    engine::Bytes all(256);
    for (int i = 0; i < 256; ++i) {
        all[i] = static_cast<std::uint8_t>(i);
    }
    EXPECT_EQ(*Base64::Decode(Base64::Encode(all)), all);
}

TEST(Base64Test, DecodeRejectsBadInput) {
    for (const char* bad : {"Zg", "Zg=", "Z===", "====", "Zm9v!A==", "Zm=v",
                            "Zg==Zg==", "Zh==", "Zm9=", "Zm9v\n", "-_-_"}) {
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
    }
}

TEST(UrlTest, EncodeSegmentKeepsOnlyUnreserved) {
    EXPECT_EQ(engine::Url::EncodeSegment("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(engine::Url::EncodeSegment("a b/c?d#e%f"), "a%20b%2Fc%3Fd%23e%25f");
    EXPECT_EQ(engine::Url::EncodeSegment("\xC5\x82"), "%C5%82");
    EXPECT_EQ(engine::Url::EncodeSegment(".."), "..");
    EXPECT_EQ(engine::Url::EncodeForm({{"id", "p 1"}, {"save", "{\"a\":1}&x=2"}}),
              "id=p%201&save=%7B%22a%22%3A1%7D%26x%3D2");
}

TEST(PngTest, EncodeThenDecodeGivesSamePixels) {
    engine::RgbaImage image;
    image.width = 3;
    image.height = 2;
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
    giant[16] = 0x7F;
    EXPECT_FALSE(engine::Png::Decode(giant, &error));
}

}  // namespace
