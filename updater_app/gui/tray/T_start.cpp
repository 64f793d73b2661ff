/*
 * Builds the hidden tray form and claims the single instance with this process's parameters. In
 * tray mode it also runs the tray icon, its menu and hint, the alerts and the hourly weekly test.
 * Control flows through timers: the splash timer fires once, since its handler stops it. That
 * handler starts the internet-status timer (every second) and the next-update timer (every hour)
 * and calls both handlers at once. A menu click, a double click or a later start's command line
 * leads to menuShowClick, which hands the wizard to the TrayWizardHost set from outside and pauses
 * both timers while it runs. The flags m_wizardRequested, m_quitPending and m_closed are shared by
 * menuShowClick, closeTray and installEnded, so a quit never cuts an open wizard short.
 */
#include "updater_app/gui/tray/T_start.h"

#include "components/alert/IconFile.h"
#include "components/alert/TSendalertinfo.h"
#include "components/i18n/LanguageDispatcher.h"
#include "components/osversion/WindowsName.h"
#include "components/tray/TrayIconView.h"
#include "platform/Dialogs.h"
#include "platform/InternetState.h"
#include "platform/KnownFolders.h"
#include "platform/Platform.h"
#include "updater_app/core/base/AppDir.h"
#include "updater_app/core/base/FillTemplate.h"
#include "updater_app/core/base/UpdaterLog.h"
#include "updater_app/core/config/TrayConfigLoader.h"
#include "updater_app/core/install/InstallRun.h"
#include "updater_app/core/machine/T_dm.h"
#include "updater_app/core/service/UpdaterService.h"
#include "updater_app/gui/pictures/UpdaterPictures.h"
#include "updater_app/gui/tray/TrayWizardHost.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QVBoxLayout>

namespace kv::updater {

using platform::DialogButton;
using platform::DialogKind;
using platform::DialogRequest;

const QString T_start::InstanceName = QStringLiteral("kvupdate");
const QString T_start::ProductName = QStringLiteral("kvliveupdate");
const QString T_start::HintBase = QStringLiteral("kvliveupdate - Update für kvProdukte");
const QString T_start::AlertServerName = QStringLiteral("SolwenMC");

namespace {

const QString quitSwitch = QStringLiteral("/quit");
const QString alertwindowSwitch = QStringLiteral("/alertwindow");

// Every question uses the product name as title and carries translated captions for all four
// buttons, whichever of them the request shows.
DialogRequest dialog(DialogKind kind, const QString& text, QList<DialogButton> buttons) {
    DialogRequest request;
    request.kind = kind;
    request.title = T_start::ProductName;
    request.text = text;
    request.buttons = std::move(buttons);
    request.captions = {{DialogButton::Yes, kv::tr("T_start.BTN_Yes")},
                        {DialogButton::No, kv::tr("T_start.BTN_No")},
                        {DialogButton::Retry, kv::tr("T_start.BTN_Retry")},
                        {DialogButton::Cancel, kv::tr("T_start.BTN_Cancel")}};
    return request;
}

// Names and times a timer but does not start it; FormShow and timerSplashTimer start them.
void setUpTimer(QTimer& timer, const char* name, int intervalMs) {
    timer.setObjectName(QString::fromLatin1(name));
    timer.setInterval(intervalMs);
}

} // namespace

T_start::T_start(platform::Platform& platform, const QStringList& parameters, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint)
    , m_platform(platform)
    , m_windowsName(WindowsName(platform.system().versionRecord())) {
    setObjectName(QStringLiteral("T_start"));

    // The splash: drawn on a form of height 0, so only its timers ever take effect.
    m_imageSplash = new QLabel(this);
    m_imageSplash->setObjectName(QStringLiteral("imageSplash"));
    m_imageSplash->setPixmap(UpdaterPictures::mainIcon().pixmap(48));
    m_lblSplash = new QLabel(ProductName + QStringLiteral(" ..."), this);
    m_lblSplash->setObjectName(QStringLiteral("lblSplash"));
    m_lblSplash->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    m_progbarSplash = new QProgressBar(this);
    m_progbarSplash->setObjectName(QStringLiteral("progbarSplash"));
    // One step per progress tick: 2000 / 200 gives a range of 0 to 10, so the bar is full when the
    // splash timer ends.
    m_progbarSplash->setRange(0, SplashMs / SplashProgressMs);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_imageSplash);
    layout->addWidget(m_lblSplash);
    layout->addWidget(m_progbarSplash);
    setFixedHeight(0);

