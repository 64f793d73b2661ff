/*
 * Builds the name shown for a network adapter. Dial-up interfaces get a fixed WAN text; others get
 * the model name from the interface's udev database entry followed by the interface name, or the
 * interface name alone. modelName reads the entry's "E:" lines, and decodeUdevEscapes turns \xNN
 * escapes back into bytes.
 */
#include "platform/linux/AdapterDescription.h"

#include "platform/SysPaths.h"
#include "platform/TextRules.h"

#include <QFile>

namespace kv::platform {

namespace {
// udev writes bytes outside plain text in its *_ENC values as \xNN.
QByteArray decodeUdevEscapes(const QByteArray& value) {
    QByteArray plain;
    plain.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // Needs both hex digits after "\x": for "\x41" at i = 0, i + 3 = 3 is the last digit. An
        // incomplete or non-hex escape is copied as it stands.
        if (value.at(i) == '\\' && i + 3 < value.size() && value.at(i + 1) == 'x') {
            bool ok = false;
            const int byte = value.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                plain.append(static_cast<char>(byte));
                // Together with the loop's ++i, this moves past all four characters of the escape.
                i += 3;
                continue;
            }
        }
        plain.append(value.at(i));
    }
    return plain;
}
} // namespace

QString AdapterDescription::wanDescription() {
    return QStringLiteral("WAN (PPP/SLIP) Interface");
}

QString AdapterDescription::modelName(const QByteArray& udevEntry, const QString& interfaceName) {
    QByteArray fromDatabase;
    QByteArray encoded;
    QByteArray plain;
    for (const QByteArray& line : udevEntry.split('\n')) {
        if (!line.startsWith("E:"))
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.mid(2, equals - 2);
        const QByteArray value = line.mid(equals + 1);
        // A mismatch on either key means the entry describes another device, so no name is given
        // at all.
        if ((key == "INTERFACE" || key == "ID_NET_NAME") && QString::fromUtf8(value) != interfaceName)
            return {};
        if (key == "ID_MODEL_FROM_DATABASE")
            fromDatabase = value;
        else if (key == "ID_MODEL_ENC")
            encoded = decodeUdevEscapes(value);
        else if (key == "ID_MODEL")
            plain = value;
    }
    // Preference order is the database model name, then the decoded encoded model, then the plain
    // model; the first one that is non-empty after trimming wins.
    for (const QByteArray* candidate : {&fromDatabase, &encoded, &plain}) {
        const QString name = trimmedText(QString::fromUtf8(*candidate)).toString();
        if (!name.isEmpty())
            return name;
    }
    return {};
}

QString AdapterDescription::describe(const QString& interfaceName, std::uint32_t interfaceIndex, bool dialUp) {
    if (dialUp)
        return wanDescription();
    QFile entry(sysPath(QStringLiteral("/run/udev/data/n") + QString::number(interfaceIndex)));
    if (entry.open(QIODevice::ReadOnly)) {
        const QString model = modelName(entry.read(64 * 1024), interfaceName);
        if (!model.isEmpty())
            return model + QStringLiteral(" (") + interfaceName + QLatin1Char(')');
    }
    return interfaceName;
}

} // namespace kv::platform
