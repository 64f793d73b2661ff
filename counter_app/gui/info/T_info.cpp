/*
 * Builds the About box by hand in fixed pixel positions: a white bordered panel holds the product
 * picture, name, version, edition, notice, web link and OK button. The constructor places every
 * control, then runs FormCreate once. FormCreate fills in the version from the running executable
 * and the edition text, and nothing refreshes them later. A click on the link label goes through
 * the platform's program starter to makerWebSite. OK accepts the dialog, and each show first hands
 * the box and the primary screen to the window centring.
 */
#include "counter_app/gui/info/T_info.h"

#include "components/FileVersion.h"
#include "components/widgets/PixelLayout.h"
#include "counter_app/gui/controls/UrlLabel.h"
#include "counter_app/gui/pictures/InfoPictures.h"
#include "platform/KnownFolders.h"
#include "platform/Platform.h"
#include "platform/ProgramStarter.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

namespace kv {

namespace {

// The box's texts. They are one fixed set: the box keeps them whatever language the program
// switches to.
const char* const captionText = "About";
const char* const productText = "kvbrimlet";
const char* const versionText = "Version: ";
const char* const editionFormat = "Edition: %s"; // IDS_1
const char* const editionText = "Kestrava AG (Solwen)";
const char* const noticeText = "\u00A9 Tervane. All rights reserved.";
const char* const webText = "Web:";
const char* const webLinkText = "www.tervane.example";

// A thin grey line across the panel.
QFrame* addBorder(QWidget* panel, const char* name, QRect bounds) {
    // Parented to the panel, so the panel owns and deletes the line; the callers here drop the
    // returned pointer.
    auto* line = new QFrame(panel);
    line->setObjectName(QString::fromLatin1(name));
    line->setGeometry(bounds);
    // Without auto fill a child frame paints no background of its own, so the grey Window colour
    // set below would not show.
    line->setAutoFillBackground(true);
    QPalette grey = line->palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    line->setPalette(grey);
    return line;
}

} // namespace

// CustomizeWindowHint turns the default frame buttons off, and only the title and close hints are
// turned back on, so the frame has no minimise or maximise button.
T_info::T_info(platform::Platform& platform, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , m_platform(platform) {
    setObjectName(QStringLiteral("T_info"));
    setWindowTitle(QString::fromLatin1(captionText));
    setWindowIcon(InfoPictures::aboutIcon());
    setModal(true);
    // Laid out in pixels for an 8 point font at 96 dpi, whatever the desktop's font.
    setFixedSize(ClientWidth, ClientHeight);
    setFont(pixelFont("Tahoma", 11));

    // Every control below is a child of the panel and uses the panel's coordinates. The panel sits
    // 8 pixels in from the corner, and 8 + 337 + 8 = 353 by 8 + 313 + 8 = 329 is exactly the fixed
    // client size.
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("RzPanel1"));
    m_panel->setGeometry(8, 8, 337, 313);
    // Only the panel itself: its labels keep their black text.
    m_panel->setStyleSheet(QStringLiteral("#RzPanel1 { background: white; border: 1px solid #A0A0A0; }"));

    // The picture is centred in an 80 by 99 box, so a pixmap of another size sits in the middle of
    // that space rather than at its corner.
    m_image2 = addLabel(m_panel, "Image2", {16, 15});
    m_image2->resize(80, 99);
    m_image2->setAlignment(Qt::AlignCenter);
    m_image2->setPixmap(InfoPictures::product());

    m_rzLabel1 = addLabel(m_panel, "RzLabel1", {136, 11});
    m_rzLabel1->setFont(pixelFont("Tahoma", 21, true));
    m_rzLabel1->setText(QString::fromLatin1(productText));
    m_rzLabel1->adjustSize();

    m_lblVersion = addLabel(m_panel, "lblVersion", {136, 48});
    m_lblEdition = addLabel(m_panel, "lblEdition", {136, 64});
    // A fixed box that wraps its text: a long edition breaks over up to the box's height, ending
    // at 136 + 189 = 325 of the panel's 337 pixels.
    m_lblEdition->resize(189, 46);
    m_lblEdition->setWordWrap(true);
    m_lblEdition->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    addBorder(m_panel, "RzBorder2", {136, 120, 185, 1});

    m_rzLabel4 = addLabel(m_panel, "RzLabel4", {136, 134});
    m_rzLabel4->setText(QString::fromUtf8(noticeText));
    m_rzLabel4->adjustSize();

    m_rzLabel6 = addLabel(m_panel, "RzLabel6", {136, 173});
    m_rzLabel6->setText(QString::fromLatin1(webText));
    m_rzLabel6->adjustSize();
    // The label shows only this text; the address it opens comes from makerWebSite in
    // RzURLLabel1Click.
    m_rzURLLabel1 = new UrlLabel(QString::fromLatin1(webLinkText), m_panel);
    m_rzURLLabel1->setObjectName(QStringLiteral("RzURLLabel1"));
    m_rzURLLabel1->move(180, 173);
    m_rzURLLabel1->adjustSize();
    connect(m_rzURLLabel1, &UrlLabel::clicked, this, &T_info::RzURLLabel1Click);

    addBorder(m_panel, "RzBorder1", {16, 264, 305, 1});

    // Centred in the panel: (337 - 75) / 2 = 131. As the default button, it is also pressed by
    // Enter.
    m_btnOK = new QPushButton(QStringLiteral("OK"), m_panel);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnOK->setGeometry(131, 277, 75, 25);
    m_btnOK->setDefault(true);
    connect(m_btnOK, &QPushButton::clicked, this, &T_info::btnOKClick);

    // Must come after the labels exist, since it writes into the version and edition labels.
    FormCreate();
}

T_info::~T_info() = default;

QString T_info::makerWebSite() {
    return QStringLiteral("https://www.tervane.example/");
}

// The version label is fitted to its text afterwards, so a longer version string widens it instead
// of being cut.
void T_info::FormCreate() {
    // An executable without a version shows the caption alone.
    m_lblVersion->setText(QString::fromLatin1(versionText) + GetFileVersionString(m_platform.folders().programPath()));
    m_lblVersion->adjustSize();
    // The box follows no change of language: this runs once, here.
    siLangChangeLanguage();
}

void T_info::siLangChangeLanguage() {
    // Puts the edition text in place of the format's %s. replace changes every occurrence, and
    // this format holds one.
    m_lblEdition->setText(
        QString::fromLatin1(editionFormat).replace(QLatin1StringView("%s"), QString::fromLatin1(editionText)));
}

void T_info::btnOKClick() {
    // Ends the dialog with the Accepted result, which also returns from a modal exec.
    accept();
}

void T_info::RzURLLabel1Click() {
    // Opens in the user's web browser; nothing is reported when the desktop has none.
    (void)m_platform.programs().start(makerWebSite(), QString());
}

// Runs before QDialog::showEvent, so the position is settled before the base class handles the
// show.
void T_info::showEvent(QShowEvent* event) {
    m_centring.centreOnFirstShow(*this, QGuiApplication::primaryScreen());
    QDialog::showEvent(event);
}

} // namespace kv
