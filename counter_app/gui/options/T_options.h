#pragma once

#include "components/widgets/WindowCentring.h"
#include "counter_app/core/OptionsWindowView.h"
#include "counter_app/core/text/ByteFormatter.h"
#include "counter_app/gui/options/OptionsPage.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>

class QButtonGroup;
class QLabel;
class QSplitter;
class QStackedWidget;
class QToolButton;

namespace kv {

namespace platform {
class Platform;
} // namespace platform

class HtmlBrowser;
class LanguageDispatcher;
class OptionsCaptionBar;
class OptionsReportPage;
class OptionsSettingsPage;
class OptionsVolumePage;
class SettingsControls;
class SettingsHandlers;
class T_info;
struct MonitorSettings;

// The counter's larger window: a brand banner on the left, and on the right five pages chosen
// with five tool buttons (information, volume, reports, settings, help). Created once at start,
// hidden until the tray menu or the status window opens it on a page; closing only hides it.
// Most sessions never open it: only the pages the data module writes (volume, settings) are
// built at start; the information, help and report pages are built when first turned to, and
// the banner is decoded when the window first shows.
class T_options final : public QWidget, public OptionsWindowView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(T_options)

public:
    static constexpr int ClientWidth = 568;
    static constexpr int ClientHeight = 388;

    T_options(platform::Platform& platform, LanguageDispatcher& languages, bool machineSettingsWritable,
              QWidget* parent = nullptr);
    ~T_options() override;

    // The settings page as the data module's settings load fills it.
    SettingsControls& settingsControls();
    // The data module's handlers and settings; set before the settings load, which runs the
    // handlers through the controls.
    void attachSettings(SettingsHandlers& handlers, const MonitorSettings& settings);
    // What the settings page's change button runs: the choice of the monitored connection.
    void setChangeConnection(std::function<void()> change);
    // The data module's alarm pictures (20 x 11): none armed, alerts armed.
    void setAlarmImages(const QPixmap& noAlert, const QPixmap& alertsSet);
    // The About box that the caption's info button opens: one that exists, or what creates it
    // when it is first asked for.
    void setAboutBox(T_info* box);
    void setAboutBox(std::function<T_info&()> create);

    // Once at start, after every window and the data module exist: version line, pictures,
    // the stored language switched on, captions for it.
    void PrepareWindow();
    // Opens the window on a page with its tool button down (tray menu, status window).
    void showPage(OptionsPage page);
    // Caption, the information and help pages, and the texts composed with the product's name,
    // for the active language.
    void ApplyLanguage();
    // The empty document in a page that has none yet; pending events are handled once.
    void NavigateBlank(HtmlBrowser& browser);
    // Hands the keyboard to a page, as a click into it would.
    void ClickIntoBrowser(HtmlBrowser& browser);
    // Every stored block deleted and the week and month sums set to 0; the report page shows
    // the empty table. A failure is shown with its message.
    void DeleteAllSessions();

    // OptionsWindowView
    void showVolumePage(const VolumePageReadouts& readouts) override;
    void SetDisplaysActive(bool on, bool alarm) override;
    void setInterfaceName(const QString& text) override;
    bool isShowing() const override;
    void showStoredSessions(SessionStore& store, const ByteFormatter& bytes) override;

    // Event handlers.
    void btnSupportClick();
    void btnBrimletClick();
    void btnProtocolClick();
    void btnOptionsClick();
    void btnHelpClick();
    void siLangChangeLanguage();
    void FormClose();

Q_SIGNALS:
    // The window is about to be seen: the volume page, which nobody writes while the window is
    // hidden, is due now.
    void shown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildLeftPane();
    QWidget* buildRightPane();
    QToolButton* addToolButton(QWidget* bar, const char* name, int index);
    // A page's browser, built when the page is first turned to, with the document the page
    // would hold had it been there from the start (textId: InfoPageId or HelpPageId).
    HtmlBrowser* addBrowser(QWidget* page, const char* name, int textId);
    // Builds a page that is not built yet, with what it would hold had it been there from the
    // start; to be called before the page is turned to.
    void ensurePage(OptionsPage page);
    void buildReportPage();
    void loadBanner();
    void showAboutBox();
    void selectPage(OptionsPage page);
    QToolButton* toolButton(OptionsPage page) const { return m_toolButtons[std::size_t(page)]; }
    void retranslate();
    // The tool buttons as wide as their captions need, 79 pixels at the least, and the tool
    // bar as high as they are; the pages take the rest of the window.
    void layoutToolBar();

    platform::Platform& m_platform;
    LanguageDispatcher& m_languages;
    const bool m_machineSettingsWritable;
    const MonitorSettings* m_settings = nullptr;

    OptionsCaptionBar* m_captionBar = nullptr;
    std::function<T_info&()> m_aboutBox;
    QSplitter* m_splitterMain = nullptr;
    QLabel* m_imgBrand = nullptr;
    QLabel* m_lblVersion = nullptr;
    QWidget* m_toolbarMain = nullptr;
    // btnSupport, btnBrimlet, btnProtocol, btnOptions, btnHelp: button i selects page i.
    std::array<QToolButton*, OptionsPageCount> m_toolButtons{};
    QButtonGroup* m_toolGroup = nullptr;
    QList<QPixmap> m_imglistMain;
    QStackedWidget* m_pagecontrolMain = nullptr;
    OptionsVolumePage* m_volumePage = nullptr;
    OptionsSettingsPage* m_settingsPage = nullptr;
    // The pages built later: the report page stands in for an empty one until then, the two
    // HTML pages are empty until their browser comes.
    OptionsReportPage* m_reportPage = nullptr;
    QWidget* m_reportPlaceholder = nullptr;
    QWidget* m_tabSupport = nullptr;
    QWidget* m_tabHelp = nullptr;
    HtmlBrowser* m_wwwInfo = nullptr;
    HtmlBrowser* m_wwwHelp = nullptr;
    // What the report page is given when it is built: the store the data module last showed.
    SessionStore* m_sessionStore = nullptr;
    ByteFormatter m_sessionBytes;
    bool m_prepared = false;
    bool m_languageApplied = false;
    bool m_bannerLoaded = false;
    WindowCentring m_centring;
};

} // namespace kv
