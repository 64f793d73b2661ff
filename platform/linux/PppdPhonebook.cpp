#include "platform/linux/PppdPhonebook.h"

#include "platform/SysPaths.h"
#include "platform/UniqueFd.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::platform {

namespace {
constexpr qsizetype maxOptionsSize = 64 * 1024;

QString peersDir() {
    return sysPath(QStringLiteral("/etc/ppp/peers"));
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The words of an options file as pppd reads them: separated by white space, "#" starts a
// comment, quotes group a word, a backslash takes the next character as it is and a
// backslash at the end of a line continues the word on the next.
QList<QByteArray> words(const QByteArray& text) {
    QList<QByteArray> result;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const char c = text.at(i);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c == '#') {
            while (i < n && text.at(i) != '\n')
                ++i;
            continue;
        }
        QByteArray word;
        char quote = 0;
        while (i < n) {
            const char d = text.at(i);
            if (quote == 0 && (d == ' ' || d == '\t' || d == '\r' || d == '\n'))
                break;
            ++i;
            if (d == '\\' && i < n) {
                if (text.at(i) != '\n')
                    word.append(text.at(i));
                ++i;
            } else if (quote != 0 && d == quote) {
                quote = 0;
            } else if (quote == 0 && (d == '"' || d == '\'')) {
                quote = d;
            } else {
                word.append(d);
            }
        }
        result.append(word);
    }
    return result;
}

// Options whose argument is a file, a command, a name or a number, never the device to dial;
// the PPPoE plugins' own options among them, whose arguments could pass for an interface name.
bool takesArgument(const QByteArray& option) {
    // clang-format off
    static const char* const options[] = {
        "file", "call", "connect", "disconnect", "init", "welcome", "socket", "record", "logfile", "linkname",
        "user", "password", "remotename", "name", "ipparam", "ip-up-script", "ip-down-script",
        "mtu", "mru", "maxfail", "holdoff", "idle", "unit", "lcp-echo-interval", "lcp-echo-failure",
        "ms-dns", "ms-wins", "endpoint", "connect-delay", "remotenumber",
        "rp_pppoe_service", "rp_pppoe_ac", "rp_pppoe_sess", "rp_pppoe_mac",
        "pppoe-service", "pppoe-ac-name", "pppoe-host-uniq", "pppoe-padi-timeout", "pppoe-padi-attempts", "pppoe-mac"};
    // clang-format on
    return std::any_of(std::begin(options), std::end(options),
                       [&](const char* name) { return option == QByteArrayView(name); });
}

QByteArray baseName(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

// pppd's PPPoE plugins: "rp-pppoe.so" up to pppd 2.4, "pppoe.so" from 2.5, by name or full path.
bool isPppoePlugin(const QByteArray& plugin) {
    const QByteArray name = baseName(plugin);
    return name == "rp-pppoe.so" || name == "pppoe.so";
}

// The Ethernet interface of a "pty" command that runs rp-pppoe's pppoe program: the
// argument of -I, or the program's default, eth0. Empty for any other command.
std::optional<QByteArray> pppoeCommandInterface(const QByteArray& command) {
    const QList<QByteArray> parts = command.simplified().split(' ');
    if (parts.isEmpty() || baseName(parts.first()) != "pppoe")
        return std::nullopt;
    QByteArray interface = "eth0";
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts.at(i) == "-I" && i + 1 < parts.size())
            interface = parts.at(++i);
        else if (parts.at(i).startsWith("-I") && parts.at(i).size() > 2)
            interface = parts.at(i).mid(2);
    }
    return interface;
}

// The interface word of a PPPoE plugin: "nic-" and the name, or an interface's bare name.
std::optional<QByteArray> pluginInterface(const QByteArray& word, const PppdPhonebook::InterfaceTest& isInterface) {
    if (word.startsWith("nic-") && word.size() > 4)
        return word.mid(4);
    if (!word.startsWith('-') && isInterface && isInterface(word))
        return word;
    return std::nullopt;
}

bool validEntryName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.startsWith(QLatin1Char('.')) &&
           !name.contains(QChar(u'\0'));
}
} // namespace

