#pragma once

#include <string>

namespace engine {

class Texture;

// A picture kept encoded until its first use (Texture::FromPngOnFirstUse)
// that then does not decode is logged, reads as transparent, and is told here
// once, after that fill: the game can show something in its place and fetch a
// downloaded source again. Set once at start-up; none by default.
using UnreadablePictureHandler = void (*)(const Texture& texture, const std::string& why);
void SetUnreadablePictureHandler(UnreadablePictureHandler handler);

// Called by Texture when a first decode fails.
void ReportUnreadablePicture(const Texture& texture, const std::string& why);

}  // namespace engine
