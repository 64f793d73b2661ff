#pragma once

#include <QString>

#include <memory>

namespace kv {

// One connection the user can choose: a LAN adapter or a dial-up phonebook entry.
struct TConnectionEntry {
    enum Kind : quint8 { Lan = 0, DialUp = 1 }; // as the monitored connection's type

    static std::unique_ptr<TConnectionEntry> Create(const QString& name, const QString& device, const QString& ip,
                                                    quint8 kind) {
        return std::make_unique<TConnectionEntry>(TConnectionEntry{name, device, kind, ip});
    }

    QString Name;   // LAN: the connection name; dial-up: the entry name
    QString Device; // LAN: the adapter description, stored as the monitored name; dial-up: the device
    quint8 Kind = Lan;
    QString IP; // LAN: the adapter's first address; kept, though nothing shows it
};

} // namespace kv
