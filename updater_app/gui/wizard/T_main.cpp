/*
 * Builds the wizard window: a fixed-size dialog with a menu bar, a logo panel on the left, a page
 * panel and Continue and Abort buttons at the bottom. The owner calls attach to hand over the data
 * module and machine writer, then Prepare, and then shows the window. The first show or activation
 * posts FormActivate, which creates the first page. Pages stack as children of m_panMain and are
 * brought forward by placePage, each page taking over the two buttons through bindContinue and
 * bindAbort. closeWizard, closeEvent and showModal share m_closeRequested, so a close asked for at
 * any point ends the modal loop or keeps it from starting.
 */
#include "updater_app/gui/wizard/T_main.h"

#include "components/i18n/LanguageDispatcher.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "updater_app/core/base/AppDir.h"
#include "updater_app/core/base/CommandLineSwitches.h"
#include "updater_app/core/base/FillTemplate.h"
#include "updater_app/core/base/UpdaterLog.h"
#include "updater_app/core/config/WizardConfigLoader.h"
#include "updater_app/core/install/BatchFiles.h"
#include "updater_app/core/machine/SelfRegistration.h"
#include "updater_app/core/machine/T_dm.h"
#include "updater_app/gui/about/T_frame_InfoUeber.h"
#include "updater_app/gui/pages/T_frame_listapps.h"
#include "updater_app/gui/pages/T_frame_listupdates.h"
#include "updater_app/gui/pages/T_frame_summary.h"
#include "updater_app/gui/pictures/UpdaterPictures.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::updater {

namespace {
const QString ProductName = QStringLiteral("kvliveupdate");
// The caption until Prepare loads the configuration and sets the product name as title.
const QString DesignCaption = QStringLiteral("kvupdate");

} // namespace

T_main::T_main(platform::Platform& platform, QWidget* parent)
    : QWidget(parent)
    , m_platform(platform) {
    setObjectName(QStringLiteral("T_main"));
    setWindowTitle(DesignCaption);
    // A dialog with the system menu only: no maximising, no resizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // The whole window and every child widget inherit this 8 point font.
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    buildMenu();
    buildPanels();
    siLangChangeLanguage();
}

// The data module no longer points its language menu at this window once the window is gone.
T_main::~T_main() {
    FormDestroy();
    if (m_dm)
        m_dm->setLanguageMenu(nullptr);
}

void T_main::FormDestroy() {
    // The About box and the pages hold the data module and the platform; they go first, the
    // newest page before the one underneath it.
    delete m_aboutBox.data();
    delete m_summaryPage.data();
    delete m_selectionPage.data();
    delete m_firstPage.data();
}

T_frame_listapps* T_main::firstPage() const {
    return m_firstPage;
}

T_frame_summary* T_main::summaryPage() const {
    return m_summaryPage;
}

T_frame_InfoUeber* T_main::aboutBox() const {
    return m_aboutBox;
}

// Valid only after attach.
T_dm& T_main::dm() const {
    Q_ASSERT(m_dm);
    return *m_dm;
}

MachineStateWriter& T_main::writer() const {
    Q_ASSERT(m_writer);
    return *m_writer;
}

LanguageDispatcher& T_main::dispatcher() const {
    return dm().siLangDispatcher();
}

void T_main::bindContinue(QObject* page, std::function<void()> handler) {
    disconnect(m_continueBinding);
    // Each page binds the button anew: the former handler is cut, and with the page as context the
    // connection ends when the page is deleted.
    m_continueBinding = connect(m_bbtnContinue, &QPushButton::clicked, page, std::move(handler));
}

void T_main::bindAbort(QObject* page, std::function<void()> handler) {
    disconnect(m_abortBinding);
    m_abortBinding = connect(m_bbtnAbort, &QPushButton::clicked, page, std::move(handler));
}

