#pragma once

#include <QIcon>
#include <QList>

namespace kv {

// The data module's pictures of the connection rows (imglistConnections), 16 x 16 each:
// image 0 marks a LAN adapter, image 2 a dial-up entry; image 1 is kept free.
QList<QIcon> imglistConnections();

} // namespace kv
