#pragma once

#include <QStringList>

namespace kv::platform {

// Splits a command line written for the original platform into the program and its
// arguments, by that platform's rules: the program runs to the next blank or, when it
// begins with a double quote, to the next double quote; in the arguments double quotes
// group blanks, 2n backslashes before a quote stand for n backslashes and 2n+1 for n
// backslashes and a literal quote, "" inside quotes is a literal quote, and any other
// backslash is itself. Leading blanks are ignored; an empty line gives no arguments.
QStringList splitWindowsCommandLine(QStringView commandLine);

} // namespace kv::platform
