#pragma once

#include "components/alert/AlertPicture.h"

#include <QByteArray>
#include <QIcon>
#include <QList>

namespace kv {

// An icon file (.ico) written the classic way: every size as a 32-bit bitmap with its
// transparency mask, which any reader of icon files takes, also those that know no PNG entries.
class IconFile final {
public:
    // The sizes a program icon travels in.
    static constexpr int DefaultSizes[] = {16, 32, 48};

    // One entry per image, in the given order; empty when there is none or one is larger than 256.
    static QByteArray fromImages(const QList<QImage>& images);
    // The icon drawn at each of the sizes.
    static QByteArray fromIcon(const QIcon& icon);
    // A program's icon as an alert's picture: it travels as an icon ("TIcon"), as the
    // icon resource it is, not as an image of another class. Empty for a null icon.
    static AlertPicture alertPicture(const QIcon& icon);
};

} // namespace kv
