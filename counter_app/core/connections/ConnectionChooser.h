#pragma once

#include <QString>

#include <optional>

namespace kv {

// The connection choice dialog as the change of connection drives it.
class ConnectionChooser {
public:
    // A row of the dialog's list: the connection's name, its device and its picture
    // (imageLan for a LAN adapter, imageDialUp for a phonebook entry).
    struct Row {
        QString caption;
        QString device;
        int imageIndex = 0;
    };
    static constexpr int imageLan = 0;
    static constexpr int imageDialUp = 2;

    virtual ~ConnectionChooser() = default;

    // Refills the rows from the connection list as it stands, without listing anew.
    virtual void FillConnectionList() = 0;
    // Selects the row of the connection stored as `monitoredName` (a LAN row by its device, a
    // dial-up row by its name); none when no row is that connection.
    virtual void selectConnection(const QString& monitoredName) = 0;
    // Shows the dialog modally; true when the user closed it with OK.
    virtual bool showModal() = 0;
    virtual std::optional<Row> selectedRow() const = 0;
};

} // namespace kv
