#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace kv::test {

// A private machine for the programs run as processes: a temporary folder with the system
// root sys/ (its registry folder made), app/ for the programs, and the user's config/, data/
// and run/ folders, readable by other users so that a test can hand it over to one.
class PrivateMachine {
public:
    PrivateMachine();

    QString root() const { return m_dir.path(); }
    QString path(const QString& relative) const { return m_dir.path() + u'/' + relative; }
    QString machineHive() const { return path(QStringLiteral("sys/var/lib/kvreg/machine.reg")); }

    // Writes a file below the root, with the folders it lies in.
    bool writeFile(const QString& relative, const QByteArray& text) const;
    // A file below the root; "<missing>" when there is none.
    QByteArray readFile(const QString& relative) const;

    // Gives the system root a network of its own that counts as online whatever network the
    // host has: eth0 up with a default route, as /proc and /sys print them. The host's
    // NetworkManager would speak for the host's network, so `env` gets a system bus that
    // answers nobody. False when the files cannot be written.
    bool makeOnline(QProcessEnvironment& env) const;

    // Gives the user's folders to another user, who then runs the programs; false when
    // chown fails.
    bool handOverTo(int uid) const;

    // The environment that runs a program on this machine with no display: its system root,
    // the user's folders and home, and nothing that says it was started through pkexec.
    QProcessEnvironment environment() const;

private:
    QTemporaryDir m_dir;
};

// Whether a program the tests drive the machine with (Xvfb, xdotool, setpriv, pkexec) is
// installed on the host.
bool haveTool(const char* name);

} // namespace kv::test
