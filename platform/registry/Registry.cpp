/*
 * Presents one hive as a key and value interface with a current open key, kept as a path in
 * m_current together with whether it was opened for writing. Paths resolve against the open key
 * unless they start with a backslash, and openKey() or openKeyReadOnly() must succeed before
 * values are read or written. The exact keys Software\Microsoft\Windows\CurrentVersion\Run and
 * RunOnce send their values to AutostartEntries as command strings. All other keys are read from
 * RegistryStore on each call and changed through modify() callbacks, so a key deleted meanwhile is
 * reported as no longer existing.
 */
#include "platform/registry/Registry.h"

#include "platform/RegistryStore.h"

#include <array>

namespace kv::platform {

namespace {

const std::array<QString, 4> AutostartParent = {QStringLiteral("Software"), QStringLiteral("Microsoft"),
                                                QStringLiteral("Windows"), QStringLiteral("CurrentVersion")};

// Key and value names compare without regard to case throughout.
bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QStringList autostartPath(AutostartEntries::Kind kind) {
    QStringList path(AutostartParent.begin(), AutostartParent.end());
    path.append(kind == AutostartEntries::Kind::Run ? QStringLiteral("Run") : QStringLiteral("RunOnce"));
    return path;
}

// Whether path is inner or equal to outer.
bool isWithin(const QStringList& inner, const QStringList& outer) {
    if (outer.size() > inner.size())
        return false;
    for (qsizetype i = 0; i < outer.size(); ++i) {
        if (!sameName(inner[i], outer[i]))
            return false;
    }
    return true;
}

// Gives the callbacks passed to modify() a Result<void> to return.
Result<void> ok() {
    return {};
}

} // namespace

Registry::Registry(RegistryStore& store, AutostartEntries& autostart, Hive root)
    : m_store(store)
    , m_autostart(autostart)
    , m_root(root) {
}

Registry::~Registry() = default;

// With the root CurrentUser, Software and Maker give "HKEY_CURRENT_USER\Software\Maker"; an empty
// path is the root alone.
QString Registry::describe(const QStringList& path) const {
    return path.isEmpty() ? hiveRootName(m_root)
                          : hiveRootName(m_root) + QLatin1Char('\\') + path.join(QLatin1Char('\\'));
}

// A leading backslash makes the path absolute; otherwise it extends the open key, or starts at the
// root when none is open.
Result<QStringList> Registry::resolve(const QString& path) const {
    Result<QStringList> relative = RegistryHive::splitPath(path);
    if (!relative)
        return relative.error();
    QStringList full = (path.startsWith(QLatin1Char('\\')) || !m_current) ? QStringList() : *m_current;
    full += *relative;
    // Paths deeper than MaxDepth are refused; the message shows only the first eight names.
    if (full.size() > RegistryHive::MaxDepth)
        return Error::failed(describe(full.first(8)) + QStringLiteral("...: keys nested too deep"));
    return full;
}

// Only the exact Run or RunOnce path counts, in any case; keys below them are ordinary store keys.
std::optional<AutostartEntries::Kind> Registry::autostartKind(const QStringList& path) const {
    for (AutostartEntries::Kind kind : {AutostartEntries::Kind::Run, AutostartEntries::Kind::RunOnce}) {
        const QStringList projected = autostartPath(kind);
        if (path.size() == projected.size() && isWithin(path, projected))
            return kind;
    }
    return std::nullopt;
}

QString Registry::currentPath() const {
    return m_current ? m_current->join(QLatin1Char('\\')) : QString();
}

Result<void> Registry::openKey(const QString& path, bool canCreate) {
    Result<QStringList> full = resolve(path);
    if (!full)
        return full.error();
    // Write access is asked of whichever backend holds the key, before the key is even looked up.
    const bool mayWrite = autostartKind(*full) ? m_autostart.mayWrite(m_root) : m_store.mayWrite(m_root);
    if (!mayWrite)
        return Error::accessDenied(describe(*full) + QStringLiteral(": no write access"));
    // Run and RunOnce exist without being stored, so they are never looked up or created in the
    // hive.
    if (!autostartKind(*full)) {
        Result<RegistryHive> hive = m_store.read(m_root);
        if (!hive)
            return hive.error();
        if (!hive->findKey(*full)) {
            if (!canCreate)
                return Error::notFound(describe(*full) + QStringLiteral(" does not exist"));
            const QStringList keyPath = *full;
            Result<void> created = m_store.modify(m_root, [&keyPath](RegistryHive& h) {
                h.createKey(keyPath);
                return ok();
            });
            if (!created)
                return created;
        }
    }
    // The open key changes only on success; any failure above leaves the previous key open.
    m_current = std::move(*full);
    m_writable = true;
    return {};
}

// Opens without a write-access check; values can then be read, but writablePath() refuses every
// change.
Result<void> Registry::openKeyReadOnly(const QString& path) {
    Result<QStringList> full = resolve(path);
    if (!full)
        return full.error();
    if (!autostartKind(*full)) {
        Result<RegistryHive> hive = m_store.read(m_root);
        if (!hive)
            return hive.error();
        if (!hive->findKey(*full))
            return Error::notFound(describe(*full) + QStringLiteral(" does not exist"));
    }
    m_current = std::move(*full);
    m_writable = false;
    return {};
}

void Registry::closeKey() {
    m_current.reset();
    m_writable = false;
}

bool Registry::keyExists(const QString& path) const {
    const Result<QStringList> full = resolve(path);
    if (!full)
        return false;
    if (autostartKind(*full))
        return true;
    const Result<RegistryHive> hive = m_store.read(m_root);
    // A hive that cannot be read counts as the key not existing.
    return hive && hive->findKey(*full);
}

Result<QStringList> Registry::openPath() const {
    if (!m_current)
        return Error::failed(hiveRootName(m_root) + QStringLiteral(": no key is open"));
    return *m_current;
}

Result<QStringList> Registry::writablePath() const {
    Result<QStringList> path = openPath();
    if (path && !m_writable)
        return Error::accessDenied(describe(*path) + QStringLiteral(" is open read-only"));
    return path;
}

bool Registry::valueExists(const QString& name) const {
    // Any failure counts as absent, including a hive that cannot be read or no key being open.
    return readValue(name).ok();
}

// The returned pointer points into the caller's hive, so callers keep that Result in a local for
// as long as they use the key.
Result<const RegistryKey*> Registry::storedKey(const Result<RegistryHive>& hive, const QStringList& path) const {
    if (!hive)
        return hive.error();
    if (const RegistryKey* key = hive->findKey(path))
        return key;
    return Error::notFound(describe(path) + QStringLiteral(" no longer exists"));
}

Result<RegistryValue> Registry::readValue(const QString& name) const {
    const Result<QStringList> path = openPath();
    if (!path)
        return path.error();
    // An autostart value is the stored command line, always returned as a string value.
    if (const std::optional<AutostartEntries::Kind> kind = autostartKind(*path)) {
        Result<QString> command = m_autostart.commandLine(m_root, *kind, name);
        if (!command)
            return command.error();
        return RegistryValue::fromString(std::move(*command));
    }
    const Result<RegistryHive> hive = m_store.read(m_root);
    const Result<const RegistryKey*> key = storedKey(hive, *path);
    if (!key)
        return key.error();
    const RegistryValue* value = (*key)->value(name);
    if (!value)
        return Error::notFound(describe(*path) + QStringLiteral(": value \"%1\" does not exist").arg(name));
    return *value;
}

Result<RegistryValue> Registry::readTyped(const QString& name, RegistryValueType type) const {
    Result<RegistryValue> value = readValue(name);
    // A value of another type is an error, not a conversion; m_current is set, since readValue
    // succeeded.
    if (value && value->type() != type)
        return Error::wrongType(describe(*m_current) + QStringLiteral(": value \"%1\" has another type").arg(name));
    return value;
}

Result<QString> Registry::readString(const QString& name) const {
    Result<RegistryValue> value = readTyped(name, RegistryValueType::String);
    if (!value)
        return value.error();
    return value->string();
}

Result<qint32> Registry::readInteger(const QString& name) const {
    Result<RegistryValue> value = readTyped(name, RegistryValueType::DWord);
    if (!value)
        return value.error();
    // The DWORD is taken as signed, e.g. 0xffffffff reads as -1.
    return qint32(value->dword());
}

Result<bool> Registry::readBool(const QString& name) const {
    Result<RegistryValue> value = readTyped(name, RegistryValueType::DWord);
    if (!value)
        return value.error();
    return value->dword() != 0;
}

Result<QByteArray> Registry::readBinary(const QString& name) const {
    Result<RegistryValue> value = readTyped(name, RegistryValueType::Binary);
    if (!value)
        return value.error();
    return value->bytes();
}

Result<void> Registry::writeValue(const QString& name, const RegistryValue& value) {
    const Result<QStringList> path = writablePath();
    if (!path)
        return path.error();
    if (const std::optional<AutostartEntries::Kind> kind = autostartKind(*path)) {
        // Autostart entries hold command lines only, so other types are refused.
        if (value.type() != RegistryValueType::String)
            return Error::wrongType(describe(*path) + QStringLiteral(" holds only string values"));
        return m_autostart.set(m_root, *kind, name, value.string());
    }
    const QString where = describe(*path);
    return m_store.modify(m_root, [&](RegistryHive& hive) -> Result<void> {
        // The key is looked up again in the hive that modify() hands over, since it may have been
        // deleted after it was opened.
        RegistryKey* key = hive.findKey(*path);
        if (!key)
            return Error::notFound(where + QStringLiteral(" no longer exists"));
        key->setValue(name, value);
        return {};
    });
}

Result<void> Registry::writeString(const QString& name, const QString& value) {
    return writeValue(name, RegistryValue::fromString(value));
}

Result<void> Registry::writeInteger(const QString& name, qint32 value) {
    // Stored as the same 32 bits: -1 becomes 0xffffffff, which readInteger turns back into -1.
    return writeValue(name, RegistryValue::fromDWord(quint32(value)));
}

Result<void> Registry::writeBool(const QString& name, bool value) {
    return writeValue(name, RegistryValue::fromDWord(value ? 1 : 0));
}

Result<void> Registry::writeBinary(const QString& name, const QByteArray& value) {
    return writeValue(name, RegistryValue::fromBinary(value));
}

Result<void> Registry::deleteValue(const QString& name) {
    const Result<QStringList> path = writablePath();
    if (!path)
        return path.error();
    if (const std::optional<AutostartEntries::Kind> kind = autostartKind(*path))
        return m_autostart.remove(m_root, *kind, name);
    const QString where = describe(*path);
    return m_store.modify(m_root, [&](RegistryHive& hive) -> Result<void> {
        RegistryKey* key = hive.findKey(*path);
        if (!key)
            return Error::notFound(where + QStringLiteral(" no longer exists"));
        // Deleting a value that does not exist is an error here.
        if (!key->removeValue(name))
            return Error::notFound(where + QStringLiteral(": value \"%1\" does not exist").arg(name));
        return {};
    });
}

// Removes the key from the store and, when the key is Run, RunOnce or one of their parents,
// removes every entry of each kind below it.
Result<void> Registry::deleteKey(const QString& path) {
    const Result<QStringList> full = resolve(path);
    if (!full)
        return full.error();
    if (full->isEmpty())
        return Error::failed(hiveRootName(m_root) + QStringLiteral(": the root key cannot be deleted"));

    // Deleting the Run or RunOnce key, or a key above them, takes their values along.
    QList<AutostartEntries::Kind> projected;
    for (AutostartEntries::Kind kind : {AutostartEntries::Kind::Run, AutostartEntries::Kind::RunOnce}) {
        if (isWithin(autostartPath(kind), *full))
            projected.append(kind);
    }
    // Autostart write access is checked before anything is removed, so a refusal leaves both the
    // store and the entries untouched.
    if (!projected.isEmpty() && !m_autostart.mayWrite(m_root))
        return Error::accessDenied(describe(*full) + QStringLiteral(": no write access"));

    const Result<RegistryHive> hive = m_store.read(m_root);
    if (!hive)
        return hive.error();
    const bool inHive = hive->findKey(*full) != nullptr;
    if (inHive) {
        // Store write access is needed only when the store holds the key.
        if (!m_store.mayWrite(m_root))
            return Error::accessDenied(describe(*full) + QStringLiteral(": no write access"));
        const QStringList keyPath = *full;
        const QString where = describe(keyPath);
        Result<void> removed = m_store.modify(m_root, [&](RegistryHive& h) -> Result<void> {
            if (!h.removeKey(keyPath))
                return Error::notFound(where + QStringLiteral(" does not exist"));
            return {};
        });
        if (!removed)
            return removed;
    }

    bool removedEntries = false;
    for (AutostartEntries::Kind kind : projected) {
        Result<QList<AutostartEntries::Entry>> entries = m_autostart.list(m_root, kind);
        if (!entries)
            return entries.error();
        for (const AutostartEntries::Entry& entry : *entries) {
            Result<void> removed = m_autostart.remove(m_root, kind, entry.name);
            // An entry gone between list() and remove() is not an error.
            if (!removed && removed.error().code != Error::Code::NotFound)
                return removed;
            removedEntries = true;
        }
    }
    // Run and RunOnce count as existing even with no entries, so deleting them never reports not
    // found.
    if (!inHive && !removedEntries && !autostartKind(*full))
        return Error::notFound(describe(*full) + QStringLiteral(" does not exist"));
    return {};
}

Result<QStringList> Registry::subkeyNames() const {
    const Result<QStringList> path = openPath();
    if (!path)
        return path.error();
    const Result<RegistryHive> hive = m_store.read(m_root);
    if (!hive)
        return hive.error();
    // A stored key's subkeys are listed first, so a Run key present in the store shows its stored
    // subkeys.
    if (const RegistryKey* key = hive->findKey(*path))
        return key->subkeyNames();
    // An unstored Run or RunOnce key has no subkeys.
    if (autostartKind(*path))
        return QStringList();
    return Error::notFound(describe(*path) + QStringLiteral(" no longer exists"));
}

Result<QStringList> Registry::valueNames() const {
    const Result<QStringList> path = openPath();
    if (!path)
        return path.error();
    // For Run and RunOnce the names come from the entries alone; values stored under those keys in
    // the hive are not listed.
    if (const std::optional<AutostartEntries::Kind> kind = autostartKind(*path)) {
        Result<QList<AutostartEntries::Entry>> entries = m_autostart.list(m_root, *kind);
        if (!entries)
            return entries.error();
        QStringList names;
        for (const AutostartEntries::Entry& entry : *entries)
            names.append(entry.name);
        return names;
    }
    const Result<RegistryHive> hive = m_store.read(m_root);
    const Result<const RegistryKey*> key = storedKey(hive, *path);
    if (!key)
        return key.error();
    return (*key)->valueNames();
}

} // namespace kv::platform
