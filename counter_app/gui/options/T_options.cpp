/*
 * Builds the options window and switches among its pages. The window is frameless and of fixed
 * size, with its own caption bar above a splitter. The splitter holds a banner pane and a right
 * pane with tool buttons over a stacked widget of five pages, in OptionsPage order. The
 * information, help and report pages are built by ensurePage when first turned to. addBrowser and
 * buildReportPage then give them what PrepareWindow, ApplyLanguage and showStoredSessions would
 * have left, read from m_prepared, m_languageApplied and the remembered session store.
 * PrepareWindow is meant to run once after setup, and most view calls from the data module are
 * passed on to the volume, settings or report page.
 */
#include "counter_app/gui/options/T_options.h"

#include "components/FileVersion.h"
#include "components/i18n/LanguageDispatcher.h"
#include "components/widgets/PixelLayout.h"
#include "counter_app/core/monitor/MonitorSettings.h"
#include "counter_app/core/report/SessionDeletion.h"
#include "counter_app/core/text/CounterLanguage.h"
#include "counter_app/core/text/ProductNames.h"
#include "counter_app/gui/controls/ToolBarButton.h"
#include "counter_app/gui/info/HtmlBrowser.h"
#include "counter_app/gui/info/HtmlPages.h"
#include "counter_app/gui/info/T_info.h"
#include "counter_app/gui/options/OptionsCaptionBar.h"
#include "counter_app/gui/options/OptionsSettingsPage.h"
#include "counter_app/gui/options/OptionsVolumePage.h"
#include "counter_app/gui/pictures/ProgramPictures.h"
#include "counter_app/gui/report/OptionsReportPage.h"
#include "platform/KnownFolders.h"
#include "platform/Platform.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Resources of a static library are linked only when something names their initialiser.
static void initOptionsPictures() {
    Q_INIT_RESOURCE(options_pictures);
}

