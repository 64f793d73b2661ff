/*
 * Shows one panel per update document that has updates: a check box row with the required size,
 * and below it a tree of selectable nodes with their sizes. ShowSelection builds the panels in the
 * order of the data module's update lists. It stops at the first bad document, and also right
 * after the updater's own document. When no document has updates, it opens the summary instead.
 * Tree clicks toggle nodes in the panel's SelectionTree, then the icons and the total refresh;
 * check boxes open or close a panel and decide whether Continue is enabled. ContinueClick writes
 * every chosen selection back into the lists, all of them or none, and then runs the install page.
 */
#include "updater_app/gui/pages/T_frame_listupdates.h"

#include "components/i18n/LanguageDispatcher.h"
#include "platform/Dialogs.h"
#include "platform/Platform.h"
#include "updater_app/core/base/FillTemplate.h"
#include "updater_app/core/base/FormatByteSize.h"
#include "updater_app/core/install/InstallFailure.h"
#include "updater_app/core/machine/SelfRegistration.h"
#include "updater_app/core/machine/T_dm.h"
#include "updater_app/core/updateinfo/UpdateInfoDocument.h"
#include "updater_app/gui/pages/CheckboxStateImages.h"
#include "updater_app/gui/pages/PageWidgets.h"
#include "updater_app/gui/pages/StateImageTree.h"
#include "updater_app/gui/pages/T_frame_summary.h"
#include "updater_app/gui/pages/T_frame_update.h"
#include "updater_app/gui/pages/WizardPageHost.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace kv::updater {

namespace {

// Holds a number per widget: the panel index on the check box, the opened height on the tree's
// holder, and the required bytes on the size label.
const char* const TagProperty = "Tag";
// Marks check boxes whose mouse and key input eventFilter swallows.
const char* const ReadOnlyProperty = "readOnly";
// The node's index into the panel's SelectionTree nodes, stored on the title column of each item.
constexpr int NodeRole = Qt::UserRole;

// The order must match the four columns that AddAppPanel sets on each tree.
enum Column { TitleColumn = 0, GidColumn = 1, SizeColumn = 2, SizeTextColumn = 3 };

// For example, kind "cbox" and N 3 give "cbox3", so each panel's widgets get distinct object
// names.
QString panelName(const char* kind, int N) {
    return QString::fromLatin1(kind) + QString::number(N);
}

} // namespace

T_frame_listupdates::T_frame_listupdates(WizardPageHost& host, QWidget* parent)
    : QWidget(parent)
    , m_host(host) {
    setObjectName(QStringLiteral("T_frame_listupdates"));
    resize(DesignSize);
    // The page lies over the first page in panMain and hides it.
    setAutoFillBackground(true);

    m_lblHeader = addPageHeader(this, QRect(8, 8, 308, 49));

    m_scrollboxApps = addApplicationsBox(this, QRect(6, 71, 314, 154));
    // The content follows the scroll box's width and never scrolls sideways, so each panel row
    // spans the visible width.
    m_scrollboxApps->setWidgetResizable(true);
    m_scrollboxApps->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_appsContent = new QWidget;
    m_appsContent->setAutoFillBackground(true);
    QPalette white = m_appsContent->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_appsContent->setPalette(white);
    m_appsLayout = new QVBoxLayout(m_appsContent);
    m_appsLayout->setContentsMargins(0, 0, 0, 0);
    m_appsLayout->setSpacing(0);
    // This stretch stays last: AddAppPanel inserts panels before it, which keeps them packed at
    // the top.
    m_appsLayout->addStretch(1);
    m_scrollboxApps->setWidget(m_appsContent);

    m_lblStatus = new QLabel(this);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    m_lblStatus->setGeometry(8, 252, 308, 13);
    m_lblStatus->setText(kv::tr("T_frame_listupdates.IDS_39"));

    // UpdateTotal runs here too, because the status line holds translated text that only it
    // rebuilds.
    connect(&m_host.dispatcher(), &LanguageDispatcher::languageChanged, this, [this] {
        siLangChangeLanguage();
        UpdateTotal();
    });
}

T_frame_listupdates::~T_frame_listupdates() = default;