    m_menuTray = new QMenu(this);
    m_menuTray->setObjectName(QStringLiteral("menuTray"));
    m_menuShow = m_menuTray->addAction(QStringLiteral("&Öffnen"));
    m_menuShow->setObjectName(QStringLiteral("menuShow"));
    m_menuTray->setDefaultAction(m_menuShow);
    m_menuClose = m_menuTray->addAction(QStringLiteral("&Beenden"));
    m_menuClose->setObjectName(QStringLiteral("menuClose"));
    connect(m_menuShow, &QAction::triggered, this, &T_start::menuShowClick);
    connect(m_menuClose, &QAction::triggered, this, &T_start::menuCloseClick);

    m_trayIcon = new TrayIconView(UpdaterPictures::mainIcon(), m_menuTray, this);
    m_trayIcon->setObjectName(QStringLiteral("trayIcon"));
    // Only a double click opens the wizard; other activation reasons are ignored here.
    connect(&m_trayIcon->icon(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            trayIconDblClick();
    });
    m_trayIcon->setHint(HintBase);

    m_alertInfo = new TSendalertinfo(platform, this);
    m_alertInfo->setObjectName(QStringLiteral("alertInfo"));
    m_alertInfo->setUsedefault(false);
    m_alertInfo->setMaxBlend(180);
    m_alertInfo->setMinBlend(0);
    m_alertInfo->setDisplayDuration(5000);
    m_alertInfo->setColor(TMColor::mclsilver);
    m_alertInfo->setWidth(0);
    m_alertInfo->setHeigth(0);

    setUpTimer(m_timerSplash, "timerSplash", SplashMs);
    setUpTimer(m_timerSplashProgress, "timerSplashProgress", SplashProgressMs);
    setUpTimer(m_timerInternetStatus, "timerInternetStatus", InternetStatusMs);
    setUpTimer(m_timerNextUpdate, "timerNextUpdate", NextUpdateMs);
    connect(&m_timerSplash, &QTimer::timeout, this, &T_start::timerSplashTimer);
    connect(&m_timerSplashProgress, &QTimer::timeout, this, &T_start::timerSplashProgressTimer);
    connect(&m_timerInternetStatus, &QTimer::timeout, this, &T_start::timerInternetStatusTimer);
    connect(&m_timerNextUpdate, &QTimer::timeout, this, &T_start::timerNextUpdateTimer);

    // The factory captures the platform by reference, so the Platform must outlive this form;
    // tests replace it through setServiceFactory.
    m_services = [&platform](const ServiceAddresses& addresses) {
        return GetUpdaterService(platform.http(), addresses, true, QString(), ServiceTimeouts(),
                                 DocumentLimits::load(platform));
    };
    // installEnded lets a waiting quit close the wizard once the install run is over.
    connect(&InstallRun::instance(), &InstallRun::ended, this, &T_start::installEnded);

    platform::SingleInstance& oneInstance = platform.singleInstance();
    // Connected before the claim, so the handler is in place once this process is the one that
    // answers later starts.
    connect(&oneInstance, &platform::SingleInstance::argumentsReceived, this, [this](const QStringList& commandLine) {
        qCInfo(lcUpdater).noquote() << "command line of a later start:" << commandLine.join(u' ');
        Q_EMIT oneInstanceCmdLineReceived(commandLine);
        answerCommandLine(commandLine);
    });
    m_claim = oneInstance.claim(InstanceName, parameters);
    // An unanswered claim is not First either, so anotherInstanceRuns is true and this process
    // still ends.
    if (m_claim == platform::SingleInstance::Claim::Unanswered)
        qCWarning(lcUpdater) << "another instance runs but did not take the command line";
}

T_start::~T_start() = default;

void T_start::FormCreate(MachineStateWriter& writer, ServiceAddresses& addresses) {
    m_addresses = &addresses;
    m_loader = std::make_unique<TrayConfigLoader>(writer, m_platform.internetState(), appDir(m_platform.folders()),
                                                  DocumentLimits::load(m_platform), addresses);
    CheckConfig();
}

bool T_start::CheckConfig() {
    // False until FormCreate has made the loader.
    return m_loader && m_loader->CheckConfig();
}

void T_start::setDataModule(T_dm& dm) {
    m_dm = &dm;
}

