#pragma once

#include "engine/io/IoResult.h"

#include <string>

namespace engine {

// Whether a PNG or JPEG file is whole, checked without decoding it: for a
// picture kept encoded until it is first drawn, so that a damaged download is
// still told when it arrives.
//
// PNG: the signature, every chunk inside the file with its CRC right, IHDR
// first, at least one IDAT, and IEND. JPEG: SOI, every marker segment inside
// the file, a frame header and a scan, and EOI after the scan's data (JPEG has
// no checksum: a changed byte inside the scan is found only by the decoder).
// False with the reason otherwise.
bool IsWholePicture(ByteView bytes, std::string* error = nullptr);

}  // namespace engine
