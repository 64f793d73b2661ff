/*
 * Tests the Linux autostart backend, which stores Windows-style Run and RunOnce values as XDG
 * autostart desktop entries. Helpers in the anonymous namespace act as a second, independent
 * reader of Desktop Entry Exec values and as a Windows command-line quoter. Tests can therefore
 * quote an argument list as a Windows command line, store it through XdgAutostartEntries, read the
 * written file back and compare the arguments. init points the sysroot and the user config home
 * into a fresh temporary directory before every test function, so each one starts with empty
 * autostart folders. Launch tests run entries through gio or setpriv and skip when those tools or
 * root are absent.
 */
#include "platform/WindowsCommandLine.h"
#include "platform/linux/DesktopEntryFormat.h"
#include "platform/linux/XdgAutostartEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <unistd.h>

using namespace kv;
using namespace kv::platform;
using namespace Qt::StringLiterals;

using Kind = AutostartEntries::Kind;

namespace {

const QString Helper = QString::fromUtf8(HELPER_PATH);

// The other side of the format, written from the freedesktop Desktop Entry rules alone: the
// string unescaping of key files, then the Exec rules (quoted arguments with \", \`, \$
// and \\, no unquoted reserved character, %% for a literal %, no field codes).
std::optional<QStringList> parseExec(const QString& fileValue) {
    // First pass undoes key-file string escapes: \s, \n, \t and \r become whitespace, and any
    // other escaped character stands for itself. For example, the file text a\\$b becomes a\$b,
    // ready for the Exec rules.
    QString value;
    for (qsizetype i = 0; i < fileValue.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept as is.
        if (fileValue[i] != u'\\' || i + 1 == fileValue.size()) {
            value += fileValue[i];
            continue;
        }
        const QChar e = fileValue[++i];
        value += e == u's'   ? QChar(u' ')
                 : e == u'n' ? QChar(u'\n')
                 : e == u't' ? QChar(u'\t')
                 : e == u'r' ? QChar(u'\r')
                             : e;
    }
    // Characters not allowed outside quotes; space and the double quote are handled by earlier
    // branches, so only the rest can reach the reject.
    const QString reserved = u" \t\n\"'\\><~|&;$*?#()`"_s;
    QStringList args;
    QString arg;
    bool inArg = false;
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < value.size() && u"\"`$\\"_s.contains(value[i + 1]))
                arg += value[++i];
            else if (c == u'"')
                quoted = false;
            else if (c == u'\\' || c == u'"' || c == u'`' || c == u'$')
                return std::nullopt; // must have been escaped
            else
                arg += c;
        } else if (c == u' ') {
            // Only a single space separates arguments, and only once an argument has begun, so
            // runs of spaces add no empty arguments.
            if (inArg)
                args.append(arg);
            arg.clear();
            inArg = false;
        } else if (c == u'"') {
            // An opening quote also counts as starting an argument, so "" yields one empty
            // argument and a"b c" yields ab c.
            quoted = inArg = true;
        } else if (reserved.contains(c)) {
            // Tabs, newlines and shell metacharacters are rejected unless quoted.
            return std::nullopt;
        } else {
            arg += c;
            inArg = true;
        }
    }
    // An unclosed quote rejects the whole line.
    if (quoted)
        return std::nullopt;
    if (inArg)
        args.append(arg);
    // Third pass, per argument: %% becomes %, while any other % (including a trailing one) is a
    // field code and rejects. For example, 100%% gives 100%, but %f gives nullopt.
    for (QString& a : args) {
        QString plain;
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (a[i] == u'%') {
                if (i + 1 == a.size() || a[i + 1] != u'%')
                    return std::nullopt; // a field code the launcher would expand
                ++i;
            }
            plain += a[i];
        }
        a = plain;
    }
    return args;
}

