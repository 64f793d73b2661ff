/*
 * Builds the settings page of the options window by hand. The interface row, the language list,
 * the check boxes with their number controls and the transparency track bar are created at design
 * places and then moved by relayout. relayout places the rows top to bottom, each pushed below the
 * one above. It puts each number control into its check box's blank run at the left edge that
 * NumberControlPositions gives for the language. It runs on construction, on each language change,
 * on first show, on layout requests and when the auto-start caption or the interface name changes.
 * Control signals go to the settings handlers and the change-interface callback, each only when
 * set, and the SettingsControls setters write values back into the controls.
 */
#include "counter_app/gui/options/OptionsSettingsPage.h"

#include "components/i18n/LanguageDispatcher.h"
#include "components/widgets/PixelLayout.h"
#include "counter_app/core/settings/SettingsHandlers.h"
#include "counter_app/gui/controls/SpacedCheckBox.h"
#include "counter_app/gui/options/MinutesSpinEdit.h"
#include "counter_app/gui/options/NumberEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSlider>

#include <algorithm>

namespace kv {

namespace {
// Size shared by all four number controls, spin edits and megabyte edits alike.
constexpr int numberControlWidth = 47;
constexpr int numberControlHeight = 21;
// Where the page's design puts its controls at the page's own font.
constexpr int captionLeft = 18;
// Design places of the upper rows; relayout keeps each control at least this far down and right,
// moving it only where larger text needs room.
constexpr QPoint interfaceCaptionPlace(18, 15);
constexpr int interfaceNameLeft = 101;
constexpr QRect changeButtonDesign(342, 12, 80, 19);
constexpr QPoint languageCaptionPlace(18, 47);
constexpr QRect languageListDesign(81, 44, 102, numberControlHeight);
constexpr QRect separatorDesign(14, 76, 406, 2);
constexpr QRect trackBarDesign(292, 111, 130, 45);
// Design tops of the check-box rows from the extended-status row down; relayout uses each as the
// lowest-allowed top, pushing the row further down only where the row above reaches past it.
constexpr int extendedStatusTop = 92;
constexpr int transparencyTop = 125;
constexpr int autoViewTop = 159;
constexpr int alertOnlineTop = 190;
constexpr int monthLimitTop = 217;
constexpr int alertLimitTop = 245;
constexpr int autoStartTop = 272;
// Each number control's top, relative to its check box's, at the page's own font.
constexpr int autoViewFieldRise = 3;
// Used by the three other number controls; the auto-view spin edit rises one pixel more.
constexpr int fieldRise = 2;
// Room kept after a label, between the rows above the separator, and after the connection's name.
constexpr int labelGap = 4;
constexpr int besideGap = 8;
constexpr int nameGap = 12;

QString captionOf(const QObject* control) {
    // The key is "T_options." plus the control's object name, so renaming a control changes which
    // text it gets. The name must fit Latin-1.
    const QByteArray id = (QStringLiteral("T_options.") + control->objectName()).toLatin1();
    return kv::tr(id.constData());
}

// The check boxes' captions start right after the box, where the number controls' places
// expect them; the desktop's style would leave a wider gap.
class CheckBoxStyle final : public QProxyStyle {
public:
    // A 3-pixel gap between box and caption, on every check box the page creates through
    // addCheckBox.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_CheckBoxLabelSpacing)
            return 3;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// A control that shows one line of text: its design height, or more where the font needs it.
int lineControlHeight(const QWidget* control, int designHeight) {
    // With a 13-pixel font height a 19-pixel design keeps 19; a 16-pixel font needs 16 + 6 = 22.
    return std::max(designHeight, control->fontMetrics().height() + 6);
}
} // namespace

OptionsSettingsPage::OptionsSettingsPage(QWidget* parent)
    : QWidget(parent) {
    // The page's object name, like the controls' names below, is the name the options window's
    // pages go by.
    setObjectName(QStringLiteral("tabOptions"));

    m_RzLabel2 = addLabel(this, "RzLabel2", interfaceCaptionPlace);
    m_lblInterface = addLabel(this, "lblInterface", QPoint(interfaceNameLeft, interfaceCaptionPlace.y()));
    // A first size only: relayout sets the label's place, width and text.
    m_lblInterface->resize(229, 14);
    // Only the weight is its own; family and size follow the page.
    QFont bold;
    bold.setBold(true);
    // The default font with bold set; as the existing comment says, only the weight is meant to be
    // the label's own.
    m_lblInterface->setFont(bold);
    m_btnChangeInterface = new QPushButton(this);
    m_btnChangeInterface->setObjectName(QStringLiteral("btnChangeInterface"));
    m_btnChangeInterface->setGeometry(changeButtonDesign);
    m_btnChangeInterface->setFlat(true);
    m_btnChangeInterface->setCursor(Qt::PointingHandCursor);

    m_RzLabel1 = addLabel(this, "RzLabel1", languageCaptionPlace);
    // The list has a fixed set of four items; the language number elsewhere counts from 1, the
    // list index from 0.
    m_cboxLanguage = new QComboBox(this);
    m_cboxLanguage->setObjectName(QStringLiteral("cboxLanguage"));
    // The design geometry; relayout later moves and widens the list as its caption and font need.
    m_cboxLanguage->setGeometry(languageListDesign);
    // Each language under its own name, whatever language is active.
    m_cboxLanguage->addItems(
        {QStringLiteral("Deutsch"), QStringLiteral("English"), QStringLiteral("Français"), QStringLiteral("Italiano")});

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("separatorLanguage"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(separatorDesign);
    // Kept for relayout, which moves the separator below the language row.
    m_separatorLanguage = separator;

    m_chboxExtendedStatus = addCheckBox("chboxExtendedStatus", captionLeft, extendedStatusTop);
    m_chboxTransparency = addCheckBox("chboxTransparency", captionLeft, transparencyTop);
    m_trackbarTransparency = new QSlider(Qt::Horizontal, this);
    m_trackbarTransparency->setObjectName(QStringLiteral("trackbarTransparency"));
    m_trackbarTransparency->setGeometry(trackBarDesign);
    m_trackbarTransparency->setTickPosition(QSlider::NoTicks);
    // The track bar starts fully opaque until setTransparencyLevel writes the stored value.
    m_trackbarTransparency->setRange(SettingsRanges::OpacityMin, SettingsRanges::OpacityMax);
    m_trackbarTransparency->setValue(SettingsRanges::OpacityMax);

    // The design (German) places, since no language has been applied yet.
    const NumberControlPositions lefts = NumberControlPositions::design();
    m_chboxAutoView = addCheckBox("chboxAutoView", captionLeft, autoViewTop);
    // Spin edits and megabyte edits get their starting values before the signals are connected
    // below, so no handler hears them.
    m_editAutoViewTime = addSpinEdit("editAutoViewTime", lefts.editAutoViewTime, autoViewTop - autoViewFieldRise, 15);
    m_chboxAlertOnline = addCheckBox("chboxAlertOnline", captionLeft, alertOnlineTop);
    m_editAlertOnlineTime =
        addSpinEdit("editAlertOnlineTime", lefts.editAlertOnlineTime, alertOnlineTop - fieldRise, 60);
    m_chboxMonthLimit = addCheckBox("chboxMonthLimit", captionLeft, monthLimitTop);
    m_editMonthLimit =
        addNumberEdit("editMonthLimit", lefts.editMonthLimit, monthLimitTop - fieldRise, QStringLiteral("500"));
    m_chboxAlertLimit = addCheckBox("chboxAlertLimit", captionLeft, alertLimitTop);
    m_editAlertLimitVolume = addNumberEdit("editAlertLimitVolume", lefts.editAlertLimitVolume,
                                           alertLimitTop - fieldRise, QStringLiteral("300"));
    m_chboxAutoStart = addCheckBox("chboxAutoStart", captionLeft, autoStartTop);

    // The number controls lie over their check boxes' blank runs.
    for (QWidget* control : std::initializer_list<QWidget*>{m_editAutoViewTime, m_editAlertOnlineTime, m_editMonthLimit,
                                                            m_editAlertLimitVolume})
        control->raise();
    // Done after every control exists, since the chain names them all.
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
    connect(m_editMonthLimit, &NumberEdit::exited, this, &OptionsSettingsPage::editMonthLimitExit);
    connect(m_editAlertLimitVolume, &NumberEdit::exited, this, &OptionsSettingsPage::editAlertLimitVolumeExit);

    // Language 0 has no positions, so the captions are set while the controls keep the design
    // places until a real language comes.
    retranslate(0);
}

OptionsSettingsPage::~OptionsSettingsPage() = default;

SpacedCheckBox* OptionsSettingsPage::addCheckBox(const char* name, int left, int top) {
    // One style object is shared by all the check boxes. setStyle does not take ownership, hence
    // the page as parent, which deletes it with the page.
    if (!m_checkBoxStyle) {
        m_checkBoxStyle = new CheckBoxStyle;
        m_checkBoxStyle->setParent(this);
    }
    auto* box = new SpacedCheckBox(this);
    box->setStyle(m_checkBoxStyle);
    box->setObjectName(QString::fromLatin1(name));
    // Only the place is set here; the width and height come from placeRow in relayout.
    box->move(left, top);
    return box;
}

NumberEdit* OptionsSettingsPage::addNumberEdit(const char* name, int left, int top, const QString& text) {
    auto* edit = new NumberEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(left, top, numberControlWidth, numberControlHeight);
    // A starting text until the handlers write the stored number.
    edit->setText(text);
    edit->setKeyFilter(&SettingsHandlers::acceptNumberKey);
    return edit;
}

MinutesSpinEdit* OptionsSettingsPage::addSpinEdit(const char* name, int left, int top, int value) {
    auto* spin = new MinutesSpinEdit(this);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setGeometry(left, top, numberControlWidth, numberControlHeight);
    // The spin edit keeps the value within its minute range.
    spin->setValue(value);
    return spin;
}

void OptionsSettingsPage::setTabOrder() {
    // Labels and the separator are left out, as they take no focus; the chain follows the rows
    // from top to bottom.
    const std::initializer_list<QWidget*> order{
        m_btnChangeInterface, m_cboxLanguage,     m_chboxExtendedStatus,  m_chboxTransparency,   m_trackbarTransparency,
        m_chboxAutoView,      m_editAutoViewTime, m_chboxAlertOnline,     m_editAlertOnlineTime, m_chboxMonthLimit,
        m_editMonthLimit,     m_chboxAlertLimit,  m_editAlertLimitVolume, m_chboxAutoStart};
    QWidget* previous = nullptr;
    for (QWidget* control : order) {
        // The first control is only remembered; each later one is chained after the one before.
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void OptionsSettingsPage::retranslate(int language) {
    // Labels and push buttons both have a text property, so one loop serves them without a cast.
    for (QWidget* control : std::initializer_list<QWidget*>{m_RzLabel2, m_RzLabel1, m_btnChangeInterface})
        control->setProperty("text", captionOf(control));
    // The auto-start box is left out: its caption comes from setAutoStartCaption.
    for (QCheckBox* box : {m_chboxExtendedStatus, m_chboxTransparency, m_chboxAutoView, m_chboxAlertOnline,
                           m_chboxMonthLimit, m_chboxAlertLimit})
        box->setText(captionOf(box));
    // An unknown language keeps the last places instead of going back to the design ones.
    if (const std::optional<NumberControlPositions> lefts = NumberControlPositions::forLanguage(language))
        m_numberLefts = *lefts;
    relayout();
}

// Places one check-box row and returns the first pixel row below it, caption or field, whichever
// reaches lower.
int OptionsSettingsPage::placeRow(SpacedCheckBox* box, int designTop, int previousBottom, int right, QWidget* field,
                                  int rise) {
    // A caption wider than right - 18 is held to that width and wraps, and heightForWidth gives
    // the taller box.
    const int width = std::min(box->sizeHint().width(), right - captionLeft);
    box->setGeometry(captionLeft, designTop, width, box->heightForWidth(width));
    // The field's rect relative to the box, asked for only when the row has a field.
    const std::optional<QRect> place = field != nullptr ? box->fieldRect() : std::nullopt;
    // The row keeps below the one above, with whatever of it stands higher than the caption.
    if (place)
        rise = std::max(rise, -place->top());
    // Example: rows above end at 180, design top 159 and field top -3 relative to the box. The box
    // goes to 183 and the field to 180, just below the row above.
    box->move(captionLeft, std::max(designTop, previousBottom + rise));
    int bottom = box->geometry().bottom() + 1;
    if (place) {
        field->move(box->pos() + place->topLeft());
        bottom = std::max(bottom, field->geometry().bottom() + 1);
    }
    return bottom;
}

void OptionsSettingsPage::relayout() {
    // Moving the controls asks for another layout; one pass places them all.
    if (m_placing)
        return;
    // The rollback clears m_placing on every way out of the function.
    const QScopedValueRollback<bool> placing(m_placing, true);

    // The connection: its caption, the connection's name after it, the change button at the right edge.
    m_RzLabel2->adjustSize();
    // The button is at least its design width and is right-aligned to RightEdge.
    const int buttonWidth = std::max(changeButtonDesign.width(), m_btnChangeInterface->sizeHint().width());
    m_btnChangeInterface->setGeometry(RightEdge - buttonWidth, changeButtonDesign.y(), buttonWidth,
                                      lineControlHeight(m_btnChangeInterface, changeButtonDesign.height()));
    // The name starts at its design place, or 4 pixels past its caption where the caption is
    // longer.
    const int nameLeft = std::max(interfaceNameLeft, m_RzLabel2->geometry().right() + 1 + labelGap);
    // With the button at its design x of 342 and the name at 101, 342 - 12 - 101 = 229, the design
    // width; a narrower gap never goes below 0.
    const int nameWidth = std::max(0, m_btnChangeInterface->x() - nameGap - nameLeft);
    // The full stored name is elided anew each pass, so more room later shows more of it.
    m_lblInterface->setText(
        QFontMetrics(m_lblInterface->font()).elidedText(m_interfaceName, Qt::ElideRight, nameWidth));
    m_lblInterface->setGeometry(nameLeft, interfaceCaptionPlace.y(), nameWidth,
                                std::max(14, m_lblInterface->sizeHint().height()));
    // The lowest pixel of caption, name and button, plus one, gives the first row free below the
    // connection row.
    const int connectionBottom = std::max({m_RzLabel2->geometry().bottom(), m_lblInterface->geometry().bottom(),
                                           m_btnChangeInterface->geometry().bottom()}) +
                                 1;

    // The language: its caption, the list after it; the separator under both.
    m_RzLabel1->adjustSize();
    const int listHeight = lineControlHeight(m_cboxLanguage, languageListDesign.height());
    // Example: connection ending at 30, a 21-pixel list and a 14-pixel caption give 30 + 8 + 3 =
    // 41, below the design 47, so the caption keeps 47.
    const int languageTop =
        std::max(languageCaptionPlace.y(), connectionBottom + besideGap + (listHeight - m_RzLabel1->height()) / 2);
    m_RzLabel1->move(languageCaptionPlace.x(), languageTop);
    // The list keeps the design's 3 pixels above the caption's top (47 - 44).
    m_cboxLanguage->setGeometry(std::max(languageListDesign.x(), m_RzLabel1->geometry().right() + 1 + labelGap),
                                languageTop - (languageCaptionPlace.y() - languageListDesign.y()),
                                std::max(languageListDesign.width(), m_cboxLanguage->sizeHint().width()), listHeight);
    const int languageBottom = std::max(m_RzLabel1->geometry().bottom(), m_cboxLanguage->geometry().bottom()) + 1;
    // The separator keeps its design top unless the language row reaches within 8 pixels of it.
    m_separatorLanguage->move(separatorDesign.x(), std::max(separatorDesign.y(), languageBottom + besideGap));

    // The check boxes, each in its row, the rows pushed down as far as the ones above need.
    m_chboxAutoView->setField(m_editAutoViewTime->size(),
                              QPoint(m_numberLefts.editAutoViewTime - captionLeft, -autoViewFieldRise));
    m_chboxAlertOnline->setField(m_editAlertOnlineTime->size(),
                                 QPoint(m_numberLefts.editAlertOnlineTime - captionLeft, -fieldRise));
    m_chboxMonthLimit->setField(m_editMonthLimit->size(),
                                QPoint(m_numberLefts.editMonthLimit - captionLeft, -fieldRise));
    m_chboxAlertLimit->setField(m_editAlertLimitVolume->size(),
                                QPoint(m_numberLefts.editAlertLimitVolume - captionLeft, -fieldRise));

    // The first row starts below the separator.
    int bottom =
        placeRow(m_chboxExtendedStatus, extendedStatusTop, m_separatorLanguage->geometry().bottom() + 1, RightEdge);
    // The track bar keeps its place at the right edge, its groove beside the caption's first
    // line; the caption wraps short of it.
    const int grooveHeight = std::min(trackBarDesign.height(), m_trackbarTransparency->sizeHint().height());
    // The groove's top relative to the caption's top. Example: a 20-pixel groove gives (111 - 125)
    // + (45 - 20) / 2 = -2, so the row keeps 2 pixels below the row above for it.
    const int grooveTop = (trackBarDesign.y() - transparencyTop) + (trackBarDesign.height() - grooveHeight) / 2;
    // The caption wraps short of the track bar: its right edge is 292 - 8 = 284.
    const int transparencyBottom = placeRow(m_chboxTransparency, transparencyTop, bottom,
                                            trackBarDesign.x() - besideGap, nullptr, std::max(0, -grooveTop));
    // The track bar keeps the design's 14 pixels above the caption's top.
    m_trackbarTransparency->move(trackBarDesign.x(), m_chboxTransparency->y() - (transparencyTop - trackBarDesign.y()));
    // The next row keeps below both the caption and the groove, whichever reaches lower.
    bottom = std::max(transparencyBottom, m_chboxTransparency->y() + grooveTop + grooveHeight);
    bottom = placeRow(m_chboxAutoView, autoViewTop, bottom, RightEdge, m_editAutoViewTime);
    bottom = placeRow(m_chboxAlertOnline, alertOnlineTop, bottom, RightEdge, m_editAlertOnlineTime);
    bottom = placeRow(m_chboxMonthLimit, monthLimitTop, bottom, RightEdge, m_editMonthLimit);
    bottom = placeRow(m_chboxAlertLimit, alertLimitTop, bottom, RightEdge, m_editAlertLimitVolume);
    // The last row, auto start, has no field and spans to RightEdge.
    bottom = placeRow(m_chboxAutoStart, autoStartTop, bottom, RightEdge);
    // The page is as tall as its rows; where they need more than the window has, it scrolls.
    setMinimumHeight(bottom + 4);
}

bool OptionsSettingsPage::event(QEvent* event) {
    // A control's font, style or text changed its size.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}

void OptionsSettingsPage::showEvent(QShowEvent* event) {
    // The style and its fonts reach the controls when the page is first shown.
    relayout();
    QWidget::showEvent(event);
}

void OptionsSettingsPage::setAutoStartCaption(const QString& caption) {
    // A new caption can change the row's width and wrapping, hence the relayout.
    m_chboxAutoStart->setText(caption);
    relayout();
}

void OptionsSettingsPage::setInterfaceName(const QString& text) {
    // Only the full name is kept; relayout elides it to the room it finds.
    m_interfaceName = text;
    relayout();
}

void OptionsSettingsPage::leaveNumberEdit() {
    // Each edit fires exited only if it was entered, so at most the edit in use reports.
    m_editMonthLimit->leaveIfEntered();
    m_editAlertLimitVolume->leaveIfEntered();
}

// --- SettingsControls ----------------------------------------------------------------------

void OptionsSettingsPage::setMonthLimitChecked(bool checked) {
    m_chboxMonthLimit->setChecked(checked);
}
void OptionsSettingsPage::setMonthLimitEnabled(bool enabled) {
    m_chboxMonthLimit->setEnabled(enabled);
}
void OptionsSettingsPage::setMonthLimitText(const QString& text) {
    // Setting the text emits no exited, so no handler hears it.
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

void OptionsSettingsPage::setAlertLimitEnabled(bool enabled) {
    m_chboxAlertLimit->setEnabled(enabled);
    // Box and edit are switched together here; the month limit has separate setters for the two.
    m_editAlertLimitVolume->setEnabled(enabled);
}

void OptionsSettingsPage::setAutoStartChecked(bool checked) {
    m_chboxAutoStart->setChecked(checked);
}
void OptionsSettingsPage::setAutoStartEnabled(bool enabled) {
    m_chboxAutoStart->setEnabled(enabled);
}
void OptionsSettingsPage::setLanguageIndex(int index) {
    m_cboxLanguage->setCurrentIndex(index);
}
void OptionsSettingsPage::setExtendedStatusChecked(bool checked) {
    m_chboxExtendedStatus->setChecked(checked);
}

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
    // The callback is optional; with none set the button does nothing.
    if (m_changeInterface)
        m_changeInterface();
}

void OptionsSettingsPage::cboxLanguageChange() {
    // Passes the list index, which counts from 0.
    if (m_handlers)
        m_handlers->cboxLanguageChange(m_cboxLanguage->currentIndex());
}

void OptionsSettingsPage::chboxExtendedStatusClick() {
    // Along with the state goes whether the window is showing, since toggled also fires for states
    // written from code.
    if (m_handlers)
        m_handlers->chboxExtendedStatusClick(m_chboxExtendedStatus->isChecked(), window()->isVisible());
}

void OptionsSettingsPage::chboxTransparencyClick() {
    if (m_handlers)
        m_handlers->chboxTransparencyClick(m_chboxTransparency->isChecked());
}

void OptionsSettingsPage::trackbarTransparencyChange() {
    // The value has already been clamped to the track bar's range.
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
    // The text as typed, which can be empty, since the key filter lets backspace through.
    if (m_handlers)
        m_handlers->editMonthLimitExit(m_editMonthLimit->text());
}

void OptionsSettingsPage::editAlertLimitVolumeExit() {
    if (m_handlers)
        m_handlers->editAlertLimitVolumeExit(m_editAlertLimitVolume->text());
}

} // namespace kv
