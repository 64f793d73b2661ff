/*
 * Starts a program as another user from a root process by a plain fork and exec rather than
 * posix_spawn, because the child must drop its ids between the two. accountOf reads the user's
 * passwd entry and group list, and environmentOf builds a fresh environment from those and a few
 * of our own variables. UserSpawn::start prepares everything that allocates before fork. The child
 * then runs only becomeAndRun, which resets signals, changes ids, folder and descriptors, and
 * execs.
 */
#include "platform/linux/UserSpawn.h"

#include "platform/SysPaths.h"
#include "platform/linux/SpawnArguments.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kv::platform {

namespace {

constexpr const char* plainPath = "/usr/local/bin:/usr/bin:/bin";
// What of this process's environment describes the user's desktop rather than root.
constexpr const char* desktopVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "LANG", "LANGUAGE"};

// The strings are copied out of the passwd entry because getpwuid_r leaves them in accountOf's
// local buffer, which is gone once accountOf returns.
struct Account {
    uid_t uid = 0;
    gid_t gid = 0;
    QByteArray name;
    QByteArray home;
    QByteArray shell;
    std::vector<gid_t> groups;
};

Result<Account> accountOf(uid_t uid) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    int rc = 0;
    // ERANGE means the buffer cannot hold the entry, so it doubles and the lookup is retried:
    // 16384, then 32768, and so on until it fits.
    while ((rc = ::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (rc != 0 || !found)
        return Error::notFound(QStringLiteral("the user %1 is not known on this machine").arg(uid));
    Account account;
    account.uid = entry.pw_uid;
    account.gid = entry.pw_gid;
    account.name = entry.pw_name;
    account.home = entry.pw_dir;
    // An entry with no shell or an empty one gets /bin/sh, so SHELL is never set to an empty
    // value.
    account.shell = entry.pw_shell && *entry.pw_shell ? QByteArray(entry.pw_shell) : QByteArray("/bin/sh");
    account.groups.resize(32);
    int count = static_cast<int>(account.groups.size());
    // Too small a list fails and says how large it must be.
    while (::getgrouplist(entry.pw_name, entry.pw_gid, account.groups.data(), &count) < 0)
        account.groups.resize(static_cast<size_t>(count));
    // After a successful call, count holds the real number of groups, so the list shrinks to it: a
    // user in 5 groups keeps 5 of the 32 slots.
    account.groups.resize(static_cast<size_t>(count));
    return account;
}

std::vector<QByteArray> environmentOf(const Account& account) {
    std::vector<QByteArray> variables;
    const auto set = [&variables](const QByteArray& name, const QByteArray& value) {
        variables.push_back(name + '=' + value);
    };
    set("HOME", account.home);
    set("USER", account.name);
    set("LOGNAME", account.name);
    set("SHELL", account.shell);
    set("PATH", plainPath);
    for (const char* name : desktopVariables) {
        if (qEnvironmentVariableIsSet(name))
            set(name, qgetenv(name));
    }
    for (char** entry = environ; entry && *entry; ++entry) {
        if (std::strncmp(*entry, "LC_", 3) == 0)
            variables.emplace_back(*entry);
    }
    // The session's runtime folder and bus, where the desktop's handlers find the session.
    const QByteArray runtime = QFile::encodeName(sysPath(QStringLiteral("/run/user/%1").arg(account.uid)));
    struct stat folder {};
    // The runtime folder is only handed on when it is a directory owned by the account's own uid;
    // the bus is added only when a socket lies inside it.
    if (::stat(runtime.constData(), &folder) == 0 && S_ISDIR(folder.st_mode) && folder.st_uid == account.uid) {
        set("XDG_RUNTIME_DIR", runtime);
        const QByteArray busPath = runtime + "/bus";
        struct stat bus {};
        if (::stat(busPath.constData(), &bus) == 0 && S_ISSOCK(bus.st_mode))
            set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + busPath);
    }
    return variables;
}

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void becomeAndRun(const Account& account, const char* home, const char* program, char* const* argv,
                               char* const* envp) {
    // The child inherits our signal mask and any ignored signals, and exec keeps both, so the mask
    // is cleared and every handler is set back to default first.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &standard, nullptr);
    if (::setsid() < 0)
        ::_exit(127);
    // Groups and gid are changed before the uid, because once setuid drops root the process may no
    // longer change them.
    if (::setgroups(account.groups.size(), account.groups.data()) != 0 || ::setgid(account.gid) != 0 ||
        ::setuid(account.uid) != 0)
        ::_exit(127);
    // The rights are gone for good, or nothing runs.
    if (account.uid != 0 && (::setuid(0) == 0 || ::geteuid() == 0))
        ::_exit(127);
    // The home folder is preferred; when it cannot be entered, "/" is used, and only when both
    // fail does the child give up.
    if (::chdir(home) != 0 && ::chdir("/") != 0)
        ::_exit(127);
    ::close_range(3, ~0U, 0);
    ::execve(program, argv, envp);
    ::_exit(127);
}

} // namespace

Result<pid_t> UserSpawn::start(uid_t uid, const QString& executable, const QStringList& arguments) {
    const Result<Account> account = accountOf(uid);
    if (!account)
        return account.error();
    const SpawnArguments argv(executable, arguments);
    std::vector<QByteArray> variables = environmentOf(*account);
    std::vector<char*> envp;
    for (QByteArray& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    // Every allocation (account, argv, envp) happens before fork, so the child only reads its own
    // copies of them and calls nothing that allocates.
    const pid_t child = ::fork();
    if (child < 0)
        return Error::io(
            QStringLiteral("%1 cannot be started for user %2: %3")
                .arg(executable, QString::fromLocal8Bit(account->name), QString::fromLocal8Bit(std::strerror(errno))));
    if (child == 0)
        becomeAndRun(*account, account->home.constData(), argv.program(), argv.argv(), envp.data());
    return child;
}

} // namespace kv::platform