void T_main::placePage(QWidget* page) {
    // A page created elsewhere is moved onto the panel; every page sits at its top-left corner.
    if (page->parentWidget() != m_panMain)
        page->setParent(m_panMain);
    page->move(0, 0);
    page->raise();
    page->show();
    // The pages stay stacked and alive, but they differ in size: a page left visible below
    // would show around the edges of a smaller one.
    for (QWidget* other : m_panMain->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (other != page)
            other->hide();
}

void T_main::closeWizard() {
    m_closeRequested = true;
    close();
    // A close asked for while the first page starts inside the first activation may come
    // before the loop that shows a modal wizard runs; the posted second close reaches it.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void T_main::closeEvent(QCloseEvent* event) {
    m_closeRequested = true;
    // wizardClosed is sent only for an accepted close; it ends the loop of showModal.
    QWidget::closeEvent(event);
    if (event->isAccepted())
        Q_EMIT wizardClosed();
}

void T_main::showModal() {
    // A close asked for before the call keeps the loop from starting at all.
    if (m_closeRequested)
        return;
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(this, &T_main::wizardClosed, &loop, &QEventLoop::quit);
    show();
    // show can already lead to a close; exec would then wait for a signal that has passed.
    if (!m_closeRequested && isVisible())
        loop.exec();
}

// The first page starts at the first activation. Without a window manager a shown window
// may never be activated, so the first show also posts the activation.
bool T_main::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !m_activated)
        QMetaObject::invokeMethod(this, &T_main::FormActivate, Qt::QueuedConnection);
    return QWidget::event(event);
}

void T_main::FormActivate() {
    // Both the activation and the first show post this call; the flag lets only the first one
    // start the first page, and a wizard closing in between starts none.
    if (m_activated || m_closeRequested)
        return;
    m_activated = true;
    m_firstPage = new T_frame_listapps(*this, m_panMain);
    placePage(m_firstPage);
    m_firstPage->ListInstalledApps();
}

Result<void> T_main::ShowSelection() {
    auto* page = new T_frame_listupdates(*this, m_panMain);
    m_selectionPage = page;
    placePage(page);
    Result<void> shown = page->ShowSelection();
    if (!shown) {
        // A half-built page must not stay: its panels would still take clicks and enable
        // Continue. The first page shows again, with its error status; only Abort leaves.
        delete page;
        m_selectionPage = nullptr;
        // The last direct child left on the panel after the deletion is the page shown again.
        const QList<QWidget*> pages = m_panMain->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        if (!pages.isEmpty())
            placePage(pages.last());
    }
    return shown;
}

T_frame_summary& T_main::ShowSummary(const QString& text, bool restartNeeded) {
    auto* page = new T_frame_summary(*this, m_panMain);
    m_summaryPage = page;
    // RestartNeeded is set before the page shows the text.
    page->RestartNeeded = restartNeeded;
    placePage(page);
    page->ShowSummary(text);
    return *page;
}

void T_main::menuInfoClick() {
    // The About box is made once and kept; later clicks show the same one.
    if (!m_aboutBox)
        m_aboutBox = new T_frame_InfoUeber(*this, this);
    m_aboutBox->exec();
}

void T_main::buildMenu() {
    m_menuMain = new QMenuBar(this);
    m_menuMain->setObjectName(QStringLiteral("menuMain"));
    m_MenuItem1 = m_menuMain->addMenu(QString());
    m_MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    m_languageMenu = m_MenuItem1->addMenu(QString());
    m_menuSprache = m_languageMenu->menuAction();
    m_menuSprache->setObjectName(QStringLiteral("menuSprache"));
    const std::pair<const char*, const char*> items[] = {{"menuDeutsch", "Deutsch"},
                                                         {"menuEnglish", "English"},
                                                         {"menuFrancais", "Francais"},
                                                         {"menuItaliano", "Italiano"},
                                                         {"menuSlovenska", "Slovenská"}};
    // The items take consecutive numbers from Deutsch in the order listed; checkLanguageItem and
    // menuLanguageClick use these numbers as language values.
    int tag = Deutsch;
    for (const auto& [name, caption] : items) {
        QAction* item = m_languageMenu->addAction(QString::fromUtf8(caption));
        item->setObjectName(QString::fromLatin1(name));
        item->setData(tag++);
        item->setCheckable(true);
        // Capturing the item lets one handler serve all five entries.
        connect(item, &QAction::triggered, this, [this, item] { menuLanguageClick(item); });
        m_languageItems.append(item);
    }
    m_languageItems.first()->setChecked(true);
    m_menuSeperator = m_MenuItem1->addSeparator();
    m_menuSeperator->setObjectName(QStringLiteral("menuSeperator"));
    m_menuInfo = m_MenuItem1->addAction(QString());
    m_menuInfo->setObjectName(QStringLiteral("menuInfo"));
    connect(m_menuInfo, &QAction::triggered, this, &T_main::menuInfoClick);
    // The preparation shows the language menu once it has set the stored language.
    m_menuSprache->setVisible(false);
    m_menuSeperator->setVisible(false);
}

