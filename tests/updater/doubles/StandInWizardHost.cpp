/*
 * Builds a bare window that stands in for the wizard form: a page area and Continue and Abort
 * buttons at fixed positions, plus a language action, while the platform, dm and writer references
 * are handed through unchanged. Pages are put into the page area with placePage and bind their
 * handlers to the two buttons. They may then ask to close, which is only recorded and the window
 * closed, or to show a summary, whose page and text are kept for callers to inspect afterwards.
 */
#include "tests/updater/doubles/StandInWizardHost.h"

#include "updater_app/core/machine/T_dm.h"
#include "updater_app/gui/pages/T_frame_summary.h"

#include <QAction>
#include <QPushButton>

namespace kv::updater {

StandInWizardHost::StandInWizardHost(platform::Platform& platform, T_dm& dm, MachineStateWriter& writer)
    : m_platform(platform)
    , m_dm(dm)
    , m_writer(writer) {
    m_window.setWindowTitle(QStringLiteral("Update"));
    m_window.setFixedSize(442, 317);
    m_panMain = new QWidget(&m_window);
    // The page area starts 110 pixels in and ends at 270, so the buttons at y 282 sit below it.
    m_panMain->setGeometry(110, 0, 332, 270);
    m_continue = new QPushButton(QStringLiteral("Weiter >"), &m_window);
    m_continue->setGeometry(277, 282, 75, 23);
    // As on the form: the first page enables Continue once there is something to go on with.
    m_continue->setEnabled(false);
    m_abort = new QPushButton(QStringLiteral("Abbrechen"), &m_window);
    m_abort->setGeometry(356, 282, 75, 23);
    m_menuSprache = new QAction(&m_window);
}

StandInWizardHost::~StandInWizardHost() = default;

LanguageDispatcher& StandInWizardHost::dispatcher() const {
    return m_dm.siLangDispatcher();
}

void StandInWizardHost::bindContinue(QObject* page, std::function<void()> handler) {
    // Every earlier clicked connection is dropped first so that only the newest page's handler
    // runs; with the page as context, Qt also drops the connection when that page is destroyed.
    QObject::disconnect(m_continue, &QPushButton::clicked, nullptr, nullptr);
    QObject::connect(m_continue, &QPushButton::clicked, page, std::move(handler));
}

void StandInWizardHost::bindAbort(QObject* page, std::function<void()> handler) {
    QObject::disconnect(m_abort, &QPushButton::clicked, nullptr, nullptr);
    QObject::connect(m_abort, &QPushButton::clicked, page, std::move(handler));
}

void StandInWizardHost::placePage(QWidget* page) {
    // rect() is in the area's own coordinates, so the page fills the area from 0,0; raise puts it
    // above pages placed earlier that are still children.
    page->setGeometry(m_panMain->rect());
    page->show();
    page->raise();
}

void StandInWizardHost::closeWizard() {
    m_closed = true;
    m_window.close();
}

T_frame_summary& StandInWizardHost::ShowSummary(const QString& text, bool restartNeeded) {
    // Each call creates a new summary page owned by the page area; RestartNeeded is set before the
    // page is given its text.
    m_summary = new T_frame_summary(*this, m_panMain);
    m_summary->RestartNeeded = restartNeeded;
    m_summaryText = text;
    placePage(m_summary);
    m_summary->ShowSummary(text);
    return *m_summary;
}

} // namespace kv::updater
