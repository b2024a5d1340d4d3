/*
 * Passes the encoding to the FFmpeg module's function table, and returns false without writing
 * when no table is available.
 */
#include "engine/video/VideoWriter.h"

#include "engine/video/FfmpegModule.h"

namespace engine {

bool VideoWriter::Write(const std::string& path, const Options& options, const FramePainter& paint,
                        std::string* error) {
    const FfmpegModuleApi* api = FfmpegModule::Get(error);
    return api != nullptr && api->write(path, options, paint, error);
}

}  // namespace engine
