#include "updater_app/core/install/ExecAndWait.h"

#include "platform/ProcessRunner.h"
#include "platform/VerifiedProgram.h"
#include "platform/WindowsCommandLine.h"

#include <optional>

namespace kv::updater {

namespace {

// The parameters' words, read back from the command line as the started program would
// read it. A file name holding a double quote cannot be written on such a line (the
// original platform allows none in names): nothing is started for it.
std::optional<QStringList> argumentsOf(const QString& fileName, const QString& parameters) {
    QStringList words = platform::splitWindowsCommandLine(execCommandLine(fileName, parameters));
    if (fileName.contains(QLatin1Char('"')) || words.isEmpty() || words.first() != fileName)
        return std::nullopt;
    words.removeFirst();
    return words;
}

} // namespace

QString execCommandLine(const QString& fileName, const QString& parameters) {
    return QLatin1Char('"') + fileName + QStringLiteral("\" ") + parameters;
}

bool ExecAndWait(platform::ProcessRunner& runner, const QString& fileName, const QString& parameters,
                 quint16 showState) {
    Q_UNUSED(showState)
    const auto arguments = argumentsOf(fileName, parameters);
    return arguments && runner.runAndWait(fileName, *arguments).ok();
}

bool ExecAndWait(platform::ProcessRunner& runner, const platform::VerifiedProgram& program, const QString& parameters,
                 quint16 showState) {
    Q_UNUSED(showState)
    const auto arguments = argumentsOf(program.path(), parameters);
    return arguments && runner.runVerifiedAndWait(program, *arguments).ok();
}

} // namespace kv::updater
