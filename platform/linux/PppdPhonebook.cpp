#include "platform/linux/PppdPhonebook.h"

#include "platform/SysPaths.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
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

// Options whose argument is a file, a command or a name, never the device to dial.
bool takesArgument(const QByteArray& option) {
    static const char* const options[] = {
        "file",     "call", "connect",  "disconnect", "init", "welcome", "socket", "record",       "logfile",
        "linkname", "user", "password", "remotename", "name", "ipparam", "plugin", "ip-up-script", "ip-down-script",
    };
    return std::any_of(std::begin(options), std::end(options),
                       [&](const char* name) { return option == QByteArrayView(name); });
}

bool validEntryName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.startsWith(QLatin1Char('.')) &&
           !name.contains(QChar(u'\0'));
}
} // namespace

PppdPhonebook::EntryProperties PppdPhonebook::parseOptions(const QByteArray& text) {
    QByteArray device;
    QByteArray command;
    bool tunnel = false;
    const QList<QByteArray> list = words(text);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QByteArray& word = list.at(i);
        // As in pppd, a later option overrides an earlier one.
        if (word == "pty") {
            if (i + 1 < list.size()) {
                tunnel = true;
                command = list.at(++i);
            }
        } else if (takesArgument(word)) {
            ++i;
        } else if (word.startsWith("/dev/")) {
            device = word;
        } else if (word.startsWith("tty")) {
            device = "/dev/" + word;
        }
    }
    if (tunnel)
        return {QStringLiteral("vpn"), QString::fromLocal8Bit(command)};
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
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Error::io(QStringLiteral("The phonebook entry %1 cannot be read: %2").arg(path, systemError()));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Error::io(QStringLiteral("The phonebook entry %1 is not a file").arg(path));
    }
    QByteArray text(maxOptionsSize, Qt::Uninitialized);
    qsizetype length = 0;
    while (length < text.size()) {
        const ssize_t got = ::read(fd, text.data() + length, static_cast<std::size_t>(text.size() - length));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const QString reason = systemError();
            ::close(fd);
            return Error::io(QStringLiteral("The phonebook entry %1 cannot be read: %2").arg(path, reason));
        }
        if (got == 0)
            break;
        length += got;
    }
    ::close(fd);
    text.truncate(length);
    return parseOptions(text);
}

} // namespace kv::platform
