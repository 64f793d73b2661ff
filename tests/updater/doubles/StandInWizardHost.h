#pragma once

#include "updater_app/gui/pages/WizardPageHost.h"

#include <QWidget>

namespace kv::updater {

// The wizard form as its pages see it, without the form's menu, logo and start-up: a window
// with the page area and the two buttons where the form has them. Tests and the install
// page's demo host pages in it; the summary it opens is kept for them to look at.
class StandInWizardHost : public WizardPageHost {
    Q_DISABLE_COPY_MOVE(StandInWizardHost)

public:
    StandInWizardHost(platform::Platform& platform, T_dm& dm, MachineStateWriter& writer);
    ~StandInWizardHost() override;

    platform::Platform& platform() const override { return m_platform; }
    T_dm& dm() const override { return m_dm; }
    LanguageDispatcher& dispatcher() const override;
    MachineStateWriter& writer() const override { return m_writer; }
    QWidget* panMain() const override { return m_panMain; }
    QPushButton* bbtnContinue() const override { return m_continue; }
    QPushButton* bbtnAbort() const override { return m_abort; }
    QAction* menuSprache() const override { return m_menuSprache; }
    bool debugAllUpdates() const override { return false; }
    void bindContinue(QObject* page, std::function<void()> handler) override;
    void bindAbort(QObject* page, std::function<void()> handler) override;
    void placePage(QWidget* page) override;
    void closeWizard() override;
    bool closeRequested() const override { return m_closed; }
    // The selection is what the tests build themselves; here the hand-over does nothing.
    Result<void> ShowSelection() override { return {}; }
    T_frame_summary& ShowSummary(const QString& text, bool restartNeeded) override;

    QWidget& window() { return m_window; }
    T_frame_summary* summary() const { return m_summary; }
    const QString& summaryText() const { return m_summaryText; }

private:
    platform::Platform& m_platform;
    T_dm& m_dm;
    MachineStateWriter& m_writer;
    QWidget m_window;
    QWidget* m_panMain = nullptr;
    QPushButton* m_continue = nullptr;
    QPushButton* m_abort = nullptr;
    QAction* m_menuSprache = nullptr;
    T_frame_summary* m_summary = nullptr;
    QString m_summaryText;
    bool m_closed = false;
};

} // namespace kv::updater
