#include "platform/linux/WindowSocketNames.h"

#include <QCryptographicHash>
#include <QList>

namespace kv::platform::WindowSocketNames {

namespace {
// Leaves room for the owner suffix within the 108 bytes of a socket address that is
// reached through /proc/self/fd/<folder>/.
constexpr qsizetype maxReadableKey = 48;
constexpr qsizetype hashedKeyLength = 40;
} // namespace

QByteArray key(const QString& className, const QString& title) {
    const QByteArray folded = className.toCaseFolded().toUtf8();
    const QByteArray foldedTitle = title.toCaseFolded().toUtf8();
    // '~' separates class and title and '.' the owner suffix, so both are encoded inside.
    const QByteArray special = QByteArrayLiteral("~.");
    const QByteArray readable =
        folded.toPercentEncoding(QByteArray(), special) + '~' + foldedTitle.toPercentEncoding(QByteArray(), special);
    if (readable.size() <= maxReadableKey)
        return readable;
    // A hashed key has no '~', so it never equals a readable one.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(folded);
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(foldedTitle);
    return hash.result().toHex().left(hashedKeyLength);
}

QByteArray socketName(const QByteArray& key, qint64 pid, quint64 serial) {
    return key + '.' + QByteArray::number(pid) + '.' + QByteArray::number(serial);
}

bool matches(const QByteArray& fileName, const QByteArray& key) {
    if (!fileName.startsWith(key) || fileName.size() <= key.size() || fileName.at(key.size()) != '.')
        return false;
    const QList<QByteArray> suffix = fileName.mid(key.size() + 1).split('.');
    bool pidOk = false;
    bool serialOk = false;
    return suffix.size() == 2 && suffix.at(0).toLongLong(&pidOk) > 0 && pidOk &&
           (suffix.at(1).toULongLong(&serialOk), serialOk);
}

QByteArray temporaryName(qint64 pid, quint64 serial) {
    return '.' + QByteArray::number(pid) + '.' + QByteArray::number(serial) + ".tmp";
}

qint64 temporaryOwner(const QByteArray& fileName) {
    if (!fileName.startsWith('.') || !fileName.endsWith(".tmp"))
        return 0;
    const QList<QByteArray> parts = fileName.mid(1).split('.');
    bool ok = false;
    const qint64 pid = parts.size() == 3 ? parts.at(0).toLongLong(&ok) : 0;
    return ok && pid > 0 ? pid : 0;
}

} // namespace kv::platform::WindowSocketNames
