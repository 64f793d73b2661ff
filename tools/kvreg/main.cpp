// kvreg get|set|delete|delete-key|list HIVE\Key [name] [--string V | --dword N | --binary HEX]
//
// HIVE is HKLM, HKCU, HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER; an empty name ("") is the
// key's default value. get prints a string as it is, a number in decimal, binary data in
// hex; list prints the subkeys, each ending in a backslash, then the values as hive file
// lines. Exit code 0 on success, 1 when the key or value does not exist, 2 for every other
// failure; messages go to stderr.

#include "platform/linux/FileRegistryStore.h"
#include "platform/linux/XdgAutostartEntries.h"
#include "platform/registry/Hive.h"
#include "platform/registry/RegFile.h"
#include "platform/registry/Registry.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <optional>

using namespace kv;
using namespace kv::platform;

namespace {

// Exit codes as the usage header gives them; 0 means success.
constexpr int ExitNotFound = 1;
constexpr int ExitFailed = 2;

// Writes the UTF-8 bytes as they are, without adding a line break.
void print(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// Prefixes "kvreg: " and appends a line break. The code is returned so callers can write return
// fail(...).
int fail(const QString& message, int code = ExitFailed) {
    print(stderr, QStringLiteral("kvreg: ") + message + QLatin1Char('\n'));
    return code;
}

// Only NotFound maps to exit code 1; every other error code gives 2.
int fail(const Error& error) {
    return fail(error.message, error.code == Error::Code::NotFound ? ExitNotFound : ExitFailed);
}

int usage() {
    return fail(QStringLiteral("usage: kvreg get|set|delete|delete-key|list HIVE\\Key [name] "
                               "[--string V | --dword N | --binary HEX]"));
}

// Accepts decimal, or hex after a case-insensitive "0x". The range covers both signed and unsigned
// 32-bit spellings, and the cast wraps negatives: "-1" becomes 4294967295.
std::optional<quint32> parseDWord(const QString& text) {
    bool ok = false;
    qlonglong number = text.startsWith(QLatin1StringView("0x"), Qt::CaseInsensitive) ? text.mid(2).toLongLong(&ok, 16)
                                                                                     : text.toLongLong(&ok, 10);
    if (!ok || number < -2147483648LL || number > 4294967295LL)
        return std::nullopt;
    return quint32(number);
}

// Commas and spaces are dropped, so "de,ad be,ef" becomes four bytes. Odd length and non-hex
// characters are rejected here because QByteArray::fromHex would skip invalid characters silently.
std::optional<QByteArray> parseHex(QString text) {
    text.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    if (text.size() % 2 != 0)
        return std::nullopt;
    for (QChar c : text) {
        if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c))
            return std::nullopt;
    }
    return QByteArray::fromHex(text.toLatin1());
}

// One line for get. Types other than the three known ones print as "hex(<type in hex>):" followed
// by comma-separated bytes; for example, type 7 with bytes 41 00 gives "hex(7):41,00".
QString dataText(const RegistryValue& value) {
    switch (value.type()) {
    case RegistryValueType::String:
        return value.string();
    case RegistryValueType::DWord:
        return QString::number(value.dword());
    case RegistryValueType::Binary:
        return QString::fromLatin1(value.bytes().toHex());
    case RegistryValueType::Other:
        break;
    }
    return QStringLiteral("hex(%1):").arg(value.typeNumber(), 0, 16) + QString::fromLatin1(value.bytes().toHex(','));
}

