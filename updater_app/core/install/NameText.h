#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace kv::updater::nametext {

// File names from the server (the web service's download names, a module's dest_folder and
// filename) and from archives (entry names) are outside input. Besides the characters that
// change where a path leads, some change only what a name shows: control characters,
// bidirectional controls (a right-to-left override makes "gpj.exe" read "exe.jpg"), and the
// stand-ins for bytes that were no UTF-8 (the replacement character, a lone surrogate).
// Such a name is refused like any other unsafe name.
bool hasUnsafeCharacter(QStringView text);

// The text as a message may show it: each unsafe character as "\u{XXXX}", so what the user
// reads is what the server sent.
QString visible(QStringView text);

// Bytes as an archive stores a name, decoded only when they are UTF-8 throughout.
std::optional<QString> fromStrictUtf8(QByteArrayView bytes);

} // namespace kv::updater::nametext