// A command line for the original platform that gives exactly these arguments.
QString toWindowsCommandLine(const QStringList& argv) {
    QStringList parts;
    for (const QString& arg : argv) {
        QString quoted = u"\""_s;
        qsizetype backslashes = 0;
        for (QChar c : arg) {
            if (c == u'\\') {
                ++backslashes;
                continue;
            }
            quoted += QString(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
            backslashes = 0;
            quoted += c;
        }
        // Doubling the trailing backslashes keeps the closing quote from being read as escaped.
        quoted += QString(backslashes * 2, u'\\') + u'"';
        parts.append(quoted);
    }
    return parts.join(u' ');
}

// The first three entries are the helper, its command and the output file; the rest exercise shell
// variables, backticks, backslashes, a quote, percent signs, a field code, metacharacters, a tab,
// an empty argument, a leading space and non-ASCII text.
QStringList trickyArguments(const QString& out) {
    return {Helper,
            u"dump-args"_s,
            out,
            u"two words"_s,
            u"$HOME"_s,
            u"`id`"_s,
            u"back\\slash\\"_s,
            u"quote\"inside"_s,
            u"100%"_s,
            u"%f"_s,
            u"semi;colon & pipe | <in >out"_s,
            u"'single'"_s,
            u"~tilde*?#()"_s,
            u"tab\there"_s,
            u""_s,
            u" leading"_s,
            u"ümlaut"_s};
}

// Parses the entry's group through the production reader; an unreadable file gives an empty hash.
QHash<QString, QString> entryKeys(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? readDesktopEntryGroup(file.readAll()) : QHash<QString, QString>();
}

// The Exec value as the file holds it, before any unescaping.
QString rawExec(const QString& entryPath) {
    // Returns the first line starting with Exec=, or an empty string if the file is unreadable or
    // has no such line.
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    }
    return {};
}

// The helper ends every argument with a NUL, so splitting leaves one empty piece after the last
// terminator, which is dropped. An empty file also ends up as an empty list.
QStringList dumpedArgs(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList args;
    for (const QByteArray& arg : file.readAll().split('\0'))
        args.append(QString::fromUtf8(arg));
    args.removeLast(); // after the last terminator
    return args;
}

} // namespace

// QtTest calls init before each private slot, so every test function works against a new temporary
// directory and new environment paths.
class TestXdgAutostart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();

    void windowsCommandLine_data();
    void windowsCommandLine();
    void execLineQuotesEveryArgument();
    void runEntryStartsItsCommand();
    void runOnceEntryRemovesItselfThenRuns();
    void runOnceEntryThatCannotRemoveItselfDoesNotRun();
    void hostileNamesStayInTheFolder_data();
    void hostileNamesStayInTheFolder();
    void onlyOwnEntriesAreValues();

private:
    QString launcher() const;

    // Replaced in each init; the previous QTemporaryDir is destroyed then, which removes its
    // directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    XdgAutostartEntries m_entries;
};

void TestXdgAutostart::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The machine-wide folder lies under this prefix: runEntryStartsItsCommand expects machine
    // entries in root/etc/xdg/autostart.
    qputenv("KV_SYSROOT", QFile::encodeName(m_dir->filePath(u"root"_s)));
    // Per-user entries go under this config home.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath(u"config"_s)));
}

QString TestXdgAutostart::launcher() const {
    // An empty result means gio is not on PATH; tests that launch entries then skip.
    return QStandardPaths::findExecutable(u"gio"_s);
}

// Rows for splitting a Windows command line. Backslashes are literal unless a quote follows; 2n
// backslashes before a quote give n and toggle quoting, and 2n+1 give n plus a literal quote.
// Inside quotes, "" is a literal quote, and an unterminated quote runs to the end. For example,
// a\\"b c" splits to a\b c.
void TestXdgAutostart::windowsCommandLine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("args");

    QTest::newRow("quoted program") << u"\"/opt/solwen/brimlet/brimlet\""_s
                                    << QStringList{u"/opt/solwen/brimlet/brimlet"_s};
    QTest::newRow("program with blanks and a switch")
        << u"\"/opt/a b/prog\" /tray"_s << QStringList{u"/opt/a b/prog"_s, u"/tray"_s};
    QTest::newRow("plain words, runs of blanks") << u"  prog a \t b  "_s << QStringList{u"prog"_s, u"a"_s, u"b"_s};
    QTest::newRow("empty") << u""_s << QStringList{};
    QTest::newRow("blanks only") << u"   "_s << QStringList{};
    QTest::newRow("quoted argument") << u"prog \"a b\" c"_s << QStringList{u"prog"_s, u"a b"_s, u"c"_s};
    QTest::newRow("quotes inside a word") << u"prog a\"b c\"d"_s << QStringList{u"prog"_s, u"ab cd"_s};
    QTest::newRow("backslashes alone") << u"prog a\\\\b\\"_s << QStringList{u"prog"_s, u"a\\\\b\\"_s};
    QTest::newRow("escaped quote") << u"prog \"a\\\"b\""_s << QStringList{u"prog"_s, u"a\"b"_s};
    QTest::newRow("even backslashes before a quote") << u"prog a\\\\\"b c\""_s << QStringList{u"prog"_s, u"a\\b c"_s};
    QTest::newRow("odd backslashes before a quote") << u"prog a\\\\\\\"b"_s << QStringList{u"prog"_s, u"a\\\"b"_s};
    QTest::newRow("doubled quote inside quotes") << u"prog \"a\"\"b\""_s << QStringList{u"prog"_s, u"a\"b"_s};
    QTest::newRow("empty argument") << u"prog \"\""_s << QStringList{u"prog"_s, u""_s};
    QTest::newRow("program keeps its backslashes")
        << u"\"C:\\Program Files\\x.exe\" -a"_s << QStringList{u"C:\\Program Files\\x.exe"_s, u"-a"_s};
    QTest::newRow("unterminated program") << u"\"/opt/x y"_s << QStringList{u"/opt/x y"_s};
    QTest::newRow("unterminated argument") << u"prog \"a b"_s << QStringList{u"prog"_s, u"a b"_s};
}

