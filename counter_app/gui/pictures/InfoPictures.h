#pragma once

#include <QIcon>
#include <QPixmap>

namespace kv {

// The pictures of the options window's caption button and of the About box.
class InfoPictures final {
public:
    // "INFO": the sign drawn inside the caption's info button (32 x 32, shrunk to the button).
    static QPixmap infoSign();
    // The About box's product picture (80 x 99).
    static QPixmap product();
    // The About box's own window icon.
    static QIcon aboutIcon();
};

} // namespace kv
