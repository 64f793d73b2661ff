#include "updater_app/gui/tray/ModalWizard.h"

#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "updater_app/core/base/UpdaterLog.h"
#include "updater_app/core/install/InstallRun.h"
#include "updater_app/gui/wizard/T_main.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

#include <memory>

namespace kv::updater {

namespace {

// Ends the modal run when the wizard closes or hides itself, whichever way it does; a
// minimised wizard (a hide the window system sends) is still open.
class ClosingWatch final : public QObject {
public:
    explicit ClosingWatch(QEventLoop& loop)
        : m_loop(loop) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && !event->spontaneous())
            m_loop.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& m_loop;
};

} // namespace

ModalWizard::ModalWizard(platform::Platform& platform, T_dm& dm, MachineStateWriter& writer)
    : m_platform(platform)
    , m_dm(dm)
    , m_writer(writer) {
}

ModalWizard::~ModalWizard() = default;

bool ModalWizard::isWizardOpen() const {
    const T_main* wizard = m_current.data();
    return wizard != nullptr && wizard->isVisible();
}

void ModalWizard::bringWizardToFront() {
    if (!isWizardOpen())
        return;
    m_current->setWindowState(m_current->windowState() & ~Qt::WindowMinimized);
    m_current->raise();
    m_current->activateWindow();
}

void ModalWizard::runWizard() {
    if (m_current)
        return;
    auto wizard = std::make_unique<T_main>(m_platform);
    wizard->attach(m_dm, m_writer);
    m_current = wizard.get();
    m_closeRequested = false;
    const Result<bool> prepared = wizard->Prepare(true);
    if (!prepared) {
        // The self-registration could not write the machine hive: nothing the wizard
        // installs could be recorded either.
        qCCritical(lcUpdater).noquote() << prepared.error().message;
        platform::DialogRequest box;
        box.kind = platform::DialogKind::Error;
        box.title = QStringLiteral("kvliveupdate");
        box.text = prepared.error().message;
        m_platform.dialogs().ask(box);
        m_current = nullptr;
        return;
    }
    if (const std::optional<int> code = wizard->uninstallableExitCode()) {
        m_current = nullptr;
        QCoreApplication::exit(*code);
        return;
    }
    // The result is not consulted: without a configuration the first page tries the
    // connection itself.
    QEventLoop loop;
    ClosingWatch watch(loop);
    wizard->installEventFilter(&watch);
    wizard->setWindowModality(Qt::ApplicationModal);
    wizard->show();
    if (!m_closeRequested && wizard->isVisible())
        loop.exec();
    if (!m_current) {
        // It deleted itself on closing.
        (void)wizard.release();
        return;
    }
    wizard->removeEventFilter(&watch);
    wizard->hide();
    m_current = nullptr;
}

void ModalWizard::closeWizard() {
    m_closeRequested = true;
    if (m_current)
        m_current->close();
}

bool ModalWizard::isInstalling() const {
    return InstallRun::instance().isRunning();
}

} // namespace kv::updater
