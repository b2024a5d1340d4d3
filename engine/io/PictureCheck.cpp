/*
 * Tells PNG from JPEG by the leading bytes, then walks the file's chunks or marker segments from
 * start to end without decoding a pixel. Both walkers keep an offset that stays within the buffer
 * and compare lengths with the bytes that remain, so a huge claimed length cannot wrap the
 * arithmetic. The first failure ends the walk through Fail, which writes the reason if the caller
 * gave a place for it; success leaves that string untouched.
 */
#include "engine/io/PictureCheck.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

namespace engine {

namespace {

bool Fail(std::string* error, const char* why) {
    if (error != nullptr) {
        *error = why;
    }
    return false;
}

uint32_t Be32(ByteView b, size_t at) {
    return (static_cast<uint32_t>(b[at]) << 24) | (static_cast<uint32_t>(b[at + 1]) << 16) |
           (static_cast<uint32_t>(b[at + 2]) << 8) | static_cast<uint32_t>(b[at + 3]);
}

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool IsWholePng(ByteView b, std::string* error) {
    size_t at = sizeof kPngSignature;
    bool first = true;
    bool data = false;
    while (true) {
        // A chunk has 12 bytes besides its data: length, type and CRC, four each. Checking this
        // first keeps the subtraction in the next test from going below zero.
        if (b.size() - at < 12) {
            return Fail(error, "the picture ends before its last chunk");
        }
        const uint32_t length = Be32(b, at);
        if (length > b.size() - at - 12) {
            return Fail(error, "a chunk of the picture runs past its end");
        }
        const uint8_t* type = b.data() + at + 4;
        // The stored CRC follows the data: for a chunk at 33 with 10 data bytes it is read at 51,
        // and the next chunk starts at 55.
        const uint32_t stored = Be32(b, at + 8 + length);
        // The CRC covers the type and the data.
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, static_cast<uInt>(length) + 4u);
        if (crc != stored) {
            return Fail(error, "a chunk of the picture is damaged (its CRC does not match)");
        }
        if (first && std::memcmp(type, "IHDR", 4) != 0) {
            return Fail(error, "the picture does not start with its header chunk");
        }
        first = false;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            data = true;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            // What follows IEND is never read by a decoder.
            return data || Fail(error, "the picture has no image data");
        }
        at += 12 + static_cast<size_t>(length);
    }
}

bool IsWholeJpeg(ByteView b, std::string* error) {
    size_t at = 2;  // past SOI
    bool frame = false;
    bool scan = false;
    while (true) {
        // Each pass must begin on the 0xff of a marker; a wrong segment length usually shows up
        // here.
        if (at >= b.size() || b[at] != 0xff) {
            return Fail(error, "the picture ends early or a marker is missing");
        }
        while (at < b.size() && b[at] == 0xff) {
            ++at;  // fill bytes
        }
        if (at >= b.size()) {
            return Fail(error, "the picture ends early");
        }
        const uint8_t marker = b[at++];
        if (marker == 0xd9) {  // EOI
            if (!frame || !scan) {
                return Fail(error, "the picture has no frame or no scan");
            }
            return true;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            continue;  // no length
        }
        if (b.size() - at < 2) {
            return Fail(error, "the picture ends inside a marker");
        }
        // The length counts its own two bytes but not the marker, so adding it to the offset of
        // the length field lands on the next marker. A value below 2 could not even cover the
        // field.
        const size_t length = (static_cast<size_t>(b[at]) << 8) | b[at + 1];
        if (length < 2 || length > b.size() - at) {
            return Fail(error, "a marker segment of the picture runs past its end");
        }
        at += length;
        // The three codes left out lie in the frame range but are not frames: 0xc4 and 0xcc define
        // coding tables and 0xc8 is reserved.
        if ((marker >= 0xc0 && marker <= 0xcf) && marker != 0xc4 && marker != 0xc8 &&
            marker != 0xcc) {
            frame = true;
        }
        if (marker != 0xda) {  // SOS
            continue;
        }
        if (!frame) {
            return Fail(error, "the picture's scan comes before its frame");
        }
        scan = true;
        // The scan's data runs to the next marker that is not a stuffed byte or a restart.
        while (true) {
            const uint8_t* ff =
                static_cast<const uint8_t*>(std::memchr(b.data() + at, 0xff, b.size() - at));
            if (ff == nullptr) {
                return Fail(error, "the picture ends inside its image data");
            }
            at = static_cast<size_t>(ff - b.data());
            size_t next = at + 1;
            while (next < b.size() && b[next] == 0xff) {
                ++next;
            }
            if (next >= b.size()) {
                return Fail(error, "the picture ends inside its image data");
            }
            const uint8_t m = b[next];
            // For the bytes 12 FF 00 34 FF D9 the first FF is stuffed data and the search resumes
            // at 34; the second stops it.
            if (m == 0x00 || (m >= 0xd0 && m <= 0xd7)) {
                at = next + 1;
                continue;
            }
            // Stepping back lets the outer loop read the marker as usual, so further scans and the
            // tables between them are handled too.
            at = next - 1;  // the 0xff before the marker
            break;
        }
    }
}

}  // namespace

bool IsWholePicture(ByteView bytes, std::string* error) {
    // The size test comes first, so memcmp stays inside the buffer and IsWholePng can start right
    // after the signature.
    if (bytes.size() >= sizeof kPngSignature &&
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0) {
        return IsWholePng(bytes, error);
    }
    if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) {
        return IsWholeJpeg(bytes, error);
    }
    return Fail(error, "not a PNG or JPEG picture");
}

}  // namespace engine