namespace kv {

namespace {

constexpr int leftPaneWidth = 131;
constexpr int toolBarHeight = 76;
constexpr int toolBarBorder = 10;
constexpr int toolButtonWidth = 79;
constexpr int toolButtonHeight = 56;
constexpr int toolButtonSpacer = 8;
// Room above a tool button's glyph and below its caption.
constexpr int toolButtonPadding = 8;
// The info glyph is appended after the four tool glyphs, so index 4 exists only once PrepareWindow
// adds it; until then addToolButton's bounds check leaves btnSupport without an icon.
constexpr int infoButtonImage = 4;

const QString bannerResource = QStringLiteral(":/pictures/options_banner.png");
const QString infoButtonResource = QStringLiteral(":/pictures/options_infobutton.png");
const std::array<QString, 4> toolGlyphResources{
    QStringLiteral(":/pictures/options_volume.png"), QStringLiteral(":/pictures/options_reports.png"),
    QStringLiteral(":/pictures/options_settings.png"), QStringLiteral(":/pictures/options_help.png")};

// The tool buttons by page, with the image of imglistMain each shows.
struct ToolButton {
    const char* name;
    int image;
};
// Entry i belongs to page i of the stacked widget: the information page uses the late info glyph,
// and the other four use glyphs 0 to 3 in the order the constructor reads them.
constexpr std::array<ToolButton, OptionsPageCount> toolButtons{
    {{"btnSupport", infoButtonImage}, {"btnBrimlet", 0}, {"btnProtocol", 1}, {"btnOptions", 2}, {"btnHelp", 3}}};

void paintWhite(QWidget* widget) {
    // Without auto fill the widget shows its parent's or the style's ground; Base is set too, for
    // widgets that paint their ground with that role.
    widget->setAutoFillBackground(true);
    QPalette white = widget->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    widget->setPalette(white);
}

} // namespace

T_options::T_options(platform::Platform& platform, LanguageDispatcher& languages, bool machineSettingsWritable,
                     QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_platform(platform)
    , m_languages(languages)
    , m_machineSettingsWritable(machineSettingsWritable) {
    // The resources must be registered before the glyphs below are read from them.
    initOptionsPictures();
    setObjectName(QStringLiteral("T_options"));
    // The desktop's title bar has no room for the info button, so the window draws its own
    // caption bar above the client area and takes no frame from the desktop.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Laid out in pixels for an 8 point font at 96 dpi, whatever the desktop's font.
    setFixedSize(ClientWidth, OptionsCaptionBar::Height + ClientHeight);
    setFont(pixelFont("Arial", 11));
    paintWhite(this);

    // This must come before buildRightPane, whose addToolButton picks each button's icon from this
    // list by index.
    for (const QString& resource : toolGlyphResources)
        m_imglistMain.append(QPixmap::fromImage(ProgramPictures::readPng(resource)));

    m_splitterMain = new QSplitter(Qt::Horizontal, this);
    m_splitterMain->setObjectName(QStringLiteral("splitterMain"));
    m_splitterMain->setHandleWidth(0); // no visible bar, and nothing to drag
    m_splitterMain->setChildrenCollapsible(false);
    // The splitter fills the fixed window below the caption bar, so the two share no pixels.
    m_splitterMain->setGeometry(0, OptionsCaptionBar::Height, ClientWidth, ClientHeight);
    m_splitterMain->addWidget(buildLeftPane());
    m_splitterMain->addWidget(buildRightPane());
    // This gives 131 pixels to the banner and 568 - 131 = 437 to the pages.
    m_splitterMain->setSizes({leftPaneWidth, ClientWidth - leftPaneWidth});

    m_captionBar = new OptionsCaptionBar(this);
    // The box runs its own loop: it opens once the press on the button has been handled.
    connect(m_captionBar, &OptionsCaptionBar::infoButtonPressed, this, &T_options::showAboutBox, Qt::QueuedConnection);
    connect(m_captionBar, &OptionsCaptionBar::closeClicked, this, &QWidget::close);

    connect(&m_languages, &LanguageDispatcher::languageChanged, this, &T_options::siLangChangeLanguage);
    // This sets the captions for the language active at construction; ApplyLanguage first runs
    // from PrepareWindow.
    retranslate();
}

T_options::~T_options() = default;

QWidget* T_options::buildLeftPane() {
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("paneBrand"));
    pane->setFixedWidth(leftPaneWidth);
    paintWhite(pane);
    // The banner label covers the whole pane but stays empty until loadBanner, and the version
    // label is created after it so it is drawn on top.
    m_imgBrand = new QLabel(pane);
    m_imgBrand->setObjectName(QStringLiteral("imgBrand"));
    m_imgBrand->setGeometry(0, 0, leftPaneWidth, ClientHeight);
    // The placeholder text is replaced by the real version in PrepareWindow.
    m_lblVersion = new QLabel(QStringLiteral("Version: V0.0.0.0"), pane);
    m_lblVersion->setObjectName(QStringLiteral("lblVersion"));
    m_lblVersion->setFont(pixelFont("Arial", 11));
    // A translucent ground lets the banner show behind the text.
    m_lblVersion->setAttribute(Qt::WA_TranslucentBackground);
    QPalette grey = m_lblVersion->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    m_lblVersion->setPalette(grey);
    m_lblVersion->move(6, 370);
    m_lblVersion->adjustSize();
    return pane;
}

QWidget* T_options::buildRightPane() {
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("paneMain"));
    paintWhite(pane);

    m_toolbarMain = new QWidget(pane);
    m_toolbarMain->setObjectName(QStringLiteral("toolbarMain"));
    m_toolbarMain->setGeometry(0, 0, ClientWidth - leftPaneWidth, toolBarHeight);
    paintWhite(m_toolbarMain);
    // A button whose caption changed its size asks the bar for another layout.
    m_toolbarMain->installEventFilter(this);
    // The ids equal the page numbers; exclusivity keeps exactly one button down when one is
    // clicked.
    m_toolGroup = new QButtonGroup(this);
    m_toolGroup->setExclusive(true);
    for (int page = 0; page < int(toolButtons.size()); ++page)
        m_toolButtons[std::size_t(page)] = addToolButton(m_toolbarMain, toolButtons[std::size_t(page)].name, page);
    // This only sets the button's state; the clicked slots below do not run for it.
    toolButton(OptionsPage::Information)->setChecked(true);
    connect(toolButton(OptionsPage::Information), &QToolButton::clicked, this, &T_options::btnSupportClick);
    connect(toolButton(OptionsPage::Volume), &QToolButton::clicked, this, &T_options::btnBrimletClick);
    connect(toolButton(OptionsPage::Reports), &QToolButton::clicked, this, &T_options::btnProtocolClick);
    connect(toolButton(OptionsPage::Settings), &QToolButton::clicked, this, &T_options::btnOptionsClick);
    connect(toolButton(OptionsPage::Help), &QToolButton::clicked, this, &T_options::btnHelpClick);

