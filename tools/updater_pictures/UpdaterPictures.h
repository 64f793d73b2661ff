#pragma once

#include <QImage>

// The updater's pictures, drawn with QPainter in the brand's colours.
namespace updater_pictures {

// The program's icon at one size: a blue tile with a circling arrow around the sun.
QImage mainIcon(int size);

// The wizard's side banner, 100 x 260: a blue column with the sun and the product name.
QImage banner();

} // namespace updater_pictures
