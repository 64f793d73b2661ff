/*
 * Builds the About dialog by hand, at fixed pixel positions inside a white bordered panel. All
 * texts are filled in siLangChangeLanguage, which runs once at creation through FormCreate and
 * again on each language change. The maker's web address opens through the platform's program
 * starter. The dialog is centred over its owner whenever it is shown.
 */
#include "updater_app/gui/about/T_frame_InfoUeber.h"

#include "components/FileVersion.h"
#include "components/i18n/LanguageDispatcher.h"
#include "components/widgets/PixelLayout.h"
#include "components/widgets/WindowCentring.h"
#include "platform/KnownFolders.h"
#include "platform/Platform.h"
#include "platform/ProgramStarter.h"
#include "updater_app/core/base/UpdaterLog.h"
#include "updater_app/gui/pages/WizardPageHost.h"
#include "updater_app/gui/pictures/UpdaterPictures.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace kv::updater {

namespace {

const QString BrandWord = QStringLiteral("Solwen");
const QString WebAddressText = QStringLiteral("www.tervane.example");

// A thin line along the top side of a border control.
void addBorder(QWidget* panel, const char* name, QRect bounds) {
    // The line is a filled QFrame: autoFillBackground paints the palette's Window colour, so
    // bounds one pixel high give a 1 px grey stripe.
    auto* line = new QFrame(panel);
    line->setObjectName(QString::fromLatin1(name));
    line->setGeometry(bounds);
    line->setAutoFillBackground(true);
    QPalette grey = line->palette();
    grey.setColor(QPalette::Window, QColor(0xA0, 0xA0, 0xA0));
    line->setPalette(grey);
}

} // namespace

// A fixed-size dialog with a title bar and a close button only; CustomizeWindowHint turns off the
// default title bar buttons, so only the hints listed here decide which appear.
T_frame_InfoUeber::T_frame_InfoUeber(WizardPageHost& host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , m_host(host) {
    setObjectName(QStringLiteral("T_frame_InfoUeber"));
    setWindowIcon(UpdaterPictures::mainIcon());
    setModal(true);
    setFixedSize(ClientSize);
    setFont(pixelFont("Tahoma", 11));

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("RzPanel1"));
    panel->setGeometry(8, 8, 337, 313);
    // The object-name selector keeps the white background and the border on the panel itself
    // instead of on every frame and label inside it.
    panel->setStyleSheet(QStringLiteral("#RzPanel1 { background: white; border: 1px solid #A0A0A0; }"));

    QLabel* image2 = addLabel(panel, "Image2", {16, 15});
    // The picture box is taller than the 80 px icon; centring places the icon in the middle of the
    // 80 × 99 area.
    image2->resize(80, 99);
    image2->setAlignment(Qt::AlignCenter);
    image2->setPixmap(UpdaterPictures::mainIcon().pixmap(80, 80));

    m_RzLabel1 = addLabel(panel, "RzLabel1", {136, 11});
    m_RzLabel1->setFont(pixelFont("Tahoma", 21, true));
    m_RzLabel1->setText(QStringLiteral("kvUpdate"));
    m_RzLabel1->adjustSize();

    m_lblVersion = addLabel(panel, "lblVersion", {136, 48});
    m_lblEdition = addLabel(panel, "lblEdition", {136, 64});
    // A fixed 190 × 48 box with word wrap lets the edition text break over several lines, which
    // stop above the border at y 120 (64 + 48 = 112).
    m_lblEdition->resize(190, 48);
    m_lblEdition->setWordWrap(true);
    m_lblEdition->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    addBorder(panel, "RzBorder2", {136, 120, 177, 1});

    m_RzLabel4 = addLabel(panel, "RzLabel4", {136, 134});
    m_RzLabel4->setWordWrap(true);
    m_RzLabel4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_RzLabel6 = addLabel(panel, "RzLabel6", {136, 174});
    m_RzURLLabel1 = addLabel(panel, "RzURLLabel1", {178, 174});
    m_RzURLLabel1->setTextFormat(Qt::RichText);
    // The colour and underline are set inline, so the link shows black and underlined instead of
    // in the style's link colour.
    m_RzURLLabel1->setText(QStringLiteral("<a href=\"%1\" style=\"color:black; text-decoration:underline\">%2</a>")
                               .arg(makerWebSite(), WebAddressText));
    m_RzURLLabel1->setCursor(Qt::PointingHandCursor);
    m_RzURLLabel1->adjustSize();
    // The address opens through the platform's program starter, never through the label.
    m_RzURLLabel1->setOpenExternalLinks(false);
    connect(m_RzURLLabel1, &QLabel::linkActivated, this, &T_frame_InfoUeber::RzURLLabel1Click);

    m_RzLabel8 = addLabel(panel, "RzLabel8", {136, 198});
    m_lblLicensee = addLabel(panel, "lblLicensee", {178, 198});

    addBorder(panel, "RzBorder1", {16, 262, 297, 1});

    m_btnOK = new QPushButton(panel);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnOK->setGeometry(131, 275, 75, 25);
    m_btnOK->setDefault(true);
    connect(m_btnOK, &QPushButton::clicked, this, &T_frame_InfoUeber::btnOKClick);

    // Connected before FormCreate, which fills the texts once in the current language; later
    // language changes refill them through this connection.
    connect(&m_host.dispatcher(), &LanguageDispatcher::languageChanged, this, &T_frame_InfoUeber::siLangChangeLanguage);
    FormCreate();
}