void T_start::InitTray(T_dm& dm) {
    setDataModule(dm);
    m_trayMode = true;
    // A missing client id is only logged; the tray starts anyway.
    if (const Result<QString> id = dm.GetClientID(); !id)
        qCWarning(lcUpdater) << "no client id:" << id.error().message;
    connect(&dm.siLangDispatcher(), &LanguageDispatcher::languageChanged, this, &T_start::siLangChangeLanguage);
    // Writes the stored language back; a failure is only logged.
    if (const Result<void> stored = dm.SetLanguage(dm.GetLanguage()); !stored)
        qCWarning(lcUpdater) << "the language is not stored:" << stored.error().message;
    // The connection above only covers later changes, so the current texts are set once here.
    siLangChangeLanguage();
    m_alertInfo->setServername(AlertServerName);
}

void T_start::siLangChangeLanguage() {
    m_menuShow->setText(kv::tr("T_start.menuShow"));
    m_menuClose->setText(kv::tr("T_start.menuClose"));
    m_lblSplash->setText(fillTemplate("T_start.IDS_22", {ProductName}));
}

void T_start::FormShow() {
    m_timerSplash.start();
    m_timerSplashProgress.start();
    m_alertInfo->setHeader(ProductName);
    m_alertInfo->setPicture(IconFile::alertPicture(UpdaterPictures::mainIcon()));
    m_alertInfo->setUseLink(false);
    m_alertInfo->setMessageText({QString(), fillTemplate("T_start.IDS_1", {ProductName})});
    m_alertInfo->setLinkbefehl(QString());
    m_alertInfo->Send();
}

void T_start::timerSplashProgressTimer() {
    // Clamped, so ticks past the maximum leave the bar full at 10.
    m_progbarSplash->setValue(std::min(m_progbarSplash->value() + 1, m_progbarSplash->maximum()));
}

void T_start::timerSplashTimer() {
    m_timerSplash.stop();
    m_timerSplashProgress.stop();
    m_timerInternetStatus.start();
    m_timerNextUpdate.start();
    hide();
    m_trayIcon->activate();
    // Both handlers run once now, so the first weekly test and the first hint do not wait a full
    // hour or a full second.
    timerNextUpdateTimer();
    timerInternetStatusTimer();
}

bool T_start::isOnline() {
    return m_platform.internetState().isOnline();
}

void T_start::timerInternetStatusTimer() {
    // The update suffix shows only while online; offline, the offline text replaces it.
    const QString suffix = m_UpdateAvailable ? kv::tr("T_start.IDS_13") : QString();
    // That system's connection state says offline even when it is not, so it never warns.
    if (m_windowsName == QLatin1String("Windows ME"))
        m_trayIcon->setHint(HintBase + suffix);
    else
        m_trayIcon->setHint(HintBase + (isOnline() ? suffix : kv::tr("T_start.IDS_15")));
}

void T_start::timerNextUpdateTimer() {
    // Nothing to test before the data module and the loader exist; m_addresses is set together
    // with the loader in FormCreate, so it is not null past this point.
    if (!m_dm || !m_loader)
        return;
    WeeklyCheck check(m_platform, *m_dm, *m_loader, *m_addresses, m_services);
    // A skipped test keeps the timer running: the next check comes an hour later.
    if (const std::optional<WeeklyCheck::Outcome> skipped = check.skipReason()) {
        m_lastOutcome = *skipped;
        qCDebug(lcUpdater) << "weekly test skipped:" << int(m_lastOutcome);
        return;
    }
    // The web-service calls keep the messages flowing; a second test must not start inside them.
    m_timerNextUpdate.stop();
    // Cleared before the test, so a test that finds nothing drops the update suffix from the hint.
    m_UpdateAvailable = false;
    m_lastOutcome = check.test();
    qCInfo(lcUpdater) << "weekly test:" << int(m_lastOutcome);
    if (m_lastOutcome == WeeklyCheck::Outcome::UpdatesFound) {
        sendUpdateAlert();
        m_UpdateAvailable = true;
    }
    // A closeTray during the test stopped the timer and set m_closed; the timer must then stay
    // stopped.
    if (!m_closed)
        m_timerNextUpdate.start();
}

