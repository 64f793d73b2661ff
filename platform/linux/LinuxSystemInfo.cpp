/*
 * Builds the version record from fixed NT 6.0 workstation fields; the edition text comes from the
 * PRETTY_NAME line of the first os-release file that opens.
 */
#include "platform/linux/LinuxSystemInfo.h"

#include "platform/SysPaths.h"

#include <QFile>

#include <cstring>

namespace kv::platform {

namespace {
// One value of an os-release line: optionally quoted, with the shell escapes the
// format allows inside double quotes.
QString unquote(QByteArrayView raw) {
    QByteArray value = raw.trimmed().toByteArray();
    // Quotes are stripped only when both ends match: 'Arch' gives Arch, but a lone leading quote
    // stays part of the value.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        const char quote = value.front();
        value = value.mid(1, value.size() - 2);
        if (quote == '"') {
            QByteArray plain;
            plain.reserve(value.size());
            for (qsizetype i = 0; i < value.size(); ++i) {
                // Inside double quotes a backslash before ", \, $ or ` is dropped, so "Foo \"X\""
                // gives Foo "X"; other backslashes stay. Single-quoted values are taken as they
                // are.
                if (value[i] == '\\' && i + 1 < value.size() && std::strchr("\"\\$`", value[i + 1]) != nullptr)
                    ++i;
                plain.append(value[i]);
            }
            value = plain;
        }
    }
    return QString::fromUtf8(value);
}
} // namespace

QString LinuxSystemInfo::prettyName(const QByteArray& osRelease) {
    for (const QByteArray& line : osRelease.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith("PRETTY_NAME="))
            return unquote(QByteArrayView(trimmed).sliced(12));
    }
    return {};
}

OsVersionRecord LinuxSystemInfo::versionRecord() const {
    OsVersionRecord record;
    record.valid = true;
    record.extendedValid = true;
    record.platformId = OsVersionRecord::WinNT;
    record.major = 6;
    record.minor = 0;
    record.build = 6002;
    record.productType = OsVersionRecord::Workstation;
    // os-release(5): /etc/os-release first, /usr/lib/os-release as the fallback.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile file(sysPath(QString::fromLatin1(path)));
        if (file.open(QIODevice::ReadOnly)) {
            // Only the first 64 KiB are read. If /etc/os-release opens but has no PRETTY_NAME, the
            // edition stays empty and the fallback file is not tried.
            record.edition = prettyName(file.read(64 * 1024));
            break;
        }
    }
    return record;
}

} // namespace kv::platform
