#include "counter_app/gui/program/T_main.h"

#include "components/i18n/LanguageDispatcher.h"
#include "components/tray/TrayIconView.h"
#include "counter_app/core/outputs/StatusWindowView.h"
#include "counter_app/core/text/CounterLanguage.h"
#include "counter_app/core/text/ProductNames.h"
#include "counter_app/gui/pictures/ProgramPictures.h"
#include "counter_app/gui/program/MainFormHost.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QFile>
#include <QMenu>

namespace kv {

namespace {

// The forms whose texts follow the dispatcher (the About box keeps its own).
constexpr const char* TranslatedForms[] = {"main", "counter", "options", "report", "dm", "selectconnection"};
constexpr const char* LanguageCodes[] = {"de", "en", "fr", "it"};

QList<LanguageDispatcher::Language> programLanguages() {
    QList<LanguageDispatcher::Language> languages;
    for (qsizetype i = 0; i < T_main::LanguageNames.size(); ++i) {
        LanguageDispatcher::Language language{T_main::LanguageNames.at(i), {}};
        for (const char* form : TranslatedForms) {
            const QString file = QStringLiteral(":/i18n/brimlet_%1_%2.qm")
                                     .arg(QLatin1StringView(form), QLatin1StringView(LanguageCodes[i]));
            if (QFile::exists(file))
                language.qmFiles.append(file);
        }
        languages.append(language);
    }
    return languages;
}

} // namespace

const QStringList T_main::LanguageNames = {QStringLiteral("Deutsch"), QStringLiteral("Englisch"),
                                           QStringLiteral("Französisch"), QStringLiteral("Italienisch")};

T_main::T_main(platform::Platform& platform, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint)
    , m_platform(platform)
    , m_siLangDispatcher(std::make_unique<LanguageDispatcher>(programLanguages()))
    , m_log(platform) {
    setObjectName(QStringLiteral("T_main"));
    setAttribute(Qt::WA_QuitOnClose, false);

    m_popupTray = new QMenu(this);
    m_popupTray->setObjectName(QStringLiteral("popupTray"));
    m_menuOpen = addMenuItem("menuOpen", &T_main::menuOpenClick);
    m_menuBrimlet = addMenuItem("menuBrimlet", &T_main::menuBrimletClick);
    m_menuStatistics = addMenuItem("menuStatistics", &T_main::menuStatisticsClick);
    m_menuOptions = addMenuItem("menuOptions", &T_main::menuOptionsClick);
    m_N1 = m_popupTray->addSeparator();
    m_N1->setObjectName(QStringLiteral("N1"));
    m_menuQuit = addMenuItem("menuQuit", &T_main::menuQuitClick);
    m_popupTray->setDefaultAction(m_menuOpen);

    m_trayMain = new TrayIconView(QIcon(), m_popupTray, this);
    connect(m_trayMain, &TrayIconView::triggered, this, &T_main::menuOpenClick);

    connect(m_siLangDispatcher.get(), &LanguageDispatcher::languageChanged, this, &T_main::siLangChangeLanguage);
    m_siLangDispatcher->setActiveLanguage(int(CounterLanguage::German));
    FormCreate();
}

T_main::~T_main() = default;

QAction* T_main::addMenuItem(const char* name, void (T_main::*handler)()) {
    QAction* item = m_popupTray->addAction(QString());
    item->setObjectName(QLatin1StringView(name));
    connect(item, &QAction::triggered, this, handler);
    return item;
}

void T_main::attach(MainFormHost& host, StatusWindowView& statusWindow) {
    m_host = &host;
    m_statusWindow = &statusWindow;
}

void T_main::FormCreate() {
    // No caption yet: the product name comes with the first change of language.
    hide();
    setGeometry(-100, 0, 0, 0);
    m_trayMain->icon().setIcon(ProgramPictures::mainIcon());
}

void T_main::StartMonitoring() {
    FSessionSaved = false;
    // The choice dialog and the pending events may deliver the end of the session; it has
    // then saved everything, and nothing more is to start.
    if (m_host->monitorConnectionName().isEmpty())
        m_host->ChangeConnection();
    if (m_sessionEnded)
        return;
    QCoreApplication::processEvents();
    if (m_sessionEnded)
        return;
    hide();
    if (m_host->statuswindowVisible())
        m_statusWindow->showWindow();
    m_host->startMainTimer();
    m_trayMain->activate();
    siLangChangeLanguage();
}

void T_main::siLangChangeLanguage() {
    m_menuOpen->setText(kv::tr("T_main.menuOpen"));
    m_menuBrimlet->setText(kv::tr("T_main.menuBrimlet"));
    m_menuStatistics->setText(kv::tr("T_main.menuStatistics"));
    m_menuOptions->setText(kv::tr("T_main.menuOptions"));
    m_menuQuit->setText(kv::tr("T_main.menuQuit"));
    setWindowTitle(ProductNames(m_siLangDispatcher->activeLanguage()));
}

// A shown window is not followed by hiding the application: on this desktop the application
// itself has no task-bar button (the main form is never mapped), and each window keeps out of
// the task bar or not by its own kind (the status window is a tool window).
void T_main::menuOpenClick() {
    if (!m_host)
        return;
    if (m_host->extendedStatuswindow())
        m_statusWindow->showWindow();
    else
        m_host->ShowStatusPopup();
}

void T_main::menuBrimletClick() {
    if (m_host)
        m_host->showOptionsPage(OptionsPage::Volume);
}

void T_main::menuStatisticsClick() {
    if (m_host)
        m_host->showOptionsPage(OptionsPage::Reports);
}

void T_main::menuOptionsClick() {
    if (m_host)
        m_host->showOptionsPage(OptionsPage::Settings);
}

void T_main::menuQuitClick() {
    QuitApplication();
}

void T_main::QuitApplication() {
    if (!m_host)
        return;
    platform::DialogRequest question;
    question.kind = platform::DialogKind::Confirmation;
    question.title = kv::tr("T_main.MsgDlgConfirm");
    question.text =
        kv::tr("T_main.IDS_0").replace(QStringLiteral("%s"), ProductNames(m_siLangDispatcher->activeLanguage()));
    question.buttons = {platform::DialogButton::Yes, platform::DialogButton::No};
    question.captions = {{platform::DialogButton::Yes, kv::tr("T_main.MsgDlgYes")},
                         {platform::DialogButton::No, kv::tr("T_main.MsgDlgNo")}};
    if (m_platform.dialogs().ask(question) != platform::DialogButton::Yes)
        return;
    // Also while the link is down: what the block counted before is its own, and the store
    // writes nothing for a block without traffic.
    m_host->WriteSessionBlock();
    m_host->NewSessionBlock();
    FSessionSaved = true;
    m_host->SaveSettings();
    Q_EMIT terminateRequested();
}

void T_main::FormCloseQuery() {
    if (!m_host || FSessionSaved)
        return;
    m_host->WriteSessionBlock();
    m_host->SaveSettings();
}

void T_main::EndSession() {
    if (m_sessionEnded)
        return;
    m_sessionEnded = true;
    FormCloseQuery();
}

void T_main::LogError(const QString& message) {
    m_log.LogError(message);
}

} // namespace kv
