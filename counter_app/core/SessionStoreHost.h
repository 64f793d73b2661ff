#pragma once

#include <QDateTime>
#include <QString>

namespace kv {

// What the session store needs of the data module around it: the current counter whose
// totals a block stores and whose reset starts a block, the module's alert sender and
// its texts in the active language.
class SessionStoreHost {
public:
    virtual ~SessionStoreHost() = default;

    // A current connection is held (T_dm.IsConnected).
    virtual bool IsConnected() const = 0;
    // InTotal and OutTotal of the current counter; asked only while connected.
    virtual qint64 currentInTotal() const = 0;
    virtual qint64 currentOutTotal() const = 0;
    // TConnection.Reset of the current counter, so its totals count from now.
    virtual void resetCurrentCounter(const QDateTime& now) = 0;

    // T_dm.SendAlert.
    virtual void SendAlert(const QString& text, const QString& command, bool stayUntilClosed) = 0;
    // A message of the data module by its identifier ("IDS_0"), in the active language.
    virtual QString message(const char* id) const = 0;
};

} // namespace kv
