#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QImage>

namespace kv {

// Decodes a JPEG picture with libjpeg. libjpeg ends the whole process on a damaged picture
// unless its error handler is replaced; this one turns every such error into a result, so a
// bad picture costs the window its background and nothing more.
class JpegDecoder final {
public:
    // The picture as 24-bit RGB (greyscale pictures come out grey in RGB).
    static Result<QImage> decode(const QByteArray& data);
    // The picture in a file or resource (":/pictures/counter_background.jpg").
    static Result<QImage> decodeFile(const QString& path);
};

} // namespace kv
