#pragma once

#include "platform/Result.h"
#include "platform/registry/RegistryHive.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kv::platform {

// The text form of a hive: the registry editor's export format, version 5.00.
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_LOCAL_MACHINE\Software\Maker]
//   "Name"="text with \\ and \" escaped"
//   "Count"=dword:0000000a
//   "Blob"=hex:01,02,03        (long data goes on in lines after a final ",\")
//   @="the default value"
//
// Keys are written parents first, subkeys in creation order, so the order survives a
// round trip. Strings also escape CR and LF (\r, \n): no value can break a line. The
// file is edited by hand, so parsing is strict about what it accepts and reports the
// first fault with its line number; it accepts comments (;), blank lines, CRLF or LF,
// a byte-order mark (UTF-8, or UTF-16LE as the editor itself exports), keys that come
// before their parents, the deletion forms [-key] and "name"=-, and hex(n) data of
// any type.
//
// A file damaged in one place (a line cut short, a stray byte) is still read as far as it
// can be: readable() leaves out each line that does not parse and keeps the rest, and says
// where the first fault was. A value line under a key line that does not parse has no key
// to go to and is left out as well.
class RegFile final {
public:
    RegFile() = delete;

    struct Readable {
        RegistryHive hive;
        std::optional<Error> fault; // the first line that could not be read, as parse() reports it
    };

    static QLatin1StringView header() { return QLatin1StringView("Windows Registry Editor Version 5.00"); }

    // rootName is the hive's root as the file spells it ("HKEY_LOCAL_MACHINE"); keys
    // below any other root are a format error. An empty file is an empty hive.
    static Result<RegistryHive> parse(QByteArrayView data, const QString& rootName);
    // What can be read of the file; never fails.
    static Readable readable(QByteArrayView data, const QString& rootName);
    // UTF-8 with CRLF line ends.
    static QByteArray serialize(const RegistryHive& hive, const QString& rootName);
    // One value as the file writes it: "name"=data, long binary data continued on
    // further lines joined by lineEnd.
    static QString formatValue(const QString& name, const RegistryValue& value,
                               QLatin1StringView lineEnd = QLatin1StringView("\r\n"));
};

} // namespace kv::platform