// A read-only check box looks like the others but takes no click and no key.
bool T_frame_listupdates::eventFilter(QObject* watched, QEvent* event) {
    // The property decides, so the filter has no effect on boxes that are not marked read-only
    // even if it is installed on them.
    if (watched->property(ReadOnlyProperty).toBool()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void T_frame_listupdates::siLangChangeLanguage() {
    // The header's template gets an empty string as its one argument.
    m_lblHeader->setText(fillTemplate("T_frame_listupdates.IDS_41", {QString()}));
}

Result<void> T_frame_listupdates::ShowSelection() {
    siLangChangeLanguage();
    m_host.bindContinue(this, [this] { ContinueClick(); });
    // From here on the documents are shown in the language chosen now; the install run and
    // its summary keep it.
    m_host.menuSprache()->setEnabled(false);
    // AddAppPanel sets this to true for the first document that has updates.
    m_HasUpdates = false;

    // The panels are laid out once, when the scroll box shows again.
    m_appsContent->setUpdatesEnabled(false);
    m_appsContent->hide();
    const QList<QStringList>& lists = m_host.dm().UpdateInfoLists();
    Result<void> result;
    qint64 largest = 0;
    // N is the document's index in the lists; it becomes the panel's key, so keys skip documents
    // without updates.
    for (int N = 0; N < lists.size(); ++N) {
        const Result<bool> goOn = AddAppPanel(lists.at(N), N);
        if (!goOn) {
            result = goOn.error();
            break;
        }
        // Each document fits in 64 bits by itself; together they must too, so no total of
        // the page can wrap whatever the user chooses.
        if (const auto panel = m_panels.constFind(N); panel != m_panels.cend()) {
            // Example: two documents whose largest sizes are 2^62 each add up to 2^63, which is
            // past qint64's maximum of 2^63-1, so the page is refused.
            if (__builtin_add_overflow(largest, panel->selection.largestSize(), &largest)) {
                result = userFailure(FailureKind::BadUpdateInformation, {panel->cbox->text()},
                                     Error::badFormat(QStringLiteral("the file sizes of the update information add up "
                                                                     "to more than 64 bits can hold")));
                break;
            }
        }
        // False means the updater's own panel was just added; no later document gets a panel.
        if (!*goOn)
            break;
    }
    m_appsContent->show();
    m_appsContent->setUpdatesEnabled(true);
    if (!result) {
        // The panels built before the bad document checked their boxes; nothing of this
        // page may be continued. The wizard removes the page.
        m_host.bbtnContinue()->setEnabled(false);
        return result;
    }

    UpdateContinueButton();
    // With nothing to update, the summary page takes over and shows its own header text.
    if (!m_HasUpdates) {
        T_frame_summary& summary = m_host.ShowSummary(QString(), false);
        summary.lblHeader()->setText(
            fillTemplate("T_frame_listupdates.IDS_40", {QStringLiteral("Solwen"), QStringLiteral("kvliveupdate")}));
    }
    return {};
}

Result<bool> T_frame_listupdates::AddAppPanel(const QStringList& lines, int N) {
    UpdateInfoDocument document;
    // A bad document is refused before anything of it is offered; one without updates is
    // not read further.
    const Result<bool> hasUpdates = document.loadAnswer(lines);
    if (!hasUpdates)
        return userFailure(FailureKind::BadUpdateInformation, {document.title()}, hasUpdates.error());
    // True lets ShowSelection go on to the next document.
    if (!*hasUpdates)
        return true;
    Result<SelectionTree> selection = SelectionTree::fromDocument(document);
    if (!selection)
        return userFailure(FailureKind::BadUpdateInformation, {document.title()}, selection.error());

    m_HasUpdates = true;
    // The updater's own document is recognised by its clsid, ignoring letter case.
    const bool own = document.clsid().compare(SelfRegistration::ownKey, Qt::CaseInsensitive) == 0;
    AppPanel& panel = m_panels[N];
    panel.selection = std::move(*selection);

    auto* application = new QWidget(m_appsContent);
    application->setFixedHeight(24);
    application->setAutoFillBackground(true);
    panel.cbox = new QCheckBox(document.title(), application);
    panel.cbox->setObjectName(panelName("cbox", N));
    panel.cbox->setProperty(TagProperty, N);
    panel.cbox->setGeometry(2, 2, 210, 20);
    if (own) {
        // The updater updates itself alone: its panel cannot be unchosen.
        panel.cbox->setProperty(ReadOnlyProperty, true);
        panel.cbox->setFocusPolicy(Qt::NoFocus);
        panel.cbox->installEventFilter(this);
    }

    // The tree's holder starts one pixel high; AppCheckBoxClick opens it to the height stored in
    // its Tag.
    panel.pt = new QWidget(m_appsContent);
    panel.pt->setObjectName(panelName("pt", N));
    panel.pt->setFixedHeight(1);
    auto* ptLayout = new QHBoxLayout(panel.pt);
    ptLayout->setContentsMargins(0, 0, 0, 0);
    ptLayout->setSpacing(0);
    auto* spacer = new QWidget(panel.pt);
    spacer->setFixedWidth(20);
    spacer->setAutoFillBackground(true);
    QPalette white = spacer->palette();
    white.setColor(QPalette::Window, Qt::white);
    spacer->setPalette(white);
    ptLayout->addWidget(spacer);

    panel.tree = new StateImageTree(panel.pt);
    panel.tree->setObjectName(panelName("tree", N));
    panel.tree->setColumnCount(4);
    panel.tree->header()->setStretchLastSection(false);
    panel.tree->header()->setMinimumSectionSize(0);
    panel.tree->setColumnWidth(TitleColumn, 203);
    // The gid and the size in bytes are kept with each node but not shown.
    panel.tree->setColumnWidth(GidColumn, 0);
    panel.tree->setColumnWidth(SizeColumn, 0);
    panel.tree->setColumnHidden(GidColumn, true);
    panel.tree->setColumnHidden(SizeColumn, true);
    panel.tree->setColumnWidth(SizeTextColumn, 70);
    ptLayout->addWidget(panel.tree, 1);
    // Adds items depth first, starting from the selection's top-level nodes.
    addNodeItems(panel, nullptr, panel.selection.topLevelNodes());
    panel.tree->expandAll();
    // The sizes are never cut short: their column takes from the titles what it needs.
    int sizeWidth = 70;
    for (QTreeWidgetItemIterator it(panel.tree); *it; ++it)
        sizeWidth = std::max(sizeWidth, panel.tree->fontMetrics().horizontalAdvance((*it)->text(SizeTextColumn)) + 12);
    panel.tree->setColumnWidth(TitleColumn, 203 + 70 - sizeWidth);
    panel.tree->setColumnWidth(SizeTextColumn, sizeWidth);
    const int count = panel.selection.nodeCount();
    // Example: three nodes give 3 * RowHeight + 10; a tree without nodes stays one pixel high.
    panel.pt->setProperty(TagProperty, count > 0 ? count * RowHeight + 10 : 1);
    connect(panel.tree, &StateImageTree::treeClicked, this,
            [this, N](QTreeWidgetItem* item, bool onStateImage) { TreeClick(N, item, onStateImage); });

    const qint64 required = panel.selection.requiredSize();
    panel.lblmem = new QLabel(FormatByteSize(required), application);
    panel.lblmem->setObjectName(panelName("lblmem", N));
    panel.lblmem->setProperty(TagProperty, required);
    panel.lblmem->move(225, 5);
    panel.lblmem->adjustSize();

    // Panels stand in document order above the stretch that keeps them at the top.
    const int at = m_appsLayout->count() - 1;
    m_appsLayout->insertWidget(at, application);
    m_appsLayout->insertWidget(at + 1, panel.pt);

    // The signal is connected before the box is checked, so checking it runs AppCheckBoxClick.
    // That opens the tree, bolds the title and updates the total and Continue.
    connect(panel.cbox, &QCheckBox::toggled, this, [this, N] { AppCheckBoxClick(N); });
    panel.cbox->setChecked(true);
    // False stops ShowSelection after the updater's own panel.
    return !own;
}

void T_frame_listupdates::addNodeItems(AppPanel& panel, QTreeWidgetItem* parentItem, const QList<int>& nodes) {
    for (int index : nodes) {
        const SelectionTree::Node& node = panel.selection.nodes().at(index);
        auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(panel.tree);
        item->setData(TitleColumn, NodeRole, index);
        item->setText(TitleColumn, node.title);
        item->setText(GidColumn, node.gid);
        // The hidden size column keeps the exact byte count as text; the visible column shows it
        // formatted.
        item->setText(SizeColumn, QString::number(node.size));
        item->setText(SizeTextColumn, FormatByteSize(node.size));
        item->setTextAlignment(SizeTextColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setIcon(TitleColumn, CheckboxStateImages::image(node.state));
        item->setSizeHint(TitleColumn, QSize(0, RowHeight));
        addNodeItems(panel, item, node.children);
    }
}

// A null item gives -1.
int T_frame_listupdates::nodeOf(const QTreeWidgetItem* item) {
    return item ? item->data(TitleColumn, NodeRole).toInt() : -1;
}

// Null when document N has no panel, for example when it offered no updates.
const SelectionTree* T_frame_listupdates::selection(int N) const {
    const auto panel = m_panels.constFind(N);
    return panel == m_panels.cend() ? nullptr : &panel->selection;
}

// Every item's icon is read again from the selection, not only the clicked item's.
void T_frame_listupdates::showStates(AppPanel& panel) {
    for (QTreeWidgetItemIterator it(panel.tree); *it; ++it) {
        const int index = nodeOf(*it);
        (*it)->setIcon(TitleColumn, CheckboxStateImages::image(panel.selection.nodes().at(index).state));
    }
}

void T_frame_listupdates::TreeClick(int N, QTreeWidgetItem* item, bool onStateImage) {
    const auto panel = m_panels.find(N);
    if (panel == m_panels.end())
        return;
    // Only a click on the state image changes the choice; any other click still refreshes the
    // total.
    if (item && onStateImage) {
        panel->selection.toggle(nodeOf(item));
        showStates(*panel);
    }
    UpdateTotal();
}

void T_frame_listupdates::AppCheckBoxClick(int N) {
    const auto panel = m_panels.find(N);
    if (panel == m_panels.end())
        return;
    const bool checked = panel->cbox->isChecked();
    // A checked panel opens to the height stored in its Tag; an unchecked one shrinks to one
    // pixel.
    panel->pt->setFixedHeight(checked ? panel->pt->property(TagProperty).toInt() : 1);
    QFont font = panel->cbox->font();
    font.setBold(checked);
    panel->cbox->setFont(font);
    UpdateTotal();
    UpdateContinueButton();
}

void T_frame_listupdates::UpdateTotal() {
    // ShowSelection refuses documents whose sizes add up beyond 64 bits, but only once their
    // panel is built, and building it checks its box: until then the total saturates.
    m_TotalBytes = 0;
    for (const AppPanel& panel : std::as_const(m_panels)) {
        if (panel.cbox->isChecked() &&
            __builtin_add_overflow(m_TotalBytes, panel.selection.chosenSize(), &m_TotalBytes)) {
            m_TotalBytes = std::numeric_limits<qint64>::max();
            break;
        }
    }
    // Below one byte, the status line shows the plain prompt text; otherwise it shows the
    // formatted size followed by the translated suffix.
    m_lblStatus->setText(m_TotalBytes < 1 ? kv::tr("T_frame_listupdates.IDS_39")
                                          : FormatByteSize(m_TotalBytes) + kv::tr("T_frame_listupdates.IDS_38"));
}

void T_frame_listupdates::UpdateContinueButton() {
    bool any = false;
    for (const AppPanel& panel : std::as_const(m_panels))
        any = any || panel.cbox->isChecked();
    m_host.bbtnContinue()->setEnabled(any);
}

void T_frame_listupdates::ContinueClick() {
    // This is a reference into the data module, so the replacements below change the lists the
    // install run reads.
    QList<QStringList>& lists = m_host.dm().UpdateInfoLists();
    // Every chosen document is written before any is replaced, so a choice that cannot be
    // stored leaves all documents as the server sent them and nothing is installed.
    QMap<int, QStringList> written;
    for (auto panel = m_panels.cbegin(); panel != m_panels.cend(); ++panel) {
        // Unchecked panels are skipped and their documents stay as the server sent them, as do
        // keys past the end of the lists.
        if (!panel->cbox->isChecked() || panel.key() >= lists.size())
            continue;
        Result<QStringList> lines = panel->selection.StoreSelection(lists.at(panel.key()));
        if (!lines) {
            // The function returns before any list is replaced, and no install starts.
            showError(kv::tr("T_frame_listupdates.msgChoiceNotStored") + u'\n' + lines.error().message);
            return;
        }
        written.insert(panel.key(), *lines);
    }
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        lists[it.key()] = it.value();
    // Recomputed so the install run gets the total of the choice just stored.
    UpdateTotal();
    // An injected m_runUpdate, when set, replaces opening the install page.
    const Result<void> run = m_runUpdate ? m_runUpdate(m_TotalBytes) : runInstallPage(m_TotalBytes);
    if (!run)
        showError(run.error().message);
}

Result<void> T_frame_listupdates::runInstallPage(qint64 totalBytes) {
    // The install page is created inside panMain, and the host places it there.
    auto* page = new T_frame_update(m_host, m_host.panMain());
    m_host.placePage(page);
    return page->RunUpdate(totalBytes);
}

// A single-button error dialog; its title and OK caption come from the main window's translations.
void T_frame_listupdates::showError(const QString& text) {
    platform::DialogRequest box;
    box.kind = platform::DialogKind::Error;
    box.title = kv::tr("T_main.MsgDlgError");
    box.text = text;
    box.buttons = {platform::DialogButton::Ok};
    box.captions = {{platform::DialogButton::Ok, kv::tr("T_main.MsgDlgOK")}};
    m_host.platform().dialogs().ask(box);
}

} // namespace kv::updater
