#pragma once

#include <QByteArray>
#include <QString>

namespace kv::platform {

// Names of the sockets that stand for top-level windows. A window's socket is
// "<key>.<pid>.<n>": the key comes from the class and the title compared without regard
// to case, the rest keeps windows of the same name apart. Titles are free text, so the key
// is percent-encoded (never a '/', never a leading '.') and, when that would not fit the
// socket address, a hash of the two.
namespace WindowSocketNames {

QByteArray key(const QString& className, const QString& title);
QByteArray socketName(const QByteArray& key, qint64 pid, quint64 serial);
// Whether `fileName` is a socket name of this key.
bool matches(const QByteArray& fileName, const QByteArray& key);

// A socket is bound under a temporary name and renamed once it listens, so a socket
// that refuses a connection under its real name is dead and may be removed.
QByteArray temporaryName(qint64 pid, quint64 serial);
// The pid of a temporary name, or 0 when it is none.
qint64 temporaryOwner(const QByteArray& fileName);

} // namespace WindowSocketNames

} // namespace kv::platform
