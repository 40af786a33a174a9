#include "media/SoundLibraries.h"

#include "media/SoundCalls.h"
#include "platform/SharedLibrary.h"

namespace tavrin::media {

SoundLibraries::SoundLibraries(const std::string& sndfileFile, const std::string& soxrFile) {
    const platform::SharedLibrary sndfile = platform::SharedLibrary::load(sndfileFile);
    if (!sndfile.loaded()) {
        failure_ = sndfile.failure();
        return;
    }
    const platform::SharedLibrary soxr = platform::SharedLibrary::load(soxrFile);
    if (!soxr.loaded()) {
        failure_ = soxr.failure();
        return;
    }
    auto calls = std::make_unique<SoundCalls>();
    sndfile.find("sf_open_virtual", calls->openVirtual, failure_);
    sndfile.find("sf_close", calls->close, failure_);
    sndfile.find("sf_command", calls->command, failure_);
    sndfile.find("sf_readf_float", calls->readFloatFrames, failure_);
    soxr.find("soxr_io_spec", calls->ioSpec, failure_);
    soxr.find("soxr_quality_spec", calls->qualitySpec, failure_);
    soxr.find("soxr_runtime_spec", calls->runtimeSpec, failure_);
    soxr.find("soxr_create", calls->create, failure_);
    soxr.find("soxr_process", calls->process, failure_);
    soxr.find("soxr_delete", calls->destroy, failure_);
    if (failure_.empty())
        calls_ = std::move(calls);
}

SoundLibraries::~SoundLibraries() = default;

const SoundLibraries& SoundLibraries::installed() {
    static const SoundLibraries libraries(TAVRIN_SNDFILE_LIBRARY, TAVRIN_SOXR_LIBRARY);
    return libraries;
}

} // namespace tavrin::media