    m_pagecontrolMain = new QStackedWidget(pane);
    m_pagecontrolMain->setObjectName(QStringLiteral("pagecontrolMain"));
    m_pagecontrolMain->setGeometry(0, toolBarHeight, ClientWidth - leftPaneWidth, ClientHeight - toolBarHeight);
    m_pagecontrolMain->setFont(pixelFont("Verdana", 11));
    paintWhite(m_pagecontrolMain);
    // Captions of a larger font or another style may need more room than the page has.
    auto* settingsScroll = new QScrollArea;
    settingsScroll->setObjectName(QStringLiteral("scrollOptions"));
    settingsScroll->setFrameShape(QFrame::NoFrame);
    settingsScroll->setWidgetResizable(true);
    settingsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tabSupport = new QWidget;
    m_tabSupport->setObjectName(QStringLiteral("tabSupport"));
    m_volumePage = new OptionsVolumePage;
    m_reportPlaceholder = new QWidget;
    m_settingsPage = new OptionsSettingsPage;
    paintWhite(m_settingsPage);
    settingsScroll->setWidget(m_settingsPage);
    m_tabHelp = new QWidget;
    m_tabHelp->setObjectName(QStringLiteral("tabHelp"));
    // Insertion order is the page number: 0 information, 1 volume, 2 report placeholder, 3
    // settings, 4 help; showPage and selectPage use int(page) as the index.
    for (QWidget* page :
         std::initializer_list<QWidget*>{m_tabSupport, m_volumePage, m_reportPlaceholder, settingsScroll, m_tabHelp}) {
        paintWhite(page);
        m_pagecontrolMain->addWidget(page);
    }
    // Settings is one of the two pages built at start; the information, report and help pages hold
    // nothing until ensurePage builds them.
    m_pagecontrolMain->setCurrentIndex(int(OptionsPage::Settings));
    return pane;
}

QToolButton* T_options::addToolButton(QWidget* bar, const char* name, int index) {
    auto* button = new ToolBarButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    // This is only a first placement, which layoutToolBar replaces; for example, index 2 lands at
    // x = 10 + 2 * (79 + 8) = 184.
    button->setGeometry(toolBarBorder + index * (toolButtonWidth + toolButtonSpacer), toolBarBorder, toolButtonWidth,
                        toolButtonHeight);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(32, 32));
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    const int image = toolButtons[std::size_t(index)].image;
    // btnSupport asks for image 4 while the list holds 4 glyphs, so it gets its icon later, in
    // PrepareWindow.
    if (image < m_imglistMain.size())
        button->setIcon(QIcon(m_imglistMain.at(image)));
    m_toolGroup->addButton(button, index);
    return button;
}

HtmlBrowser* T_options::addBrowser(QWidget* page, const char* name, int textId) {
    // The page's own layout below takes ownership of the browser.
    auto* browser = new HtmlBrowser(m_platform.programs());
    browser->setObjectName(QString::fromLatin1(name));
    // The page is all browser.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    // What the preparation and the last change of language would have left in it.
    if (m_prepared)
        browser->NavigateBlank();
    if (m_languageApplied)
        loadHtmlPage(*browser, textId + m_languages.activeLanguage());
    return browser;
}

void T_options::ensurePage(OptionsPage page) {
    // Every case checks for an existing page first, so calling this again for a built page does
    // nothing.
    switch (page) {
    case OptionsPage::Information:
        if (m_wwwInfo == nullptr)
            m_wwwInfo = addBrowser(m_tabSupport, "wwwInfo", InfoPageId);
        break;
    case OptionsPage::Help:
        if (m_wwwHelp == nullptr)
            m_wwwHelp = addBrowser(m_tabHelp, "wwwHelp", HelpPageId);
        break;
    case OptionsPage::Reports:
        if (m_reportPage == nullptr)
            buildReportPage();
        break;
    case OptionsPage::Volume:
    case OptionsPage::Settings:
        break;
    }
}