void T_start::sendUpdateAlert() {
    m_alertInfo->setHeader(ProductName);
    m_alertInfo->setPicture(IconFile::alertPicture(UpdaterPictures::mainIcon()));
    m_alertInfo->setUseLink(true);
    m_alertInfo->setMessageText(
        {QString(), kv::tr("T_start.IDS_9"), kv::tr("T_start.IDS_10") + ProductName + kv::tr("T_start.IDS_11")});
    // Quoted, so a folder with blanks survives the split into program and parameters.
    m_alertInfo->setLinkbefehl(u'"' + m_platform.folders().programPath() + QStringLiteral("\" ") + alertwindowSwitch);
    m_alertInfo->Send();
}

void T_start::menuShowClick() {
    // No host yet, or the tray is already closed: nothing to open.
    if (!m_wizards || m_closed)
        return;
    // One wizard at a time: also while the question below waits for an answer.
    if (m_wizardRequested || m_wizards->isWizardOpen()) {
        m_wizards->bringWizardToFront();
        return;
    }
    m_wizardRequested = true;
    // Asks until the connection is there or the user gives up; every Retry tests again.
    while (!isOnline()) {
        const DialogButton answer = m_platform.dialogs().ask(
            dialog(DialogKind::Information, ProductName + kv::tr("T_start.IDS_2") + u'\r' + kv::tr("T_start.IDS_3"),
                   {DialogButton::Retry, DialogButton::Cancel}));
        if (answer != DialogButton::Retry || m_closed) {
            m_wizardRequested = false;
            return;
        }
    }
    // The icon is hidden only in tray mode and shown again by activate below once the wizard has
    // returned.
    const bool iconShown = m_trayMode;
    if (iconShown)
        m_trayIcon->icon().hide();
    // No weekly test and no hint update while the wizard runs.
    m_timerNextUpdate.stop();
    m_timerInternetStatus.stop();
    m_wizards->runWizard();
    m_wizardRequested = false;
    // A quit that came while the wizard ran is carried out now: with the wizard gone and
    // m_wizardRequested cleared, closeTray goes through.
    if (m_quitPending) {
        closeTray();
        return;
    }
    if (m_trayMode) {
        m_timerNextUpdate.start();
        m_timerInternetStatus.start();
        m_trayIcon->activate();
    }
}

void T_start::menuCloseClick() {
    const DialogButton answer = m_platform.dialogs().ask(dialog(
        DialogKind::Confirmation, fillTemplate("T_start.IDS_0", {ProductName}), {DialogButton::Yes, DialogButton::No}));
    if (answer == DialogButton::Yes)
        closeTray();
}

void T_start::answerCommandLine(const QStringList& commandLine) {
    // Lower-cased, so /QUIT and /quit both match; a start without parameters gives an empty first
    // item and only opens the wizard.
    const QString first = commandLine.value(0).toLower();
    if (first == quitSwitch) {
        // Only the tray program ends on it; a wizard started on its own is the user's.
        if (m_trayMode)
            closeTray();
        return;
    }
    if (first == alertwindowSwitch && m_dm) {
        // The alert was followed: the next test is due in seven days.
        if (const Result<void> recorded = m_dm->SetLastUpdate(); !recorded)
            qCWarning(lcUpdater) << "lastupdate not recorded:" << recorded.error().message;
    }
    // Every command line but /quit ends in a wizard request, which only brings an open wizard
    // forward.
    menuShowClick();
}

// An open wizard goes first. While it installs, closing it would cut a file replacement in
// half: the quit waits for the end of the run (completed or cancelled).
void T_start::closeTray() {
    // A second quit after the form closed does nothing.
    if (m_closed)
        return;
    if (m_wizards && (m_wizards->isWizardOpen() || m_wizardRequested)) {
        m_quitPending = true;
        // An installing wizard stays open; installEnded closes it when the run ends, and
        // menuShowClick then finishes the quit.
        if (m_wizards->isWizardOpen() && !m_wizards->isInstalling())
            m_wizards->closeWizard();
        return;
    }
    // Set before close(), so a test running in nested messages does not restart its timer.
    m_closed = true;
    m_quitPending = false;
    m_timerSplash.stop();
    m_timerSplashProgress.stop();
    m_timerInternetStatus.stop();
    m_timerNextUpdate.stop();
    m_trayIcon->icon().hide();
    close();
    Q_EMIT trayClosed();
}

// Only a waiting quit closes the wizard here; an install that ends without one leaves it open.
void T_start::installEnded() {
    if (m_quitPending && m_wizards && m_wizards->isWizardOpen())
        m_wizards->closeWizard();
}

} // namespace kv::updater
