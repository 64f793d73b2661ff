/*
 * Test file helpers: read or write a file whole, and describe a path's ownership, mode and access
 * lists as bytes. A file that cannot be read or stat'ed comes back as the text "<missing>" instead
 * of an error.
 */
#include "tests/support/files/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/xattr.h>

namespace kv::test {

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("<missing>");
}

bool writeFile(const QString& path, const QByteArray& data) {
    // The result of mkpath is ignored; a folder that could not be made shows up as the open below
    // failing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

QByteArray accessOf(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return QByteArrayLiteral("<missing>");
    QByteArray access =
        QByteArray::number(st.st_uid) + ':' + QByteArray::number(st.st_gid) + ' ' + QByteArray::number(st.st_mode, 8);
    for (const char* list : {"system.posix_acl_access", "system.posix_acl_default"}) {
        char value[4096];
        const ssize_t size = ::getxattr(native.constData(), list, value, sizeof value);
        // A list that is absent, or larger than the 4096-byte buffer, gives a negative size and
        // shows as "-". A list that is present shows as hex, so a plain file could read "0:0
        // 100644 - -".
        access += ' ' + (size < 0 ? QByteArray("-") : QByteArray(value, size).toHex());
    }
    return access;
}

} // namespace kv::test