PppdPhonebook::EntryProperties PppdPhonebook::parseOptions(const QByteArray& text, const InterfaceTest& isInterface) {
    enum class Link { Serial, Pppoe, Tunnel };
    Link link = Link::Serial;
    QByteArray device;
    QByteArray pppoeInterface;
    bool pppoePlugin = false;
    const QList<QByteArray> list = words(text);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QByteArray& word = list.at(i);
        // As in pppd, a later option overrides an earlier one.
        if (word == "pty") {
            if (i + 1 < list.size()) {
                device = list.at(++i);
                // rp-pppoe run as a pty command dials a DSL line over Ethernet, no tunnel.
                if (const auto interface = pppoeCommandInterface(device)) {
                    link = Link::Pppoe;
                    pppoeInterface = *interface;
                } else {
                    link = Link::Tunnel;
                }
            }
        } else if (word == "plugin") {
            if (i + 1 < list.size() && isPppoePlugin(list.at(++i))) {
                pppoePlugin = true;
                link = Link::Pppoe;
            }
        } else if (takesArgument(word)) {
            ++i;
        } else if (word.startsWith("/dev/")) {
            device = word;
        } else if (word.startsWith("tty")) {
            device = "/dev/" + word;
        } else if (pppoePlugin) {
            // The plugin takes its Ethernet interface as an option of its own.
            if (const auto interface = pluginInterface(word, isInterface))
                pppoeInterface = *interface;
        }
    }
    switch (link) {
    case Link::Tunnel:
        return {QStringLiteral("vpn"), QString::fromLocal8Bit(device)};
    case Link::Pppoe:
        return {QStringLiteral("pppoe"), QString::fromLocal8Bit(pppoeInterface)};
    case Link::Serial:
        break;
    }
    return {QStringLiteral("modem"), QString::fromLocal8Bit(device)};
}

bool PppdPhonebook::isAvailable() const {
    for (const char* program : {"/usr/sbin/pppd", "/sbin/pppd"}) {
        const QFileInfo info(sysPath(QString::fromLatin1(program)));
        if (info.isFile() && info.isExecutable())
            return true;
    }
    return false;
}

Result<QStringList> PppdPhonebook::entryNames() const {
    const QByteArray dir = QFile::encodeName(peersDir());
    DIR* directory = ::opendir(dir.constData());
    if (directory == nullptr) {
        if (errno == ENOENT)
            return QStringList(); // no entries made yet
        return Error::io(QStringLiteral("The phonebook %1 cannot be read: %2").arg(peersDir(), systemError()));
    }
    QList<QByteArray> names;
    while (const dirent* entry = ::readdir(directory)) {
        // Hidden files are editors' and package tools' leftovers, folders are not entries;
        // anything else is an entry, also one that turns out to be unreadable.
        if (entry->d_name[0] == '.')
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(directory), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode))
            continue;
        names.append(QByteArray(entry->d_name));
    }
    ::closedir(directory);
    std::sort(names.begin(), names.end());
    QStringList result;
    for (const QByteArray& name : names)
        result.append(QFile::decodeName(name));
    return result;
}

Result<PppdPhonebook::EntryProperties> PppdPhonebook::entryProperties(const QString& entryName) const {
    if (!validEntryName(entryName))
        return Error::notFound(QStringLiteral("%1 is not a phonebook entry").arg(entryName));
    const QString path = peersDir() + QLatin1Char('/') + entryName;
    // Not blocking: a pipe or device placed among the entries must not hang the program.
    UniqueFd file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.valid())
        return Error::io(QStringLiteral("The phonebook entry %1 cannot be read: %2").arg(path, systemError()));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return Error::io(QStringLiteral("The phonebook entry %1 is not a file").arg(path));
    QByteArray text(maxOptionsSize, Qt::Uninitialized);
    qsizetype length = 0;
    while (length < text.size()) {
        const ssize_t got = ::read(file.get(), text.data() + length, static_cast<std::size_t>(text.size() - length));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Error::io(QStringLiteral("The phonebook entry %1 cannot be read: %2").arg(path, systemError()));
        if (got == 0)
            break;
        length += got;
    }
    file.reset();
    text.truncate(length);
    return parseOptions(text, [](QByteArrayView name) {
        // A name the kernel could give an interface, and one it has now.
        if (name.isEmpty() || name.size() > 15 || name.contains('/') || name == "." || name == "..")
            return false;
        return QFileInfo::exists(sysPath(QStringLiteral("/sys/class/net/") + QString::fromLocal8Bit(name)));
    });
}

} // namespace kv::platform
