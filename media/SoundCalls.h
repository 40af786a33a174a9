#pragma once

#include <sndfile.h>
#include <soxr.h>

namespace tavrin::media {

// The calls of libsndfile and libsoxr the conversion makes, found in the
// libraries loaded by name (SoundLibraries), with the types their headers
// give them.
struct SoundCalls {
    decltype(&sf_open_virtual) openVirtual = nullptr;
    decltype(&sf_close) close = nullptr;
    decltype(&sf_command) command = nullptr;
    decltype(&sf_readf_float) readFloatFrames = nullptr;
    decltype(&soxr_io_spec) ioSpec = nullptr;
    decltype(&soxr_quality_spec) qualitySpec = nullptr;
    decltype(&soxr_runtime_spec) runtimeSpec = nullptr;
    decltype(&soxr_create) create = nullptr;
    decltype(&soxr_process) process = nullptr;
    decltype(&soxr_delete) destroy = nullptr;
};

} // namespace tavrin::media
