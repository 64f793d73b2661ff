// pkexec-standin: pkexec for a private system tree (KV_SYSROOT), for tests and demos only.
//
// On a private tree the updater asks for administrator rights through the tree's own
// usr/bin/pkexec: the system's would hand the run a fresh environment, and with it the real
// system. Installed there setuid root (install -o root -m 4755), this program stands in for
// it: it runs a program as root with the environment pkexec gives one, in that tree, and
// answers as pkexec does (the program's own exit code; 126 dismissed, 127 not authorized).
//
// It serves only the tree it lies in, and only programs that polkit's actions could name
// there: the tree must be KV_SYSROOT, owned by root and writable by no one else, and the
// program must lie inside it, it and its folder owned by root and writable by no one else.
//
// The tree's etc/pkexec-standin/answer, when it exists, holds the user's answer to the
// authentication dialog of one program, "<file name> dismiss" or "<file name> refuse" (an
// action that asks, such as the wizard's); any other request is granted, as polkit grants
// an action that the active session may take without asking. Every
// request goes to var/log/pkexec-standin.log first, one line each: the user's id, the
// process id (which the granted program keeps), the program and its arguments, separated
// by tabs.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int DismissedExitCode = 126;
constexpr int RefusedExitCode = 127;

// What pkexec keeps of the caller's environment (DISPLAY and XAUTHORITY for a graphical
// action); everything else is dropped.
constexpr const char* kept[] = {"SHELL",    "LANG",        "LINGUAS",     "LANGUAGE",   "LC_COLLATE",
                                "LC_CTYPE", "LC_MESSAGES", "LC_MONETARY", "LC_NUMERIC", "LC_TIME",
                                "LC_ALL",   "TERM",        "COLORTERM",   "DISPLAY",    "XAUTHORITY"};

[[noreturn]] void refuse(const std::string& why) {
    std::fprintf(stderr, "pkexec-standin: %s\nError executing command as another user: Not authorized\n", why.c_str());
    std::exit(RefusedExitCode);
}

std::string resolved(const std::string& path) {
    char buffer[PATH_MAX];
    if (!::realpath(path.c_str(), buffer))
        return {};
    return buffer;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Owned by root and writable by no one else: only an administrator put it there.
bool rootsAlone(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && info.st_uid == 0 && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The user's answer for the program, empty when he is not asked.
std::string answerFor(const std::string& tree, const std::string& program) {
    FILE* file = std::fopen((tree + "/etc/pkexec-standin/answer").c_str(), "r");
    if (!file)
        return {};
    char name[256] = {};
    char answer[32] = {};
    const int read = std::fscanf(file, "%255s %31s", name, answer);
    std::fclose(file);
    return read == 2 && program.substr(program.rfind('/') + 1) == name ? answer : "";
}

void record(const std::string& tree, char** request) {
    ::mkdir((tree + "/var").c_str(), 0755);
    ::mkdir((tree + "/var/log").c_str(), 0755);
    const int fd =
        ::open((tree + "/var/log/pkexec-standin.log").c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, 0644);
    if (fd < 0)
        refuse("the request cannot be recorded");
    std::string line = std::to_string(::getuid()) + '\t' + std::to_string(::getpid());
    for (char** word = request; *word; ++word)
        line += std::string("\t") + *word;
    line += '\n';
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    if (!written)
        refuse("the request cannot be recorded");
}

} // namespace

int main(int argc, char* argv[]) {
    if (::geteuid() != 0)
        refuse("not installed setuid root");
    const char* root = std::getenv("KV_SYSROOT");
    const std::string tree = resolved(root ? root : "");
    if (tree.empty() || tree == "/")
        refuse("serves a private system tree only (KV_SYSROOT)");
    if (resolved("/proc/self/exe") != tree + "/usr/bin/pkexec")
        refuse("serves only the tree it lies in");
    if (!rootsAlone(tree))
        refuse("the tree is not an administrator's alone");
    if (argc < 2 || argv[1][0] != '/')
        refuse("usage: pkexec /absolute/program [arguments]");
    const std::string program = resolved(argv[1]);
    if (program.rfind(tree + "/", 0) != 0 || !rootsAlone(program) || !rootsAlone(folderOf(program)))
        refuse(std::string(argv[1]) + " is not a program of the tree's administrator");

    record(tree, argv + 1);
    const std::string answer = answerFor(tree, program);
    if (answer == "dismiss") {
        std::fprintf(stderr, "Error executing command as another user: Request dismissed\n");
        return DismissedExitCode;
    }
    if (answer == "refuse") {
        std::fprintf(stderr, "Error executing command as another user: Not authorized\n\n"
                             "This incident has been reported.\n");
        return RefusedExitCode;
    }

    // Root's own folders are the tree's, so the run leaves the real system alone.
    const std::string home = tree + "/root";
    const std::string runtime = home + "/.runtime";
    std::vector<std::string> environment;
    for (const char* name : kept) {
        if (const char* value = std::getenv(name))
            environment.push_back(std::string(name) + '=' + value);
    }
    environment.push_back("KV_SYSROOT=" + tree);
    environment.push_back("HOME=" + home);
    environment.push_back("XDG_RUNTIME_DIR=" + runtime);
    environment.push_back("USER=root");
    environment.push_back("LOGNAME=root");
    environment.push_back("PATH=/usr/sbin:/usr/bin:/sbin:/bin");
    environment.push_back("PKEXEC_UID=" + std::to_string(::getuid()));
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    if (::setgroups(0, nullptr) != 0 || ::setresgid(0, 0, 0) != 0 || ::setresuid(0, 0, 0) != 0)
        refuse(std::string("cannot become root: ") + std::strerror(errno));
    ::mkdir(home.c_str(), 0700);
    ::mkdir(runtime.c_str(), 0700);
    if (::chdir(home.c_str()) != 0)
        refuse("root's home in the tree cannot be entered");
    ::execve(argv[1], argv + 1, envp.data());
    std::fprintf(stderr, "pkexec-standin: %s cannot be run: %s\n", argv[1], std::strerror(errno));
    return RefusedExitCode;
}
