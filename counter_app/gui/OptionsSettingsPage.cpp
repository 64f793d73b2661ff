/*
 * Builds the options tab from controls at fixed pixel places, takes their captions from the
 * translation by object name, and passes each user change on to the handlers or the
 * interface-change callback. The setters below let those handlers put stored values back into the
 * controls; most of them make the controls report again, the language box excepted. The
 * constructor creates every control before chaining the tab order and connecting signals, and ends
 * with retranslate so the captions are filled from the start. Each change of language calls
 * retranslate again, which re-sizes captions and moves the number controls for that language.
 */
#include "counter_app/gui/OptionsSettingsPage.h"

#include "components/i18n/LanguageDispatcher.h"
#include "counter_app/core/settings/SettingsHandlers.h"
#include "counter_app/gui/MinutesSpinEdit.h"
#include "counter_app/gui/NumberControlPositions.h"
#include "counter_app/gui/NumberEdit.h"
#include "counter_app/gui/SpacedCheckBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QSlider>

namespace kv {

namespace {
// Shared by every spin edit and number edit, so the per-language left positions line them up
// alike; the language box takes the same height.
constexpr int numberControlWidth = 47;
constexpr int numberControlHeight = 21;

// The caption key is "T_options." plus the object name, e.g. "T_options.chboxAutoView", so
// renaming a control's object name changes which caption it gets.
QString captionOf(const QObject* control) {
    const QByteArray id = (QStringLiteral("T_options.") + control->objectName()).toLatin1();
    return kv::tr(id.constData());
}

// The check boxes' captions start right after the box, where the number controls' places
// expect them; the desktop's style would leave a wider gap.
class CheckBoxStyle final : public QProxyStyle {
public:
    // Only the gap between box and caption is changed, to 3 pixels; every other metric comes from
    // the desktop's style.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_CheckBoxLabelSpacing)
            return 3;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Only the position is set here; retranslate sizes the label to its caption with adjustSize.
QLabel* addLabel(QWidget* page, const char* name, int left, int top) {
    auto* label = new QLabel(page);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    return label;
}
} // namespace

OptionsSettingsPage::OptionsSettingsPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("tabOptions"));

    m_RzLabel2 = addLabel(this, "RzLabel2", 18, 15);
    m_lblInterface = addLabel(this, "lblInterface", 101, 15);
    // A fixed size, since setInterfaceName sets the text without adjusting the size.
    m_lblInterface->resize(229, 14);
    // Only the weight is its own; family and size follow the page.
    QFont bold;
    bold.setBold(true);
    m_lblInterface->setFont(bold);
    m_btnChangeInterface = new QPushButton(this);
    m_btnChangeInterface->setObjectName(QStringLiteral("btnChangeInterface"));
    m_btnChangeInterface->setGeometry(342, 12, 80, 19);
    m_btnChangeInterface->setFlat(true);
    m_btnChangeInterface->setCursor(Qt::PointingHandCursor);

