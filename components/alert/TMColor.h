#pragma once

#include <QByteArray>
#include <QColor>

namespace kv {

// The colour schemes of an alert.
enum class TMColor : quint8 { mclsilver = 0, mcGreen = 1, mcBlue = 2, mcRed = 3, mcYellow = 4 };

// The five colours a scheme gives the alert: its caption and window gradients and frame.
struct AlertColors {
    QColor captionFrom;
    QColor captionTo;
    QColor frame;
    QColor windowFrom;
    QColor windowTo;
};

AlertColors alertColors(TMColor scheme);
// The scheme's name as a component stream writes it ("mclsilver").
QByteArray TMColorName(TMColor scheme);

} // namespace kv
