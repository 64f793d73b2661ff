#pragma once

#include "platform/Phonebook.h"

#include <QList>

namespace kv::fake {

// A phonebook with the entries the test lists, in that order.
class FakePhonebook final : public platform::Phonebook {
public:
    struct Entry {
        QString name;
        QString deviceType;
        QString deviceName;
        bool unreadable = false; // reading its properties fails
    };

    bool isAvailable() const override { return available; }
    Result<QStringList> entryNames() const override;
    Result<EntryProperties> entryProperties(const QString& entryName) const override;

    bool available = true;
    bool namesFail = false;
    // The service breaks down in the middle of listing: reading the properties of this
    // entry throws, as a fault deep below the phonebook would.
    QString throwsAt;
    QList<Entry> entries;
};

} // namespace kv::fake
