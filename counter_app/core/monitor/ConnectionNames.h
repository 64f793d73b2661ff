#pragma once

#include <QStringView>

// How the counter compares connection names and adapter descriptions: blanks and control
// characters at both ends do not count. A name that stands for one interface or one dial-up
// entry (a description, an entry name) is compared exactly: on Linux interface names and
// peer files are case-sensitive, and two of them may differ only in case, so folding would
// pick the wrong one. Only the fixed texts that the platform gives (a device type, the
// dial-up description) are matched with the letters A to Z folded to lower case.
namespace kv::ConnectionNames {

QStringView trimmed(QStringView text);
// Names of one interface or one dial-up entry: equal when trimmed, letter case counts.
bool sameName(QStringView a, QStringView b);
// Fixed texts of the platform: letters A to Z in any case.
bool sameText(QStringView a, QStringView b);
bool containsText(QStringView text, QStringView part);

} // namespace kv::ConnectionNames
