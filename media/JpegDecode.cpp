#include "media/JpegDecode.h"

#include "platform/SharedLibrary.h"

#include <csetjmp>
#include <cstdio>
#include <new>
// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

namespace tavrin::media {

namespace {

// libjpeg is loaded by name the first time a picture is decoded, not when the
// program starts.
struct JpegCalls {
    decltype(&jpeg_std_error) stdError = nullptr;
    decltype(&jpeg_CreateDecompress) createDecompress = nullptr;
    decltype(&jpeg_mem_src) memorySource = nullptr;
    decltype(&jpeg_read_header) readHeader = nullptr;
    decltype(&jpeg_start_decompress) startDecompress = nullptr;
    decltype(&jpeg_read_scanlines) readScanlines = nullptr;
    decltype(&jpeg_finish_decompress) finishDecompress = nullptr;
    decltype(&jpeg_destroy_decompress) destroyDecompress = nullptr;
    // Which library or call is missing; empty when all are there.
    std::string missing;
};

const JpegCalls& jpegCalls() {
    static const JpegCalls calls = [] {
        JpegCalls found;
        const platform::SharedLibrary library = platform::SharedLibrary::load(TAVRIN_JPEG_LIBRARY);
        found.missing = library.failure();
        library.find("jpeg_std_error", found.stdError, found.missing);
        library.find("jpeg_CreateDecompress", found.createDecompress, found.missing);
        library.find("jpeg_mem_src", found.memorySource, found.missing);
        library.find("jpeg_read_header", found.readHeader, found.missing);
        library.find("jpeg_start_decompress", found.startDecompress, found.missing);
        library.find("jpeg_read_scanlines", found.readScanlines, found.missing);
        library.find("jpeg_finish_decompress", found.finishDecompress, found.missing);
        library.find("jpeg_destroy_decompress", found.destroyDecompress, found.missing);
        return found;
    }();
    return calls;
}

// Larger pictures than this are refused before libjpeg allocates rows for
// them: a damaged header must not be able to ask for gigabytes.
constexpr JDIMENSION maximumEdge = 8192;

// What libjpeg's message means for the user. Its codes, not its words: those
// are English, and differ between its versions.
JpegFailure failureOf(int code) {
    switch (code) {
    case JERR_INPUT_EMPTY:
    case JERR_NO_SOI:
        return JpegFailure::NotAJpeg;
    case JERR_INPUT_EOF:
    case JWRN_JPEG_EOF:
        return JpegFailure::CutShort;
    case JERR_ARITH_NOTIMPL:
    case JERR_BAD_PRECISION:
    case JERR_CCIR601_NOTIMPL:
    case JERR_CONVERSION_NOTIMPL:
    case JERR_FRACT_SAMPLE_NOTIMPL:
    case JERR_NOTIMPL:
    case JERR_NOT_COMPILED:
    case JERR_SOF_UNSUPPORTED:
        return JpegFailure::Unsupported;
    case JERR_IMAGE_TOO_BIG:
    case JERR_OUT_OF_MEMORY:
        return JpegFailure::TooLarge;
    default:
        return JpegFailure::Damaged;
    }
}

// libjpeg's default error handler ends the process; this one jumps back to
// the decoder with the reason instead.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    JpegFailure failure;
};

[[noreturn]] void failDecoding(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    manager->failure = failureOf(manager->base.msg_code);
    std::longjmp(manager->jump, 1);
}

// Warnings (corrupt data, a stream that ends early) would otherwise be
// printed on stderr and the damage painted grey; they end decoding instead.
void onMessage(j_common_ptr info, int level) {
    if (level < 0) {
        failDecoding(info);
    }
}

// Everything libjpeg may jump out of happens in here. Only trivially
// destructible locals live in this frame, so the jump skips no destructor;
// the picture belongs to the caller.
bool decompress(const JpegCalls& jpeg, jpeg_decompress_struct* info, ErrorManager* errors,
                const std::uint8_t* data, std::size_t size, DecodedJpeg* picture) {
    if (setjmp(errors->jump) != 0) {
        return false;
    }
    jpeg.createDecompress(info, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    jpeg.memorySource(info, data, static_cast<unsigned long>(size));
    jpeg.readHeader(info, TRUE);
    if (info->image_width > maximumEdge || info->image_height > maximumEdge) {
        errors->failure = JpegFailure::TooLarge;
        return false;
    }
    info->out_color_space = JCS_RGB;
    jpeg.startDecompress(info);
    const std::size_t stride = static_cast<std::size_t>(info->output_width) * 3;
    try {
        picture->rgb.resize(stride * info->output_height);
    } catch (const std::bad_alloc&) {
        errors->failure = JpegFailure::TooLarge;
        return false;
    }
    picture->width = static_cast<int>(info->output_width);
    picture->height = static_cast<int>(info->output_height);
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = picture->rgb.data() + stride * info->output_scanline;
        jpeg.readScanlines(info, &row, 1);
    }
    jpeg.finishDecompress(info);
    return true;
}

} // namespace

DecodedJpeg decodeJpeg(const std::uint8_t* data, std::size_t size) {
    DecodedJpeg picture;
    const JpegCalls& jpeg = jpegCalls();
    if (!jpeg.missing.empty()) {
        picture.failure = JpegFailure::LibraryMissing;
        picture.library = jpeg.missing;
        return picture;
    }
    // Zeroed, so that destroying it is safe even when creation itself failed.
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg.stdError(&errors.base);
    errors.base.error_exit = failDecoding;
    errors.base.emit_message = onMessage;

    const bool decoded = decompress(jpeg, &info, &errors, data, size, &picture);
    jpeg.destroyDecompress(&info);
    if (!decoded) {
        DecodedJpeg failed;
        failed.failure = errors.failure;
        return failed;
    }
    return picture;
}

} // namespace tavrin::media
