#include "components/alert/TMColor.h"

#include <array>

namespace kv {

namespace {
// Colours are kept as $00BBGGRR, the way the schemes were first written down.
QColor bgr(quint32 value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

struct Scheme {
    const char* name;
    std::array<quint32, 5> colours; // caption from, caption to, frame, window from, window to
};

constexpr std::array<Scheme, 5> schemes{{
    {"mclsilver", {0xBFA7A8, 0x947C7C, 0x943000, 0xF2EEEE, 0xD0C6C6}},
    {"mcGreen", {0x62D751, 0x15950F, 0x009504, 0xD0FFCE, 0x81E87B}},
    {"mcBlue", {0xD68652, 0x944110, 0x943000, 0xFFE7CE, 0xE7A67B}},
    {"mcRed", {0x4F52D9, 0x0F1295, 0x000095, 0xCECEFF, 0x7B7EE8}},
    {"mcYellow", {0x51D7D3, 0x0F958E, 0x009592, 0xCEFFFE, 0x7BE8E4}},
}};

const Scheme& schemeOf(TMColor scheme) {
    const auto index = static_cast<size_t>(scheme);
    return schemes.at(index < schemes.size() ? index : 0);
}
} // namespace

AlertColors alertColors(TMColor scheme) {
    const auto& c = schemeOf(scheme).colours;
    return {bgr(c[0]), bgr(c[1]), bgr(c[2]), bgr(c[3]), bgr(c[4])};
}

QByteArray TMColorName(TMColor scheme) {
    return QByteArray(schemeOf(scheme).name);
}

} // namespace kv
