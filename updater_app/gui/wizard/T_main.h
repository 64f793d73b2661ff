#pragma once

#include "components/widgets/WindowCentring.h"
#include "platform/Result.h"
#include "updater_app/core/machine/LanguageMenuView.h"
#include "updater_app/gui/pages/WizardPageHost.h"

#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;

namespace kv::platform {
class Platform;
}

namespace kv::updater {

class MachineStateWriter;
class T_dm;
class T_frame_InfoUeber;
class T_frame_listapps;
class WizardConfigLoader;

// The update wizard: a small fixed dialog with the side banner, the page area, the menu of
// the languages and the About box, and the Continue and Abort buttons, which the pages bind.
// Before it is shown, Prepare readies the machine and the configuration for it. Its first
// activation starts the first page; the pages reach the form through WizardPageHost.
class T_main final : public QWidget, public LanguageMenuView, public WizardPageHost {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(T_main)

public:
    // The client area, not counting the menu bar.
    static constexpr QSize ClientSize{442, 317};
    // The language items' Tags: the data module's language numbers.
    enum LanguageTag { Deutsch = 1, English, Francais, Italiano, Slovenska };

    explicit T_main(platform::Platform& platform, QWidget* parent = nullptr);
    ~T_main() override;

    // The data module comes after the form; the preparation needs it and the machine writes.
    void attach(T_dm& dm, MachineStateWriter& writer);
    // The command line the preparation reads, its parameters without the program; by
    // default this process's own, read anew at every preparation.
    void setParameters(std::optional<QStringList> parameters) { m_parameters = std::move(parameters); }

    // T_main.Prepare: true when the configuration is loaded and the wizard can run. A
    // registry error of the self-registration is returned, not caught.
    Result<bool> Prepare(bool FromTray);
    // Set when /uninstallable ended the preparation: the exit code the process ends with.
    std::optional<int> uninstallableExitCode() const { return m_exitCode; }
    void DeleteBatchFiles();
    bool EnsureConfig(bool FromTray, QString& ErrorText);

    // LanguageMenuView
    void checkLanguageItem(int language) override;

    // WizardPageHost
    platform::Platform& platform() const override { return m_platform; }
    T_dm& dm() const override;
    LanguageDispatcher& dispatcher() const override;
    MachineStateWriter& writer() const override;
    QWidget* panMain() const override { return m_panMain; }
    QPushButton* bbtnContinue() const override { return m_bbtnContinue; }
    QPushButton* bbtnAbort() const override { return m_bbtnAbort; }
    QAction* menuSprache() const override { return m_menuSprache; }
    bool debugAllUpdates() const override { return m_debugAllUpdates; }
    void bindContinue(QObject* page, std::function<void()> handler) override;
    void bindAbort(QObject* page, std::function<void()> handler) override;
    void placePage(QWidget* page) override;
    void closeWizard() override;
    bool closeRequested() const override { return m_closeRequested; }
    Result<void> ShowSelection() override;
    T_frame_summary& ShowSummary(const QString& text, bool restartNeeded) override;

    // The tray program's way of opening the wizard: shown modally, and returns once it closed
    // (at once when it closed while its first page was starting).
    void showModal();

    // At the first activation only: the first page is created and started.
    void FormActivate();
    void menuLanguageClick(QAction* item);
    void menuInfoClick();
    void siLangChangeLanguage();

    // The pages and the About box while they exist.
    T_frame_listapps* firstPage() const;
    QWidget* selectionPage() const { return m_selectionPage; }
    T_frame_summary* summaryPage() const;
    T_frame_InfoUeber* aboutBox() const;

    QAction* menuInfo() const { return m_menuInfo; }
    QAction* languageItem(LanguageTag tag) const { return m_languageItems.at(tag - 1); }
    QLabel* imageBrandLogo() const { return m_imageBrandLogo; }

Q_SIGNALS:
    // The form closed (it may be shown again only by a new wizard).
    void wizardClosed();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    void buildPanels();
    QStringList parameters() const;
    // Releases the pages and the About box, newest first, while the data module still exists.
    void FormDestroy();

    platform::Platform& m_platform;
    T_dm* m_dm = nullptr;
    MachineStateWriter* m_writer = nullptr;
    std::unique_ptr<WizardConfigLoader> m_loader;
    std::optional<QStringList> m_parameters;
    std::optional<int> m_exitCode;
    WindowCentring m_centring;
    bool m_activated = false;
    bool m_closeRequested = false;
    // Set by /debug-allupdates, cleared at the start of every preparation.
    bool m_debugAllUpdates = false;
    QMetaObject::Connection m_continueBinding;
    QMetaObject::Connection m_abortBinding;
    QPointer<T_frame_listapps> m_firstPage;
    QPointer<QWidget> m_selectionPage;
    QPointer<T_frame_summary> m_summaryPage;
    QPointer<T_frame_InfoUeber> m_aboutBox;

    QMenuBar* m_menuMain = nullptr;
    QMenu* m_MenuItem1 = nullptr;
    QMenu* m_languageMenu = nullptr;
    QAction* m_menuSprache = nullptr;
    QList<QAction*> m_languageItems;
    QAction* m_menuSeperator = nullptr;
    QAction* m_menuInfo = nullptr;
    QLabel* m_imageBrandLogo = nullptr;
    QWidget* m_panMain = nullptr;
    QFrame* m_Bevel1 = nullptr;
    QLabel* m_lblNotice = nullptr;
    QPushButton* m_bbtnContinue = nullptr;
    QPushButton* m_bbtnAbort = nullptr;
};

} // namespace kv::updater
