#pragma once

#include <QIcon>
#include <QPixmap>

namespace kv::updater {

// The updater's pictures (drawn by tools/updater_pictures): the program's icon MAINICON and
// the wizard's side banner BANNER.
class UpdaterPictures final {
public:
    static QIcon mainIcon();
    static QPixmap banner();
};

} // namespace kv::updater
