#include "counter_app/gui/pictures/JpegDecoder.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>

// jpeglib.h uses FILE without including stdio.h itself.
#include <jpeglib.h>

namespace kv {

namespace {

struct ErrorManager {
    jpeg_error_mgr pub; // first, so libjpeg's pointer to it is a pointer to the whole manager
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's own handler prints and calls exit(); this one jumps back to the decoder instead.
[[noreturn]] void errorExit(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings (a few stray bytes, a picture cut short) still give a picture; nothing is printed.
void ignoreMessage(j_common_ptr) {
}

// Leaves by longjmp on an error, so it holds no object that needs its destructor run: the
// picture belongs to the caller and the decompressor is destroyed by the caller.
bool decodeInto(jpeg_decompress_struct& info, ErrorManager& manager, const QByteArray& data, QImage& picture) {
    if (setjmp(manager.jump) != 0)
        return false;
    jpeg_CreateDecompress(&info, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    picture = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB888);
    if (picture.isNull()) {
        std::snprintf(manager.message, sizeof manager.message, "no memory for a picture of %u x %u", info.output_width,
                      info.output_height);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

Result<QImage> JpegDecoder::decode(const QByteArray& data) {
    if (data.isEmpty())
        return Error::badFormat(QStringLiteral("JPEG: no data"));
    jpeg_decompress_struct info{};
    ErrorManager manager{};
    info.err = jpeg_std_error(&manager.pub);
    manager.pub.error_exit = errorExit;
    manager.pub.output_message = ignoreMessage;
    QImage picture;
    const bool ok = decodeInto(info, manager, data, picture);
    jpeg_destroy_decompress(&info);
    if (!ok)
        return Error::badFormat(QStringLiteral("JPEG: ") + QString::fromLocal8Bit(manager.message));
    return picture;
}

Result<QImage> JpegDecoder::decodeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error::io(QStringLiteral("JPEG: cannot open %1: %2").arg(path, file.errorString()));
    return decode(file.readAll());
}

} // namespace kv