void T_main::buildPanels() {
    auto* client = new QWidget(this);
    // The fixed client size, together with SetFixedSize below, keeps the dialog from resizing; the
    // panels use absolute geometry inside it.
    client->setFixedSize(ClientSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menuMain);
    layout->addWidget(client);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    constexpr int BottomHeight = 47;
    constexpr int LeftWidth = 110;
    // The page panel fills the client height above the 47-pixel button strip and the width right
    // of the 110-pixel logo column.
    const int pageHeight = ClientSize.height() - BottomHeight;

    auto* left = new QWidget(client);
    left->setGeometry(0, 0, LeftWidth, pageHeight);
    auto* lowered = new QFrame(left);
    lowered->setFrameShape(QFrame::Panel);
    lowered->setFrameShadow(QFrame::Sunken);
    lowered->setLineWidth(1);
    lowered->setGeometry(4, 4, 102, 262);
    m_imageBrandLogo = new QLabel(lowered);
    m_imageBrandLogo->setObjectName(QStringLiteral("imageBrandLogo"));
    m_imageBrandLogo->setGeometry(1, 1, 100, 260);
    m_imageBrandLogo->setScaledContents(true);

    m_panMain = new QWidget(client);
    m_panMain->setObjectName(QStringLiteral("panMain"));
    m_panMain->setGeometry(LeftWidth, 0, ClientSize.width() - LeftWidth, pageHeight);

    auto* bottom = new QWidget(client);
    bottom->setGeometry(0, pageHeight, ClientSize.width(), BottomHeight);
    m_Bevel1 = new QFrame(bottom);
    m_Bevel1->setObjectName(QStringLiteral("Bevel1"));
    m_Bevel1->setFrameShape(QFrame::HLine);
    m_Bevel1->setFrameShadow(QFrame::Sunken);
    m_Bevel1->setGeometry(11, 5, 420, 2);
    m_lblNotice = new QLabel(QStringLiteral("© Solwen"), bottom);
    m_lblNotice->setGeometry(11, 19, 200, 13);
    m_lblNotice->setEnabled(false);
    m_bbtnContinue = new QPushButton(bottom);
    m_bbtnContinue->setObjectName(QStringLiteral("bbtnContinue"));
    // Continue starts disabled; Abort at 356 leaves 4 pixels after Continue, which ends at 352.
    m_bbtnContinue->setGeometry(277, 15, 75, 23);
    m_bbtnContinue->setEnabled(false);
    m_bbtnAbort = new QPushButton(bottom);
    m_bbtnAbort->setObjectName(QStringLiteral("bbtnAbort"));
    m_bbtnAbort->setGeometry(356, 15, 75, 23);
}

// Centred on the screen the first time it shows; where the user moves it afterwards stays.
void T_main::showEvent(QShowEvent* event) {
    m_centring.centreOnFirstShow(*this, screen());
    QWidget::showEvent(event);
    // Posted, so the first page starts after the show has finished.
    if (!m_activated)
        QMetaObject::invokeMethod(this, &T_main::FormActivate, Qt::QueuedConnection);
}

void T_main::attach(T_dm& dm, MachineStateWriter& writer) {
    m_dm = &dm;
    m_writer = &writer;
    // The loader reads and writes the data module's document and service addresses, so attach must
    // run before Prepare.
    m_loader = std::make_unique<WizardConfigLoader>(writer, m_platform.internetState(), m_platform.dialogs(),
                                                    appDir(m_platform.folders()), DocumentLimits::load(m_platform),
                                                    dm.XMLDocument(), dm.addresses());
    // The data module keeps a pointer to this window until the destructor clears it.
    dm.setLanguageMenu(this);
    connect(&dm.siLangDispatcher(), &LanguageDispatcher::languageChanged, this, &T_main::siLangChangeLanguage);
}

QStringList T_main::parameters() const {
    // Without parameters set, the process's own arguments count, minus the program path in the
    // first place.
    return m_parameters ? *m_parameters : QCoreApplication::arguments().mid(1);
}