void TestXdgAutostart::windowsCommandLine() {
    QFETCH(QString, line);
    QFETCH(QStringList, args);
    QCOMPARE(splitWindowsCommandLine(line), args);
}

// First checks desktopExecLine and escapeDesktopValue against parseExec directly, adding a newline
// and an equals-sign argument. Then it checks the same list through a whole stored entry.
void TestXdgAutostart::execLineQuotesEveryArgument() {
    const QStringList args = trickyArguments(u"/tmp/out"_s) + QStringList{u"new\nline"_s, u"prog=with=equals"_s};
    const std::optional<QStringList> parsed = parseExec(escapeDesktopValue(desktopExecLine(args)));
    QVERIFY(parsed);
    QCOMPARE(*parsed, args);

    // And through a whole entry: the exact value text comes back, the Exec line runs it.
    const QString command = toWindowsCommandLine(args);
    QVERIFY(m_entries.set(Hive::CurrentUser, Kind::Run, u"tricky"_s, command).ok());
    // commandLine returns the stored text unchanged, not a re-quoted form.
    QCOMPARE(*m_entries.commandLine(Hive::CurrentUser, Kind::Run, u"tricky"_s), command);
    const QHash<QString, QString> keys =
        entryKeys(m_entries.folder(Hive::CurrentUser) + u'/' +
                  XdgAutostartEntries::entryFileName(Hive::CurrentUser, Kind::Run, u"tricky"_s));
    QCOMPARE(keys.value(u"Type"_s), u"Application"_s);
    const QString exec = rawExec(m_entries.folder(Hive::CurrentUser) + u'/' +
                                 XdgAutostartEntries::entryFileName(Hive::CurrentUser, Kind::Run, u"tricky"_s));
    const std::optional<QStringList> fromFile = parseExec(exec);
    QVERIFY(fromFile);
    QCOMPARE(*fromFile, args);

    // An empty Run value keeps its (empty) text and starts nothing.
    QVERIFY(m_entries.set(Hive::CurrentUser, Kind::Run, u"empty"_s, u""_s).ok());
    QCOMPARE(*m_entries.commandLine(Hive::CurrentUser, Kind::Run, u"empty"_s), u""_s);
    QCOMPARE(entryKeys(m_entries.folder(Hive::CurrentUser) + u'/' +
                       XdgAutostartEntries::entryFileName(Hive::CurrentUser, Kind::Run, u"empty"_s))
                 .value(u"Hidden"_s),
             u"true"_s);
}

void TestXdgAutostart::runEntryStartsItsCommand() {
    if (launcher().isEmpty())
        QSKIP("gio is missing");
    const QString out = m_dir->filePath(u"args"_s);
    const QStringList args = trickyArguments(out);
    // A machine-wide name containing a space and mixed case; the entry file must land in the
    // sysroot's autostart folder.
    QVERIFY(m_entries.set(Hive::LocalMachine, Kind::Run, u"start_Solwen brimlet"_s, toWindowsCommandLine(args)).ok());
    const QString entry = m_dir->filePath(u"root/etc/xdg/autostart/"_s) +
                          XdgAutostartEntries::entryFileName(Hive::LocalMachine, Kind::Run, u"start_Solwen brimlet"_s);
    QVERIFY(QFileInfo::exists(entry));

    // Started as the desktop starts it at login.
    QCOMPARE(QProcess::execute(launcher(), {u"launch"_s, entry}), 0);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(out), 20000);
    QCOMPARE(dumpedArgs(out), args.mid(3)); // after the helper, its command and the output file
    QVERIFY(QFileInfo::exists(entry));      // a Run entry stays for the next login

    // Names match case-insensitively: the upper-case name removes the entry, and a second remove
    // reports NotFound.
    QVERIFY(m_entries.remove(Hive::LocalMachine, Kind::Run, u"START_SOLWEN BRIMLET"_s).ok());
    QVERIFY(!QFileInfo::exists(entry));
    QCOMPARE(m_entries.remove(Hive::LocalMachine, Kind::Run, u"start_Solwen brimlet"_s).error().code,
             Error::Code::NotFound);
}

