/*
 * Passes a failed decode on to the one handler set for the program; with none set, the report is
 * dropped.
 */
#include "engine/render/UnreadablePicture.h"

namespace engine {

namespace {
UnreadablePictureHandler handler = nullptr;
}  // namespace

void SetUnreadablePictureHandler(UnreadablePictureHandler h) {
    handler = h;
}

void ReportUnreadablePicture(const Texture& texture, const std::string& why) {
    if (handler != nullptr) {
        handler(texture, why);
    }
}

}  // namespace engine
