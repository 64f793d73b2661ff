#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kv::test {

// An X display of its own, for the tests that answer a program's window as a person would.
// The server picks a free display number itself and tells it through -displayfd, so two
// servers starting at once never race for the same number. It lets every local user in:
// the programs under test run as another user than the test.
class VirtualDisplay final {
    Q_DISABLE_COPY_MOVE(VirtualDisplay)

public:
    // Starts the server and waits until it has told its number.
    VirtualDisplay();
    ~VirtualDisplay();

    // True while the server runs and has told its number.
    bool started() const { return m_server.state() == QProcess::Running && !m_name.isEmpty(); }
    // The display's name for DISPLAY (":5"); empty when the server did not start.
    const QString& name() const { return m_name; }

    // The windows shown with this title, once one shows (xdotool waits for it); empty when
    // none shows within timeoutMs.
    QStringList visibleWindows(const QString& title, int timeoutMs) const;
    // The window's title as the desktop shows it (_NET_WM_NAME, which carries what the program
    // adds to a caption; the older WM_NAME may not); empty when it cannot be read.
    QString windowName(const QString& window) const;
    // Focuses the window and presses the key in it, as a person at the keyboard would;
    // false when that does not end in time.
    bool pressKey(const QString& window, const QString& key) const;
    // Clicks the left mouse button at a place measured from the window's bottom right corner,
    // where a dialog's buttons sit whatever its size; false when that does not end in time.
    bool clickFromBottomRight(const QString& window, int left, int up) const;

private:
    QProcessEnvironment environment() const;

    QProcess m_server;
    QString m_name;
};

} // namespace kv::test
