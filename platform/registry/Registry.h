#pragma once

#include "platform/AutostartEntries.h"
#include "platform/Platform.h"
#include "platform/Result.h"
#include "platform/registry/Hive.h"
#include "platform/registry/RegistryValue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace kv::platform {

class RegistryHive;
class RegistryKey;
class RegistryStore;

// Registry access the way the programs use it: one object per root, one open key at a
// time, typed reads and writes of its values. Key paths are backslash paths, matched
// without regard to case and kept as first written; a path that begins with a backslash
// starts at the root, any other is relative to the open key (or the root when none is
// open). Every operation works on the hive as it is stored at that moment, so it sees
// what other processes wrote.
//
// Reads of a missing key or value give NotFound, reads with another type than the value
// has give WrongType. Opening for writing gives AccessDenied where this process may not
// write (the machine-wide hive for an ordinary user), as do writes to a key opened
// read-only.
//
// The values of Software\Microsoft\Windows\CurrentVersion\Run and ...\RunOnce are the
// session's autostart entries (see AutostartEntries): those keys always exist and hold
// string values only.
class Registry final {
    Q_DISABLE_COPY_MOVE(Registry)

public:
    Registry(RegistryStore& store, AutostartEntries& autostart, Hive root);
    // Written out here, so that the registry's library needs none of the platform's code:
    // whoever has a Platform links that already.
    Registry(const Platform& platform, Hive root)
        : Registry(platform.registry(), platform.autostart(), root) {}
    ~Registry();

    Hive root() const { return m_root; }

    // Opens the key with write access; with canCreate, a missing key is created with its
    // missing parents. On failure the key that was open stays open.
    Result<void> openKey(const QString& path, bool canCreate);
    Result<void> openKeyReadOnly(const QString& path);
    void closeKey();
    bool hasOpenKey() const { return m_current.has_value(); }
    // The open key from the root, as it was opened ("Software\Maker").
    QString currentPath() const;

    bool keyExists(const QString& path) const;
    bool valueExists(const QString& name) const;

    // The value with its type, whatever that is.
    Result<RegistryValue> readValue(const QString& name) const;
    Result<QString> readString(const QString& name) const;
    Result<qint32> readInteger(const QString& name) const;
    // A 32-bit integer, true when not 0.
    Result<bool> readBool(const QString& name) const;
    Result<QByteArray> readBinary(const QString& name) const;

    Result<void> writeValue(const QString& name, const RegistryValue& value);
    Result<void> writeString(const QString& name, const QString& value);
    Result<void> writeInteger(const QString& name, qint32 value);
    // A 32-bit integer 1 or 0.
    Result<void> writeBool(const QString& name, bool value);
    Result<void> writeBinary(const QString& name, const QByteArray& value);

    // NotFound when the value does not exist.
    Result<void> deleteValue(const QString& name);
    // Deletes the key with all its subkeys and values; NotFound when it does not exist.
    Result<void> deleteKey(const QString& path);

    // Of the open key: subkeys in creation order, values in the order first written.
    Result<QStringList> subkeyNames() const;
    Result<QStringList> valueNames() const;

private:
    Result<QStringList> resolve(const QString& path) const;
    std::optional<AutostartEntries::Kind> autostartKind(const QStringList& path) const;
    Result<QStringList> openPath() const;
    Result<QStringList> writablePath() const;
    Result<RegistryValue> readTyped(const QString& name, RegistryValueType type) const;
    QString describe(const QStringList& path) const;
    // The open key in the hive as read now: another program may have deleted it since.
    Result<const RegistryKey*> storedKey(const Result<RegistryHive>& hive, const QStringList& path) const;

    RegistryStore& m_store;
    AutostartEntries& m_autostart;
    Hive m_root;
    std::optional<QStringList> m_current;
    bool m_writable = false;
};

} // namespace kv::platform