void T_options::buildReportPage() {
    m_reportPage = new OptionsReportPage;
    paintWhite(m_reportPage);
    const int index = m_pagecontrolMain->indexOf(m_reportPlaceholder);
    // The report page takes the placeholder's index, so the stack index still equals
    // OptionsPage::Reports.
    m_pagecontrolMain->insertWidget(index, m_reportPage);
    m_pagecontrolMain->removeWidget(m_reportPlaceholder);
    // removeWidget only takes the placeholder out of the stack; it is deleted here, and the
    // pointer is cleared so that nothing reaches it later.
    delete m_reportPlaceholder;
    m_reportPlaceholder = nullptr;
    if (m_prepared)
        m_reportPage->setDeleteEnabled(m_machineSettingsWritable);
    if (m_sessionStore != nullptr)
        m_reportPage->showStoredSessions(*m_sessionStore, m_platform.dialogs(), m_sessionBytes);
}

SettingsControls& T_options::settingsControls() {
    return *m_settingsPage;
}

void T_options::attachSettings(SettingsHandlers& handlers, const MonitorSettings& settings) {
    m_settingsPage->setSettingsHandlers(&handlers);
    // Only the pointer is kept, for PrepareWindow to read FLanguage; the settings must outlive
    // this window.
    m_settings = &settings;
}

void T_options::setAboutBox(T_info* box) {
    // A null box clears the function, so the info button then opens nothing.
    if (box == nullptr)
        m_aboutBox = nullptr;
    else
        m_aboutBox = [box]() -> T_info& {
            return *box;
        };
}

void T_options::setAboutBox(std::function<T_info&()> create) {
    m_aboutBox = std::move(create);
}

void T_options::showAboutBox() {
    // exec runs the box modally; an unset function leaves the press without effect.
    if (m_aboutBox)
        m_aboutBox().exec();
}

void T_options::setChangeConnection(std::function<void()> change) {
    m_settingsPage->setChangeInterface(std::move(change));
}

void T_options::setAlarmImages(const QPixmap& noAlert, const QPixmap& alertsSet) {
    m_volumePage->setAlarmImages(noAlert, alertsSet);
}

void T_options::PrepareWindow() {
    // The machine-wide settings can only be changed by a process that may write them.
    m_settingsPage->setInterfaceChangeEnabled(m_machineSettingsWritable);
    // A report page built before preparation gets its delete right here; one built later gets it
    // in buildReportPage.
    if (m_reportPage != nullptr)
        m_reportPage->setDeleteEnabled(m_machineSettingsWritable);
    m_lblVersion->setText(QStringLiteral("Version: V") + GetFileVersionString(m_platform.folders().programPath()));
    m_lblVersion->adjustSize();
    // The size check makes a repeated call append nothing and puts the info glyph at index 4,
    // where toolButtons expects it.
    if (m_imglistMain.size() == infoButtonImage) {
        const QPixmap infoButton = QPixmap::fromImage(ProgramPictures::readPng(infoButtonResource));
        m_imglistMain.append(infoButton);
        // The button was given its icon earlier, so the glyph is set on it directly.
        toolButton(OptionsPage::Information)->setIcon(QIcon(infoButton));
    }
    // This flag must be set before loadBanner, which returns early until the window is prepared; a
    // hidden window decodes the banner in showEvent.
    m_prepared = true;
    if (isVisible())
        loadBanner();
    for (HtmlBrowser* browser : {m_wwwInfo, m_wwwHelp})
        if (browser != nullptr && !browser->hasDocument())
            NavigateBlank(*browser);
    // Without attached settings, German is taken.
    const int language = m_settings ? m_settings->FLanguage : int(CounterLanguage::German);
    if (language != m_languages.activeLanguage())
        m_languages.setActiveLanguage(language); // runs siLangChangeLanguage
    // This runs whether or not the language changed, so the title, pages and auto-start caption
    // are set even when the stored language is already active.
    ApplyLanguage();
}

