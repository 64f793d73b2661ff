/*
 * Works out the log's path once from the executable's path, then appends one dated line per
 * message, only to a file that already exists.
 */
#include "counter_app/gui/program/ErrorLogFile.h"

#include "platform/Clock.h"
#include "platform/KnownFolders.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace kv {

namespace {
// The user's long time format, without the time zone that Qt's long format appends.
QString longTimeFormat(const QLocale& locale) {
    // With a long format "HH:mm:ss t", the split gives "HH:mm:ss" and "t"; the part made only of
    // 't' letters is removed, leaving "HH:mm:ss".
    QStringList parts = locale.timeFormat(QLocale::LongFormat).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    parts.removeIf([](const QString& part) { return !part.isEmpty() && part.count(QLatin1Char('t')) == part.size(); });
    return parts.join(QLatin1Char(' '));
}
} // namespace

ErrorLogFile::ErrorLogFile(const platform::Platform& platform)
    : m_platform(platform) {
    const QFileInfo program(platform.folders().programPath());
    m_folder = program.absolutePath() + QLatin1Char('/');
    const QString suffix = program.suffix();
    // "/x/kvbrimlet" gives "/x/kvbrimlet.log"; "/x/run.bin" chops "bin" and keeps the dot, giving
    // "/x/run.log".
    m_fileName = suffix.isEmpty() ? program.absoluteFilePath() + QStringLiteral(".log")
                                  : program.absoluteFilePath().chopped(suffix.size()) + QStringLiteral("log");
}

void ErrorLogFile::LogError(const QString& message) {
    if (!QDir(m_folder).exists())
        return;
    // ExistingOnly: the log is kept only where someone created it.
    QFile log(m_fileName);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly))
        return;
    // Each line ends in "\r\n" and is written in the local 8-bit encoding.
    const QDateTime now = m_platform.clock().now();
    const QLocale locale = QLocale::system();
    const QString line = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                         locale.toString(now.time(), longTimeFormat(locale)) + QStringLiteral(": ") + message +
                         QStringLiteral("\r\n");
    log.write(line.toLocal8Bit());
}

} // namespace kv
