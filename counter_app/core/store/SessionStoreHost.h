#pragma once

#include <QDateTime>
#include <QString>

namespace kv {

// What the session store needs of the data module around it: the counter whose totals a
// block stores and whose reset starts a block, the module's alert sender and its texts in
// the active language.
class SessionStoreHost {
public:
    virtual ~SessionStoreHost() = default;

    // A current connection is held (T_dm.IsConnected). The store does not decide by it: the
    // traffic counted belongs to the block whatever the link's state when the block ends.
    virtual bool IsConnected() const = 0;
    // InTotal and OutTotal of the running block's counter (the current connection, or the
    // monitored one while its link is down); 0 while there is none.
    virtual qint64 currentInTotal() const = 0;
    virtual qint64 currentOutTotal() const = 0;
    // TConnection.Reset of that counter, so its totals count from now; nothing without one.
    virtual void resetCurrentCounter(const QDateTime& now) = 0;

    // T_dm.SendAlert.
    virtual void SendAlert(const QString& text, const QString& command, bool stayUntilClosed) = 0;
    // A message of the data module by its identifier ("IDS_0"), in the active language.
    virtual QString message(const char* id) const = 0;
};

} // namespace kv