void TestXdgAutostart::runOnceEntryRemovesItselfThenRuns() {
    if (launcher().isEmpty())
        QSKIP("gio is missing");
    const QString out = m_dir->filePath(u"batch ran"_s);
    const QString name = u"kvupdate_20240102030405"_s;
    // The last argument, "$0 'x'", must reach the program as one literal argument, with no shell
    // expansion or quote removal.
    QVERIFY(m_entries
                .set(Hive::CurrentUser, Kind::RunOnce, name,
                     u"\""_s + Helper + u"\" dump-args \""_s + out + u"\" \"$0 'x'\""_s)
                .ok());
    const QString entry = m_entries.folder(Hive::CurrentUser) + u'/' +
                          XdgAutostartEntries::entryFileName(Hive::CurrentUser, Kind::RunOnce, name);
    QVERIFY(QFileInfo::exists(entry));

    QCOMPARE(QProcess::execute(launcher(), {u"launch"_s, entry}), 0);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(out), 20000);
    QCOMPARE(dumpedArgs(out), QStringList{u"$0 'x'"_s});
    // After a RunOnce entry has run, its file is gone and the list is empty.
    QVERIFY(!QFileInfo::exists(entry));
    QVERIFY(m_entries.list(Hive::CurrentUser, Kind::RunOnce)->isEmpty());
}

void TestXdgAutostart::runOnceEntryThatCannotRemoveItselfDoesNotRun() {
    // A machine-wide RunOnce entry met by the login of an ordinary user, who may not
    // remove it: running it anyway would run it again at every login until an
    // administrator comes, so it waits for one.
    if (::geteuid() != 0)
        QSKIP("needs root to start the entry as another user");
    const QString setpriv = QStandardPaths::findExecutable(u"setpriv"_s);
    if (setpriv.isEmpty())
        QSKIP("setpriv is missing");
    // Others get read and execute access so the unprivileged user can reach the home directory and
    // the entry's folder through the temporary directory.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                     QFile::ReadOther | QFile::ExeOther));
    const QString home = m_dir->filePath(u"home"_s);
    QVERIFY(QDir().mkpath(home));
    // Owned by uid and gid 65534, the same ids setpriv switches to below, so that user could
    // create the marker if the entry ran.
    QCOMPARE(::chown(QFile::encodeName(home).constData(), 65534, 65534), 0);
    const QString marker = home + u"/ran"_s;
    QVERIFY(
        m_entries.set(Hive::LocalMachine, Kind::RunOnce, u"kvupdate_1"_s, u"/usr/bin/touch \""_s + marker + u'"').ok());
    // The machine RunOnce entry is located through the folder overload that also takes the kind.
    const QString entry = m_entries.folder(Hive::LocalMachine, Kind::RunOnce) + u'/' +
                          XdgAutostartEntries::entryFileName(Hive::LocalMachine, Kind::RunOnce, u"kvupdate_1"_s);
    // The Exec line is split as a launcher would split it; more than one element means there is a
    // program plus arguments to run.
    const std::optional<QStringList> argv = parseExec(rawExec(entry));
    QVERIFY(argv && argv->size() > 1);

    QProcess user;
    user.start(setpriv, QStringList{u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s, u"--"_s} + *argv);
    QVERIFY(user.waitForFinished(30000));
    // Run as the other user, the entry must fail, create no marker and leave its file in place.
    QVERIFY(user.exitCode() != 0);
    QVERIFY(!QFileInfo::exists(marker));
    QVERIFY(QFileInfo::exists(entry));

    // The administrator's login runs it, once.
    QCOMPARE(QProcess::execute(argv->first(), argv->mid(1)), 0);
    QVERIFY(QFileInfo::exists(marker));
    QVERIFY(!QFileInfo::exists(entry));
}

