/*
 * Declares known folders a test controls: every getter returns the stored string unchecked, and
 * only programDir is computed, from programPath.
 */
#pragma once

#include "platform/KnownFolders.h"

namespace kv::fake {

// Folders below one root that the test chooses (usually a QTemporaryDir); each can be
// set on its own.
class FakeKnownFolders final : public platform::KnownFolders {
public:
    // With no root given the folders lie under /nonexistent.
    explicit FakeKnownFolders(const QString& root = QStringLiteral("/nonexistent"));

    QString commonAppData() const override { return m_commonAppData; }
    QString userAppData() const override { return m_userAppData; }
    QString temp() const override { return m_temp; }
    QString windows() const override { return m_windows; }
    QString system() const override { return m_system; }
    QString fonts() const override { return m_fonts; }
    QString programPath() const override { return m_programPath; }
    QString programDir() const override;

    // Resets all seven folders at once, so call it before any single setter.
    void setRoot(const QString& root);
    // Only four folders have their own setter; windows, system and fonts change only through
    // setRoot.
    void setCommonAppData(const QString& path) { m_commonAppData = path; }
    void setUserAppData(const QString& path) { m_userAppData = path; }
    void setTemp(const QString& path) { m_temp = path; }
    void setProgramPath(const QString& path) { m_programPath = path; }

private:
    QString m_commonAppData, m_userAppData, m_temp, m_windows, m_system, m_fonts, m_programPath;
};

} // namespace kv::fake
