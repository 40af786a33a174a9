#include "windows/JpegDecode.h"

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace tavrin {

namespace {

// Larger pictures than this are refused before libjpeg allocates rows for
// them: a damaged header must not be able to ask for gigabytes.
constexpr JDIMENSION maximumEdge = 8192;

// libjpeg's default error handler ends the process; this one jumps back to
// the decoder with the message instead.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void failDecoding(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    manager->base.format_message(info, manager->message);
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
// the image belongs to the caller.
bool decompress(jpeg_decompress_struct* info, ErrorManager* errors, const QByteArray& data,
                QImage* image) {
    if (setjmp(errors->jump) != 0) {
        return false;
    }
    jpeg_create_decompress(info);
    jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(info, TRUE);
    if (info->image_width > maximumEdge || info->image_height > maximumEdge) {
        std::snprintf(errors->message, sizeof errors->message, "Image too large: %ux%u",
                      info->image_width, info->image_height);
        return false;
    }
    info->out_color_space = JCS_RGB;
    jpeg_start_decompress(info);
    *image = QImage(static_cast<int>(info->output_width), static_cast<int>(info->output_height),
                    QImage::Format_RGB888);
    if (image->isNull()) {
        std::snprintf(errors->message, sizeof errors->message, "Out of memory for %ux%u pixels",
                      info->output_width, info->output_height);
        return false;
    }
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = image->scanLine(static_cast<int>(info->output_scanline));
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    return true;
}

} // namespace

QImage decodeJpeg(const QByteArray& data, QString* error) {
    // Zeroed, so that destroying it is safe even when creation itself failed.
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = failDecoding;
    errors.base.emit_message = onMessage;

    QImage image;
    const bool decoded = decompress(&info, &errors, data, &image);
    jpeg_destroy_decompress(&info);
    if (!decoded) {
        if (error != nullptr) {
            *error = QString::fromLocal8Bit(errors.message);
        }
        return {};
    }
    if (error != nullptr) {
        error->clear();
    }
    return image;
}

} // namespace tavrin