void T_options::showPage(OptionsPage page) {
    // A page number from outside (a demo's command line) may name no page.
    if (int(page) < 0 || int(page) >= OptionsPageCount)
        return;
    // The page must be built before it becomes current, or the empty tab or placeholder would
    // show.
    ensurePage(page);
    m_pagecontrolMain->setCurrentIndex(int(page));
    // A page chosen in code has no click, so the group's button is set down here.
    toolButton(page)->setChecked(true);
    show();
    raise();
    activateWindow();
}

void T_options::selectPage(OptionsPage page) {
    ensurePage(page);
    // The button is left alone: the click that called this has already set it down in the group.
    m_pagecontrolMain->setCurrentIndex(int(page));
}

void T_options::btnSupportClick() {
    selectPage(OptionsPage::Information);
    // ensurePage has just built m_wwwInfo, so the reference is not null.
    ClickIntoBrowser(*m_wwwInfo);
}
void T_options::btnBrimletClick() {
    selectPage(OptionsPage::Volume);
}
void T_options::btnProtocolClick() {
    selectPage(OptionsPage::Reports);
}
void T_options::btnOptionsClick() {
    selectPage(OptionsPage::Settings);
}
void T_options::btnHelpClick() {
    selectPage(OptionsPage::Help);
    ClickIntoBrowser(*m_wwwHelp);
}

void T_options::NavigateBlank(HtmlBrowser& browser) {
    browser.NavigateBlank();
    // The pending events are handled once, so the browser takes in the empty document before the
    // caller goes on.
    QCoreApplication::processEvents();
}

void T_options::ClickIntoBrowser(HtmlBrowser& browser) {
    browser.ClickIntoBrowser();
}

void T_options::ApplyLanguage() {
    const int language = m_languages.activeLanguage();
    setWindowTitle(ProductNames(language));
    // A page that cannot be loaded keeps what it showed; nothing is reported. A page not built
    // yet loads the text when it comes.
    m_languageApplied = true;
    // When both browsers exist, one call loads both; when only one is built, only that one is
    // loaded.
    if (m_wwwInfo != nullptr && m_wwwHelp != nullptr)
        loadHtmlPages(*m_wwwInfo, *m_wwwHelp, language);
    else if (m_wwwInfo != nullptr)
        loadHtmlPage(*m_wwwInfo, InfoPageId + language);
    else if (m_wwwHelp != nullptr)
        loadHtmlPage(*m_wwwHelp, HelpPageId + language);
    // The caption is a format with one "%s" for the product's name.
    QString caption = kv::tr("T_options.CAPTION_LAUNCHBOX");
    // Only the first "%s" is replaced and the two characters are removed exactly; a caption
    // without it is used as it stands.
    const qsizetype slot = caption.indexOf(QLatin1StringView("%s"));
    if (slot >= 0)
        caption.replace(slot, 2, ProductNames(language));
    m_settingsPage->setAutoStartCaption(caption);
}

void T_options::siLangChangeLanguage() {
    retranslate();
    ApplyLanguage();
}

void T_options::retranslate() {
    for (std::size_t page = 0; page < toolButtons.size(); ++page) {
        // The text id is the class prefix plus the button name, e.g. "T_options.btnHelp".
        const QByteArray id = QByteArray("T_options.") + toolButtons[page].name;
        m_toolButtons[page]->setText(kv::tr(id.constData()));
    }
    // The button widths depend on the captions just set, so the bar is laid out again.
    layoutToolBar();
    m_volumePage->retranslate();
    m_settingsPage->retranslate(m_languages.activeLanguage());
    if (m_reportPage != nullptr)
        m_reportPage->retranslate();
}