int run(const QStringList& args) {
    if (args.size() < 2)
        return usage();
    const QString command = args[0];
    const QString fullPath = args[1];
    // Splits at the first backslash. "HKCU\Software\X" gives hive "HKCU" and key "\Software\X"; a
    // bare "HKCU" gives the key "\".
    const qsizetype slash = fullPath.indexOf(QLatin1Char('\\'));
    const std::optional<Hive> hive = hiveFromName(slash < 0 ? fullPath : fullPath.left(slash));
    if (!hive)
        return fail(QStringLiteral("unknown hive in \"%1\"").arg(fullPath));
    const QString keyPath = QLatin1Char('\\') + (slash < 0 ? QString() : fullPath.mid(slash + 1));

    QStringList positional;
    std::optional<RegistryValue> newValue;
    // Value options may come anywhere after the path, and each takes the next argument as its
    // value, even one starting with "--".
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1StringView("--string") || arg == QLatin1StringView("--dword") ||
            arg == QLatin1StringView("--binary")) {
            // The ++i consumes the value. A missing value, or a second value option, is a usage
            // error.
            if (++i == args.size() || newValue)
                return usage();
            if (arg == QLatin1StringView("--string")) {
                newValue = RegistryValue::fromString(args[i]);
            } else if (arg == QLatin1StringView("--dword")) {
                const std::optional<quint32> number = parseDWord(args[i]);
                if (!number)
                    return fail(QStringLiteral("not a 32-bit number: ") + args[i]);
                newValue = RegistryValue::fromDWord(*number);
            } else {
                std::optional<QByteArray> bytes = parseHex(args[i]);
                if (!bytes)
                    return fail(QStringLiteral("not hex bytes: ") + args[i]);
                newValue = RegistryValue::fromBinary(std::move(*bytes));
            }
        } else {
            // Everything else is a positional argument: get, set and delete need exactly one value
            // name; delete-key and list need none.
            positional.append(arg);
        }
    }

    FileRegistryStore store;
    XdgAutostartEntries autostart;
    Registry registry(store, autostart, *hive);

    // Each command is accepted only with its own argument shape. Any other combination falls
    // through to usage() at the end, exiting with 2.
    if (command == QLatin1StringView("get") && positional.size() == 1 && !newValue) {
        if (Result<void> opened = registry.openKeyReadOnly(keyPath); !opened)
            return fail(opened.error());
        const Result<RegistryValue> value = registry.readValue(positional[0]);
        if (!value)
            return fail(value.error());
        print(stdout, dataText(*value) + QLatin1Char('\n'));
        return 0;
    }
    if (command == QLatin1StringView("set") && positional.size() == 1 && newValue) {
        if (Result<void> opened = registry.openKey(keyPath, true); !opened)
            return fail(opened.error());
        if (Result<void> written = registry.writeValue(positional[0], *newValue); !written)
            return fail(written.error());
        return 0;
    }
    if (command == QLatin1StringView("delete") && positional.size() == 1 && !newValue) {
        if (Result<void> opened = registry.openKey(keyPath, false); !opened)
            return fail(opened.error());
        if (Result<void> deleted = registry.deleteValue(positional[0]); !deleted)
            return fail(deleted.error());
        return 0;
    }
    // Deletes by path directly, without opening the key first.
    if (command == QLatin1StringView("delete-key") && positional.isEmpty() && !newValue) {
        if (Result<void> deleted = registry.deleteKey(keyPath); !deleted)
            return fail(deleted.error());
        return 0;
    }
    if (command == QLatin1StringView("list") && positional.isEmpty() && !newValue) {
        if (Result<void> opened = registry.openKeyReadOnly(keyPath); !opened)
            return fail(opened.error());
        const Result<QStringList> subkeys = registry.subkeyNames();
        if (!subkeys)
            return fail(subkeys.error());
        const Result<QStringList> names = registry.valueNames();
        if (!names)
            return fail(names.error());
        QString out;
        // Subkeys come first, each ending in a backslash, then the values as hive file lines.
        for (const QString& subkey : *subkeys)
            out += subkey + QStringLiteral("\\\n");
        for (const QString& name : *names) {
            // A value that cannot be read is left out of the listing instead of failing the
            // command.
            const Result<RegistryValue> value = registry.readValue(name);
            if (value)
                out += RegFile::formatValue(name, *value, QLatin1StringView("\n")) + QLatin1Char('\n');
        }
        print(stdout, out);
        return 0;
    }
    return usage();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Dropping the program name makes args[0] the command and args[1] the hive path.
    return run(QCoreApplication::arguments().mid(1));
}
