#pragma once

#include <QStringView>

// How the counter compares connection names and adapter descriptions: blanks and control
// characters at both ends do not count, and only the letters A to Z are folded to lower
// case. Every lookup and every comparison of the monitoring goes through these, so a
// description is matched the same way wherever it is compared.
namespace kv::ConnectionNames {

QStringView trimmed(QStringView text);
bool same(QStringView a, QStringView b);
bool contains(QStringView text, QStringView part);

} // namespace kv::ConnectionNames