// Names that could escape the folder or break a file name: path separators, dots, control
// characters, percent escapes, the empty default value, and 2000 accented characters plus a slash.
void TestXdgAutostart::hostileNamesStayInTheFolder_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("parent path") << u"../../../etc/evil"_s;
    QTest::newRow("dots") << u".."_s;
    QTest::newRow("absolute path") << u"/etc/passwd"_s;
    QTest::newRow("backslashes") << u"..\\..\\x"_s;
    QTest::newRow("line break and control characters") << u"a\nb\rc\td\x01"_s;
    QTest::newRow("percent") << u"%2e%2e%2f"_s;
    QTest::newRow("the default value") << u""_s;
    QTest::newRow("very long") << QString(2000, u'\u00e9') + u"/x"_s;
}

void TestXdgAutostart::hostileNamesStayInTheFolder() {
    QFETCH(QString, name);
    const QString folder = m_entries.folder(Hive::LocalMachine);
    QVERIFY(m_entries.set(Hive::LocalMachine, Kind::Run, name, u"/bin/true"_s).ok());

    // One new file, directly in the autostart folder and nowhere else.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // Walks the whole temporary tree to prove nothing was written outside the folder, for example
    // through "..".
    QDirIterator all(m_dir->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList files;
    while (all.hasNext())
        files.append(all.next());
    QCOMPARE(files.size(), 1);
    QCOMPARE(QFileInfo(files.first()).path(), folder);

    QCOMPARE(*m_entries.commandLine(Hive::LocalMachine, Kind::Run, name), u"/bin/true"_s);
    const auto entries = m_entries.list(Hive::LocalMachine, Kind::Run);
    QCOMPARE(entries->size(), 1);
    // The listed name must equal the original exactly, however it was encoded into the file name.
    QCOMPARE(entries->first().name, name);
    QVERIFY(m_entries.remove(Hive::LocalMachine, Kind::Run, name).ok());
    QVERIFY(QDir(folder).isEmpty(QDir::Files | QDir::Hidden));
}

// Listing must skip files that are not this backend's own entries. That covers another program's
// entry and a file using the prefix and the victim name but claiming the name mine in its keys;
// looking up victim must report NotFound.
void TestXdgAutostart::onlyOwnEntriesAreValues() {
    QVERIFY(m_entries.set(Hive::LocalMachine, Kind::Run, u"mine"_s, u"/bin/true"_s).ok());
    QVERIFY(m_entries.set(Hive::LocalMachine, Kind::RunOnce, u"once"_s, u"/bin/true"_s).ok());
    QVERIFY(m_entries.set(Hive::CurrentUser, Kind::Run, u"mine"_s, u"/bin/false"_s).ok());
    const QString folder = m_entries.folder(Hive::LocalMachine);
    // Another program's entry, and one that claims our prefix but names another value.
    QVERIFY(QFile(folder + u"/other.desktop"_s).open(QIODevice::WriteOnly));
    {
        QFile spoof(folder + u"/kv-hklm-run-victim.desktop"_s);
        QVERIFY(spoof.open(QIODevice::WriteOnly));
        spoof.write("[Desktop Entry]\nType=Application\nExec=x\nX-KV-Registry-Name=mine\nX-KV-Registry-Command=x\n");
    }

    const auto run = m_entries.list(Hive::LocalMachine, Kind::Run);
    QCOMPARE(run->size(), 1);
    QCOMPARE(run->first().name, u"mine"_s);
    QCOMPARE(run->first().commandLine, u"/bin/true"_s);
    QCOMPARE(m_entries.commandLine(Hive::LocalMachine, Kind::Run, u"victim"_s).error().code, Error::Code::NotFound);
    QCOMPARE(m_entries.list(Hive::LocalMachine, Kind::RunOnce)->size(), 1);
    // The user's entry of the same name does not hide the machine's at login.
    QCOMPARE(*m_entries.commandLine(Hive::CurrentUser, Kind::Run, u"MINE"_s), u"/bin/false"_s);
    QVERIFY(XdgAutostartEntries::entryFileName(Hive::CurrentUser, Kind::Run, u"mine"_s) !=
            XdgAutostartEntries::entryFileName(Hive::LocalMachine, Kind::Run, u"mine"_s));
}

// Runs every test slot under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestXdgAutostart)
#include "tst_xdgautostart.moc"
