/*
 * Derives every folder from one root by appending fixed subpaths; setRoot overwrites any folder
 * set on its own earlier.
 */
#include "platform/fake/FakeKnownFolders.h"

#include <QFileInfo>

namespace kv::fake {

FakeKnownFolders::FakeKnownFolders(const QString& root) {
    setRoot(root);
}

void FakeKnownFolders::setRoot(const QString& root) {
    m_commonAppData = root + QStringLiteral("/var/lib");
    m_userAppData = root + QStringLiteral("/home/.local/share");
    m_temp = root + QStringLiteral("/tmp");
    m_windows = root + QStringLiteral("/usr/local/share/kvupdate/windows");
    m_system = root + QStringLiteral("/usr/local/lib/kvupdate/system");
    m_fonts = root + QStringLiteral("/usr/local/share/fonts");
    m_programPath = root + QStringLiteral("/opt/program/program");
}

QString FakeKnownFolders::programDir() const {
    // The folder holding the program file, e.g. root /r gives /r/opt/program, so it follows
    // setProgramPath.
    return QFileInfo(m_programPath).absolutePath();
}

} // namespace kv::fake
