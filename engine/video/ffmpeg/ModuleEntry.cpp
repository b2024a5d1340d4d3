/*
 * Exports an unmangled function returning a static table: the version constant and the clip, probe
 * and write functions.
 */
#include "engine/video/FfmpegModule.h"

extern "C" __attribute__((visibility("default"))) const engine::FfmpegModuleApi*
lanternhall_ffmpeg_module() {
    static const engine::FfmpegModuleApi api{engine::FfmpegModule::kVersion, &engine::NewFfmpegClip,
                                             &engine::ProbeWithFfmpeg, &engine::WriteWithFfmpeg};
    return &api;
}