    m_RzLabel1 = addLabel(this, "RzLabel1", 18, 47);
    m_cboxLanguage = new QComboBox(this);
    m_cboxLanguage->setObjectName(QStringLiteral("cboxLanguage"));
    // Same height as the number controls, unlike their width.
    m_cboxLanguage->setGeometry(81, 44, 102, numberControlHeight);
    // Each language under its own name, whatever language is active.
    m_cboxLanguage->addItems(
        {QStringLiteral("Deutsch"), QStringLiteral("English"), QStringLiteral("Français"), QStringLiteral("Italiano")});

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("separatorLanguage"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(14, 76, 406, 2);

    m_chboxExtendedStatus = addCheckBox("chboxExtendedStatus", 18, 92);
    m_chboxTransparency = addCheckBox("chboxTransparency", 18, 125);
    m_trackbarTransparency = new QSlider(Qt::Horizontal, this);
    m_trackbarTransparency->setObjectName(QStringLiteral("trackbarTransparency"));
    m_trackbarTransparency->setGeometry(292, 111, 130, 45);
    m_trackbarTransparency->setTickPosition(QSlider::NoTicks);
    // Starts at the fully opaque end until a stored level is put in through setTransparencyLevel.
    m_trackbarTransparency->setRange(SettingsRanges::OpacityMin, SettingsRanges::OpacityMax);
    m_trackbarTransparency->setValue(SettingsRanges::OpacityMax);

    // The boxes made with holdsNumber have a number control lying over their caption and get a
    // SpacedCheckBox; the others get a plain QCheckBox.
    m_chboxAutoView = addCheckBox("chboxAutoView", 18, 159, true);
    m_editAutoViewTime = addSpinEdit("editAutoViewTime", 320, 156, 15);
    m_chboxAlertOnline = addCheckBox("chboxAlertOnline", 18, 190, true);
    m_editAlertOnlineTime = addSpinEdit("editAlertOnlineTime", 258, 188, 60);
    m_chboxMonthLimit = addCheckBox("chboxMonthLimit", 18, 217, true);
    // The starting texts stand until the handlers put stored numbers in.
    m_editMonthLimit = addNumberEdit("editMonthLimit", 36, 215, QStringLiteral("500"));
    m_chboxAlertLimit = addCheckBox("chboxAlertLimit", 18, 245, true);
    m_editAlertLimitVolume = addNumberEdit("editAlertLimitVolume", 316, 243, QStringLiteral("300"));
    m_chboxAutoStart = addCheckBox("chboxAutoStart", 18, 272);

    // The number controls lie over their check boxes' blank runs.
    for (QWidget* control : std::initializer_list<QWidget*>{m_editAutoViewTime, m_editAlertOnlineTime, m_editMonthLimit,
                                                            m_editAlertLimitVolume})
        control->raise();
    // Runs after every control exists, since the chain names all of them.
    setTabOrder();

    connect(m_btnChangeInterface, &QPushButton::clicked, this, &OptionsSettingsPage::btnChangeInterfaceClick);
    // Only the user's choice: a selection from code neither stores nor switches the language.
    connect(m_cboxLanguage, &QComboBox::activated, this, &OptionsSettingsPage::cboxLanguageChange);
    // Check boxes, spin edits and the track bar report every change, the ones made from code too.
    connect(m_chboxExtendedStatus, &QCheckBox::toggled, this, &OptionsSettingsPage::chboxExtendedStatusClick);
    connect(m_chboxTransparency, &QCheckBox::toggled, this, &OptionsSettingsPage::chboxTransparencyClick);
    connect(m_trackbarTransparency, &QSlider::valueChanged, this, &OptionsSettingsPage::trackbarTransparencyChange);
    connect(m_chboxAutoView, &QCheckBox::toggled, this, &OptionsSettingsPage::chboxAutoViewClick);
    connect(m_editAutoViewTime, &QSpinBox::valueChanged, this, &OptionsSettingsPage::editAutoViewTimeChange);
    connect(m_chboxAlertOnline, &QCheckBox::toggled, this, &OptionsSettingsPage::chboxAlertOnlineClick);
    connect(m_editAlertOnlineTime, &QSpinBox::valueChanged, this, &OptionsSettingsPage::editAlertOnlineTimeChange);
    connect(m_chboxMonthLimit, &QCheckBox::toggled, this, &OptionsSettingsPage::chboxMonthLimitClick);
    connect(m_chboxAlertLimit, &QCheckBox::toggled, this, &OptionsSettingsPage::chboxAlertLimitClick);
    connect(m_chboxAutoStart, &QCheckBox::toggled, this, &OptionsSettingsPage::chboxAutoStartClick);
    // Number edits report only when they are left, not on each key, so a half-typed number reaches
    // no handler.
    connect(m_editMonthLimit, &NumberEdit::exited, this, &OptionsSettingsPage::editMonthLimitExit);
    connect(m_editAlertLimitVolume, &NumberEdit::exited, this, &OptionsSettingsPage::editAlertLimitVolumeExit);

    // Language 0 is passed here, so number controls move only if NumberControlPositions gives
    // places for it.
    retranslate(0);
}

OptionsSettingsPage::~OptionsSettingsPage() = default;

// One style object serves all check boxes, made on the first call and parented to the page so it
// is freed with the page; setStyle does not take it over.
QCheckBox* OptionsSettingsPage::addCheckBox(const char* name, int left, int top, bool holdsNumber) {
    if (!m_checkBoxStyle) {
        m_checkBoxStyle = new CheckBoxStyle;
        m_checkBoxStyle->setParent(this);
    }
    QCheckBox* box = holdsNumber ? new SpacedCheckBox(this) : new QCheckBox(this);
    box->setStyle(m_checkBoxStyle);
    box->setObjectName(QString::fromLatin1(name));
    box->move(left, top);
    return box;
}

// Keys pass through SettingsHandlers::acceptNumberKey before they reach the text.
NumberEdit* OptionsSettingsPage::addNumberEdit(const char* name, int left, int top, const QString& text) {
    auto* edit = new NumberEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(left, top, numberControlWidth, numberControlHeight);
    edit->setText(text);
    edit->setKeyFilter(&SettingsHandlers::acceptNumberKey);
    return edit;
}

// The value set here triggers no handler, as the signals are connected later in the constructor.
MinutesSpinEdit* OptionsSettingsPage::addSpinEdit(const char* name, int left, int top, int value) {
    auto* spin = new MinutesSpinEdit(this);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setGeometry(left, top, numberControlWidth, numberControlHeight);
    spin->setValue(value);
    return spin;
}

// Links each control to the next in pairs, 13 links for 14 controls; the labels are left out of
// the chain.
void OptionsSettingsPage::setTabOrder() {
    const std::initializer_list<QWidget*> order{
        m_btnChangeInterface, m_cboxLanguage,     m_chboxExtendedStatus,  m_chboxTransparency,   m_trackbarTransparency,
        m_chboxAutoView,      m_editAutoViewTime, m_chboxAlertOnline,     m_editAlertOnlineTime, m_chboxMonthLimit,
        m_editMonthLimit,     m_chboxAlertLimit,  m_editAlertLimitVolume, m_chboxAutoStart};
    QWidget* previous = nullptr;
    for (QWidget* control : order) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

// Labels and the button share the "text" property, so one loop captions all three; only the two
// labels are resized, as the button keeps its fixed size.
void OptionsSettingsPage::retranslate(int language) {
    for (QWidget* control : std::initializer_list<QWidget*>{m_RzLabel2, m_RzLabel1, m_btnChangeInterface})
        control->setProperty("text", captionOf(control));
    m_RzLabel2->adjustSize();
    m_RzLabel1->adjustSize();
    // The auto-start box is not here: its caption comes from setAutoStartCaption.
    for (QCheckBox* box : {m_chboxExtendedStatus, m_chboxTransparency, m_chboxAutoView, m_chboxAlertOnline,
                           m_chboxMonthLimit, m_chboxAlertLimit}) {
        box->setText(captionOf(box));
        box->adjustSize();
    }
    // Each number control moves only sideways and keeps its row; without positions for the
    // language, all four stay where they are.
    if (const std::optional<NumberControlPositions> lefts = NumberControlPositions::forLanguage(language)) {
        m_editAutoViewTime->move(lefts->editAutoViewTime, m_editAutoViewTime->y());
        m_editAlertOnlineTime->move(lefts->editAlertOnlineTime, m_editAlertOnlineTime->y());
        m_editMonthLimit->move(lefts->editMonthLimit, m_editMonthLimit->y());
        m_editAlertLimitVolume->move(lefts->editAlertLimitVolume, m_editAlertLimitVolume->y());
    }
}

// The only caption set from outside the translation, so it is sized here instead of in
// retranslate.
void OptionsSettingsPage::setAutoStartCaption(const QString& caption) {
    m_chboxAutoStart->setText(caption);
    m_chboxAutoStart->adjustSize();
}

void OptionsSettingsPage::setInterfaceName(const QString& text) {
    m_lblInterface->setText(text);
}

// Covers both number edits, whichever of them holds the focus.
void OptionsSettingsPage::leaveNumberEdit() {
    m_editMonthLimit->leaveIfEntered();
    m_editAlertLimitVolume->leaveIfEntered();
}

// --- SettingsControls ----------------------------------------------------------------------

void OptionsSettingsPage::setMonthLimitChecked(bool checked) {
    // setChecked emits toggled only when the state changes, and then the matching click handler
    // runs as for a user's click.
    m_chboxMonthLimit->setChecked(checked);
}
void OptionsSettingsPage::setMonthLimitEnabled(bool enabled) {
    m_chboxMonthLimit->setEnabled(enabled);
}
void OptionsSettingsPage::setMonthLimitText(const QString& text) {
    m_editMonthLimit->setText(text);
}
void OptionsSettingsPage::setMonthLimitEditEnabled(bool enabled) {
    m_editMonthLimit->setEnabled(enabled);
}
void OptionsSettingsPage::setAlertLimitChecked(bool checked) {
    m_chboxAlertLimit->setChecked(checked);
}
void OptionsSettingsPage::setAlertLimitText(const QString& text) {
    m_editAlertLimitVolume->setText(text);
}

// Box and edit are switched together here, whereas the month limit has separate setters for its
// box and edit.
void OptionsSettingsPage::setAlertLimitEnabled(bool enabled) {
    m_chboxAlertLimit->setEnabled(enabled);
    m_editAlertLimitVolume->setEnabled(enabled);
}

void OptionsSettingsPage::setAutoStartChecked(bool checked) {
    m_chboxAutoStart->setChecked(checked);
}
void OptionsSettingsPage::setAutoStartEnabled(bool enabled) {
    m_chboxAutoStart->setEnabled(enabled);
}
// activated is emitted only for the user's choice, so this neither stores nor switches the
// language.
void OptionsSettingsPage::setLanguageIndex(int index) {
    m_cboxLanguage->setCurrentIndex(index);
}
void OptionsSettingsPage::setExtendedStatusChecked(bool checked) {
    m_chboxExtendedStatus->setChecked(checked);
}

// The box and the track bar are switched together, so the level cannot be moved while transparency
// is unavailable.
void OptionsSettingsPage::setTransparencyEnabled(bool enabled) {
    m_chboxTransparency->setEnabled(enabled);
    m_trackbarTransparency->setEnabled(enabled);
}

void OptionsSettingsPage::setTransparencyChecked(bool checked) {
    m_chboxTransparency->setChecked(checked);
}
// The track bar clamps to its range before it reports the new position.
void OptionsSettingsPage::setTransparencyLevel(int position) {
    m_trackbarTransparency->setValue(position);
}
// A changed value makes the spin edit report it, and editAutoViewTimeChange runs; an equal value
// reports nothing.
void OptionsSettingsPage::setAutoViewTime(int minutes) {
    m_editAutoViewTime->setValue(minutes);
}
void OptionsSettingsPage::setAutoViewChecked(bool checked) {
    m_chboxAutoView->setChecked(checked);
}
void OptionsSettingsPage::setAlertOnlineChecked(bool checked) {
    m_chboxAlertOnline->setChecked(checked);
}
void OptionsSettingsPage::setAlertOnlineTime(int minutes) {
    m_editAlertOnlineTime->setValue(minutes);
}
void OptionsSettingsPage::setInterfaceChangeEnabled(bool enabled) {
    m_btnChangeInterface->setEnabled(enabled);
}

// --- event handlers ------------------------------------------------------------------------

void OptionsSettingsPage::btnChangeInterfaceClick() {
    // The callback may be unset, and then a click does nothing.
    if (m_changeInterface)
        m_changeInterface();
}

void OptionsSettingsPage::cboxLanguageChange() {
    // Until handlers are set, every change made on the page reaches no one.
    if (m_handlers)
        m_handlers->cboxLanguageChange(m_cboxLanguage->currentIndex());
}

void OptionsSettingsPage::chboxExtendedStatusClick() {
    // Also passes whether the page's window is showing, so the handler can tell a visible change
    // from one made while hidden.
    if (m_handlers)
        m_handlers->chboxExtendedStatusClick(m_chboxExtendedStatus->isChecked(), window()->isVisible());
}

void OptionsSettingsPage::chboxTransparencyClick() {
    if (m_handlers)
        m_handlers->chboxTransparencyClick(m_chboxTransparency->isChecked());
}

void OptionsSettingsPage::trackbarTransparencyChange() {
    if (m_handlers)
        m_handlers->trackbarTransparencyChange(m_trackbarTransparency->value());
}

void OptionsSettingsPage::chboxAutoViewClick() {
    if (m_handlers)
        m_handlers->chboxAutoViewClick(m_chboxAutoView->isChecked());
}

void OptionsSettingsPage::editAutoViewTimeChange() {
    if (m_handlers)
        m_handlers->editAutoViewTimeChange(m_editAutoViewTime->value());
}

void OptionsSettingsPage::chboxAlertOnlineClick() {
    if (m_handlers)
        m_handlers->chboxAlertOnlineClick(m_chboxAlertOnline->isChecked());
}

void OptionsSettingsPage::editAlertOnlineTimeChange() {
    if (m_handlers)
        m_handlers->editAlertOnlineTimeChange(m_editAlertOnlineTime->value());
}

void OptionsSettingsPage::chboxMonthLimitClick() {
    if (m_handlers)
        m_handlers->chboxMonthLimitClick(m_chboxMonthLimit->isChecked());
}

void OptionsSettingsPage::chboxAlertLimitClick() {
    if (m_handlers)
        m_handlers->chboxAlertLimitClick(m_chboxAlertLimit->isChecked());
}

void OptionsSettingsPage::chboxAutoStartClick() {
    if (m_handlers)
        m_handlers->chboxAutoStartClick(m_chboxAutoStart->isChecked());
}

// The handlers put the stored numbers into the edits themselves.
void OptionsSettingsPage::editMonthLimitExit() {
    if (m_handlers)
        m_handlers->editMonthLimitExit(m_editMonthLimit->text());
}

// Hands on the raw text, checked by no one here; the handler decides what is stored.
void OptionsSettingsPage::editAlertLimitVolumeExit() {
    if (m_handlers)
        m_handlers->editAlertLimitVolumeExit(m_editAlertLimitVolume->text());
}

} // namespace kv