void T_options::layoutToolBar() {
    // Here barWidth = 568 - 131 = 437 and room = 427, with 4 gaps. At the minimum width of 79
    // each, total = 395 and spacer = min(32 / 4, 8) = 8. If the captions need 450 in all, the
    // spacer becomes 0 and shrink = 427 / 450, so a 79-pixel button gets 74.
    const int barWidth = ClientWidth - leftPaneWidth;
    std::array<int, OptionsPageCount> widths{};
    int total = 0;
    int height = toolButtonHeight;
    for (std::size_t page = 0; page < widths.size(); ++page) {
        const QToolButton* button = m_toolButtons[page];
        const QFontMetrics metrics(button->font());
        widths[page] =
            std::max(toolButtonWidth, metrics.horizontalAdvance(button->text()) + ToolBarButton::CaptionPadding);
        total += widths[page];
        // The height is icon + text line + padding, but never below 56; with the 32-pixel icon,
        // only a text line over 16 pixels grows it.
        height = std::max(height, button->iconSize().height() + metrics.height() + toolButtonPadding);
    }
    // The spacers give way first; where the captions need still more, every button gives some
    // and draws its caption smaller.
    const int room = barWidth - toolBarBorder;
    const int gaps = int(widths.size()) - 1;
    const int spacer = std::clamp((room - total) / gaps, 0, toolButtonSpacer);
    // Only the left border is kept out of room, so the last button may reach the bar's right edge.
    const double shrink = total > room ? double(room) / total : 1.0;
    int x = toolBarBorder;
    for (std::size_t page = 0; page < widths.size(); ++page) {
        const int width = int(widths[page] * shrink);
        m_toolButtons[page]->setGeometry(x, toolBarBorder, width, height);
        x += width + spacer;
    }
    // The bar keeps its 76 pixels unless the buttons need more; the pages then start lower and get
    // 388 minus that height.
    const int barHeight = std::max(toolBarHeight, height + 2 * toolBarBorder);
    m_toolbarMain->resize(barWidth, barHeight);
    m_pagecontrolMain->setGeometry(0, barHeight, barWidth, ClientHeight - barHeight);
}

bool T_options::eventFilter(QObject* watched, QEvent* event) {
    // A button whose size hint changes, e.g. after a new caption, makes the bar post a
    // LayoutRequest, which lands here.
    if (watched == m_toolbarMain && event->type() == QEvent::LayoutRequest)
        layoutToolBar();
    return QWidget::eventFilter(watched, event);
}

void T_options::showStoredSessions(SessionStore& store, const ByteFormatter& bytes) {
    m_sessionStore = &store;
    // The formatter is copied into the member while the store is kept by pointer, so the store
    // must stay alive for a report page built later.
    m_sessionBytes = bytes;
    if (m_reportPage != nullptr)
        m_reportPage->showStoredSessions(store, m_platform.dialogs(), bytes);
}

void T_options::DeleteAllSessions() {
    // Deleting through the report page also refreshes its table; without that page the store is
    // emptied directly, and with neither nothing happens.
    if (m_reportPage != nullptr)
        m_reportPage->DeleteAllSessions();
    else if (m_sessionStore != nullptr)
        SessionDeletion(*m_sessionStore, m_platform.dialogs()).DeleteAllSessions();
}

void T_options::showVolumePage(const VolumePageReadouts& readouts) {
    m_volumePage->showReadouts(readouts);
}

void T_options::SetDisplaysActive(bool on, bool alarm) {
    m_volumePage->SetDisplaysActive(on, alarm);
}

void T_options::setInterfaceName(const QString& text) {
    m_settingsPage->setInterfaceName(text);
}

bool T_options::isShowing() const {
    return isVisible();
}

void T_options::FormClose() {
    // Leaving the control that has the focus lets a number edit store what was typed into it
    // before the window goes.
    if (QWidget* active = focusWidget())
        active->clearFocus();
    // This runs after the focus has left, so a value already committed by leaving the field is not
    // overwritten.
    m_settingsPage->leaveNumberEdit();
}

void T_options::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept(); // hides; the window lives as long as the program
}

void T_options::loadBanner() {
    // Kept compressed until someone opens the window, after its preparation.
    if (!m_prepared || m_bannerLoaded)
        return;
    m_imgBrand->setPixmap(QPixmap::fromImage(ProgramPictures::readPng(bannerResource)));
    m_bannerLoaded = true;
}

void T_options::showEvent(QShowEvent* event) {
    // The style and its fonts reach the tool buttons when the window is first shown.
    layoutToolBar();
    loadBanner();
    m_centring.centreOnFirstShow(*this, QGuiApplication::primaryScreen());
    // This is emitted before the base handler runs, so receivers can fill the volume page before
    // it is painted.
    Q_EMIT shown();
    QWidget::showEvent(event);
}

} // namespace kv