T_frame_InfoUeber::~T_frame_InfoUeber() = default;

QString T_frame_InfoUeber::makerWebSite() {
    return QStringLiteral("https://www.tervane.example/");
}

void T_frame_InfoUeber::FormCreate() {
    siLangChangeLanguage();
}

void T_frame_InfoUeber::siLangChangeLanguage() {
    setWindowTitle(kv::tr("T_frame_InfoUeber.Caption"));
    // An executable without a version shows the label text and the blank alone.
    m_lblVersion->setText(kv::tr("T_frame_InfoUeber.lblVersion") + u' ' +
                          GetFileVersionString(m_host.platform().folders().programPath()));
    m_lblVersion->adjustSize();
    // The translated text carries a %s that is replaced with the brand word by plain text
    // substitution, not through arg.
    m_lblEdition->setText(kv::tr("T_frame_InfoUeber.IDS_1").replace(QStringLiteral("%s"), BrandWord));
    m_RzLabel4->setText(kv::tr("T_frame_InfoUeber.RzLabel4"));
    // RzLabel4 keeps a fixed 190 × 36 box for its wrapped text, unlike the single-line labels that
    // adjustSize fits to their text.
    m_RzLabel4->resize(190, 36);
    m_RzLabel6->setText(kv::tr("T_frame_InfoUeber.RzLabel6"));
    m_RzLabel6->adjustSize();
    m_RzLabel8->setText(kv::tr("T_frame_InfoUeber.RzLabel8"));
    m_RzLabel8->adjustSize();
    m_lblLicensee->setText(BrandWord);
    m_lblLicensee->adjustSize();
    // The captions' width depends on the language and the desktop's font: the values follow
    // their caption at a small gap rather than at a fixed place that a longer word runs into.
    constexpr int Gap = 6;
    // Example: a caption whose right edge is at x 190 puts the value at 196; one ending at 160
    // leaves the value at its laid-out 178.
    m_RzURLLabel1->move(qMax(178, m_RzLabel6->geometry().right() + Gap), m_RzURLLabel1->y());
    m_lblLicensee->move(qMax(178, m_RzLabel8->geometry().right() + Gap), m_lblLicensee->y());
    m_btnOK->setText(kv::tr("T_frame_InfoUeber.btnOK"));
}

void T_frame_InfoUeber::btnOKClick() {
    // Closes the dialog with the Accepted result, which ends its modal run.
    accept();
}

void T_frame_InfoUeber::RzURLLabel1Click() {
    // Opens in the user's web browser; a desktop without one leaves only a line in the log.
    if (const Result<void> started = m_host.platform().programs().start(makerWebSite(), QString()); !started)
        qCInfo(lcUpdater) << "the web address did not open:" << started.error().message;
}

// Centred over its owner each time it shows.
void T_frame_InfoUeber::showEvent(QShowEvent* event) {
    // Centred on the centre of the owner's frame, title bar included; a dialog without an owner
    // stays where the window system places it.
    if (const QWidget* owner = parentWidget())
        WindowCentring::centreOn(*this, owner->frameGeometry().center());
    QDialog::showEvent(event);
}

} // namespace kv::updater
