#pragma once

#include <QString>

#include <optional>

namespace kv {

// A command line taken apart into the program and its parameters: a program in double
// quotes runs to the closing quote and its parameters begin after the character that
// follows it; otherwise the first blank separates the two.
struct RunCommandLine {
    QString program;
    QString parameters;

    // None for an empty line or an opening quote that is never closed.
    static std::optional<RunCommandLine> split(const QString& commandLine);
};

} // namespace kv