void T_main::DeleteBatchFiles() {
    for (const QString& deleted : BatchFiles::DeleteBatchFiles(m_platform, appDir(m_platform.folders())))
        qCInfo(lcUpdater) << "deleted the finished replacement script" << deleted;
}

bool T_main::EnsureConfig(bool FromTray, QString& ErrorText) {
    Q_ASSERT(m_loader);
    return m_loader->EnsureConfig(FromTray, ErrorText);
}

Result<bool> T_main::Prepare(bool FromTray) {
    Q_ASSERT(m_dm);
    // Cleared first, so an earlier uninstallable answer does not linger when this preparation ends
    // differently.
    m_exitCode.reset();
    DeleteBatchFiles();
    // Reset before any early return, so a failed preparation keeps no debug switch from an earlier
    // run.
    m_debugAllUpdates = false;
    // A failure in either registration step ends the preparation with that error before the
    // switches are read.
    if (Result<void> deleted = SelfRegistration::deleteFormerEntry(m_platform); !deleted)
        return deleted.error();
    // The Slovenská entry stays hidden in every prepared wizard.
    languageItem(Slovenska)->setVisible(false);
    if (Result<void> written = SelfRegistration::writeOwnEntry(m_platform, appDir(m_platform.folders())); !written)
        return written.error();

    const CommandLineSwitches::Preparation switches = CommandLineSwitches::preparation(parameters());
    m_debugAllUpdates = switches.debugAllUpdates;
    // With the uninstallable switch the preparation stops here: the result is false, and
    // uninstallableExitCode, read by the caller, holds the code to exit with.
    if (switches.uninstallable) {
        const Result<int> code = SelfRegistration::uninstallableExitCode(m_platform);
        if (!code)
            return code.error();
        m_exitCode = *code;
        return false;
    }

    if (Result<void> stored = m_dm->SetLanguage(m_dm->GetLanguage()); !stored)
        qCWarning(lcUpdater) << "the language is not stored:" << stored.error().message;
    m_menuSprache->setVisible(true);
    m_menuSeperator->setVisible(true);

    QString ErrorText;
    // Only a loaded configuration brings the banner, the product title and the composed About
    // text.
    if (EnsureConfig(FromTray, ErrorText)) {
        m_imageBrandLogo->setPixmap(UpdaterPictures::banner());
        setWindowTitle(ProductName);
        m_menuInfo->setText(fillTemplate("T_main.IDS_7", {ProductName}));
        return true;
    }
    // From the tray no box is shown; otherwise an empty error text means there is nothing to tell.
    if (!FromTray && !ErrorText.isEmpty()) {
        platform::DialogRequest box;
        box.kind = platform::DialogKind::Error;
        box.title = kv::tr("T_main.MsgDlgError");
        box.text = ErrorText;
        box.buttons = {platform::DialogButton::Ok};
        box.captions = {{platform::DialogButton::Ok, kv::tr("T_main.MsgDlgOK")}};
        m_platform.dialogs().ask(box);
    }
    return false;
}

void T_main::checkLanguageItem(int language) {
    // Exactly the item whose number equals the language stays checked; an unknown number leaves
    // none checked.
    for (QAction* item : std::as_const(m_languageItems))
        item->setChecked(item->data().toInt() == language);
}

void T_main::menuLanguageClick(QAction* item) {
    // Before attach there is no data module to store the choice in.
    if (!m_dm)
        return;
    // Only the stored language changes here; the texts follow through languageChanged once it is
    // sent.
    if (Result<void> stored = m_dm->SetLanguage(item->data().toInt()); !stored)
        qCWarning(lcUpdater) << "the language is not stored:" << stored.error().message;
}

// The caption is not translated; the composed menu text is rebuilt here.
void T_main::siLangChangeLanguage() {
    m_MenuItem1->setTitle(kv::tr("T_main.MenuItem1"));
    m_menuSprache->setText(kv::tr("T_main.menuSprache"));
    m_menuInfo->setText(fillTemplate("T_main.IDS_7", {ProductName}));
    m_bbtnContinue->setText(kv::tr("T_main.bbtnContinue"));
    m_bbtnAbort->setText(kv::tr("T_main.bbtnAbort"));
}

} // namespace kv::updater
