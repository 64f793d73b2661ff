/*
 * Shows the stored session blocks as a grouped tree: a combo box picks the grouping, a button
 * deletes blocks, and a SessionReportModel feeds a SessionReportGrid. Until attach ties the page
 * to a store, refresh and both deletions do nothing, since m_store and m_deletion are still null.
 * After attach, refresh rebuilds the model only while the page is visible and the model reports
 * the database as stale. A rebuild records the collapsed groups as paths of group values, reloads,
 * expands everything, collapses those paths again and selects the newest block.
 */
#include "counter_app/gui/report/OptionsReportPage.h"

#include "components/i18n/LanguageDispatcher.h"
#include "counter_app/core/report/SessionDeletion.h"
#include "counter_app/core/store/SessionStore.h"
#include "counter_app/gui/report/SessionReportGrid.h"
#include "counter_app/gui/report/SessionReportModel.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

#include <array>

namespace kv {

namespace {
// These ids are in combo index order, and their count sets the number of combo items in both the
// constructor and retranslate.
constexpr std::array<const char*, 4> viewItemIds{"T_options.coboxView.0", "T_options.coboxView.1",
                                                 "T_options.coboxView.2", "T_options.coboxView.3"};
} // namespace

OptionsReportPage::OptionsReportPage(QWidget* parent)
    : QWidget(parent)
    , m_coboxView(new QComboBox(this))
    , m_btnDeleteSessions(new QPushButton(this))
    , m_cxGrid1(new SessionReportGrid(this))
    , m_model(new SessionReportModel(this)) {
    setObjectName(QStringLiteral("tabProtocol"));

    m_coboxView->setObjectName(QStringLiteral("coboxView"));
    m_coboxView->setGeometry(10, 6, 186, m_coboxView->sizeHint().height());
    // The items start blank; retranslate at the end of the constructor gives them their texts.
    for (std::size_t item = 0; item < viewItemIds.size(); ++item)
        m_coboxView->addItem(QString());
    // The currentIndexChanged connection is made only further down, so this first choice does not
    // reach coboxViewChange.
    m_coboxView->setCurrentIndex(SessionReport::WeekView);

    m_btnDeleteSessions->setObjectName(QStringLiteral("btnDeleteSessions"));
    m_btnDeleteSessions->setGeometry(221, 7, 203, 19);
    m_btnDeleteSessions->setFlat(true);
    m_btnDeleteSessions->setCursor(Qt::PointingHandCursor);

    m_cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    m_cxGrid1->setGeometry(9, 33, 418, 270);
    m_cxGrid1->setModel(m_model);
    m_cxGrid1->setGroupLevels(m_model->report().levelCount());

    connect(m_coboxView, &QComboBox::currentIndexChanged, this, &OptionsReportPage::coboxViewChange);
    connect(m_btnDeleteSessions, &QPushButton::clicked, this, &OptionsReportPage::btnDeleteSessionsClick);
    retranslate();
}

OptionsReportPage::~OptionsReportPage() = default;

void OptionsReportPage::attach(SessionStore& store, platform::Dialogs& dialogs, const ByteFormatter& bytes) {
    m_store = &store;
    m_model->setByteFormatter(bytes);
    // A store different from the last one replaces the previous deletion helper, which was bound
    // to the old store.
    m_deletion = std::make_unique<SessionDeletion>(store, dialogs);
    // Whatever cannot be read shows as an empty grid; the next refresh tries again.
    m_model->reload(store.database());
    m_cxGrid1->setGroupLevels(m_model->report().levelCount());
    m_cxGrid1->expandAll();
    m_cxGrid1->setCurrentIndex(m_model->lastBlockIndex());
}

void OptionsReportPage::showStoredSessions(SessionStore& store, platform::Dialogs& dialogs,
                                           const ByteFormatter& bytes) {
    // The first call finds m_store null and takes the attach branch; later calls with the same
    // store only refresh, and the staleness check there avoids needless rebuilds.
    if (m_store == &store) {
        m_model->setByteFormatter(bytes);
        refresh();
    } else {
        attach(store, dialogs, bytes);
    }
}

void OptionsReportPage::setDeleteEnabled(bool enabled) {
    m_btnDeleteSessions->setEnabled(enabled);
}

void OptionsReportPage::refresh() {
    // A hidden page is left as it is: showEvent calls refresh again when the page appears.
    if (m_store == nullptr || !isVisible())
        return;
    if (m_model->isStale(m_store->database()))
        reload();
}

void OptionsReportPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

void OptionsReportPage::reload() {
    // The collapsed groups are gathered before the reload because the model's indexes do not
    // survive it. A path holds group values from the top level down, for example {3, 7}.
    std::set<GroupPath> collapsed;
    GroupPath path;
    collectCollapsed({}, path, collapsed);
    m_model->reload(m_store->database());
    m_cxGrid1->expandAll();
    for (const GroupPath& group : collapsed)
        collapse(group);
    // The newest block is the one just written.
    m_cxGrid1->setCurrentIndex(m_model->lastBlockIndex());
}

void OptionsReportPage::collectCollapsed(const QModelIndex& parent, GroupPath& path,
                                         std::set<GroupPath>& collapsed) const {
    const int rows = m_model->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = m_model->index(row, 0, parent);
        const SessionReport::Group* group = m_model->group(index);
        if (group == nullptr)
            break; // the groups come first, then rows and the footer
        path.push_back(group->value);
        // Only expanded groups are searched further; a collapsed group is recorded once, and its
        // children stay hidden with it.
        if (m_cxGrid1->isExpanded(index))
            collectCollapsed(index, path, collapsed);
        else
            collapsed.insert(path);
        path.pop_back();
    }
}

void OptionsReportPage::collapse(const GroupPath& path) {
    QModelIndex parent;
    // Each value descends one level. A path whose group no longer exists after the reload, such as
    // one whose blocks were deleted, is dropped without a collapse.
    for (int value : path) {
        QModelIndex found;
        const int rows = m_model->rowCount(parent);
        for (int row = 0; row < rows && !found.isValid(); ++row) {
            const QModelIndex index = m_model->index(row, 0, parent);
            const SessionReport::Group* group = m_model->group(index);
            if (group == nullptr)
                return;
            if (group->value == value)
                found = index;
        }
        if (!found.isValid())
            return;
        parent = found;
    }
    m_cxGrid1->collapse(parent);
}

void OptionsReportPage::coboxViewChange(int item) {
    // The indentation width depends on the new level count, so setGroupLevels runs before the
    // expand. The grid then opens fully expanded on the first row.
    m_model->setView(item);
    m_cxGrid1->setGroupLevels(m_model->report().levelCount());
    m_cxGrid1->expandAll();
    m_cxGrid1->setCurrentIndex(m_model->index(0, 0));
    m_cxGrid1->setFocus();
}

void OptionsReportPage::btnDeleteSessionsClick() {
    // A deletion asked for here reloads even while the page is hidden. DeleteAllSessions goes
    // through refresh instead, so a hidden page catches up when it is next shown.
    if (m_deletion && m_deletion->btnDeleteSessionsClick())
        reload();
}

void OptionsReportPage::DeleteAllSessions() {
    if (m_deletion && m_deletion->DeleteAllSessions())
        refresh();
}

void OptionsReportPage::retranslate() {
    {
        // Renaming the items is no choice of the user's.
        const QSignalBlocker quiet(m_coboxView);
        for (std::size_t item = 0; item < viewItemIds.size(); ++item)
            m_coboxView->setItemText(int(item), kv::tr(viewItemIds[item]));
    }
    m_btnDeleteSessions->setText(kv::tr("T_options.btnDeleteSessions"));
    m_model->retranslate();
    // Repaints at once, so the texts that the model's retranslate renamed show without waiting for
    // another paint.
    m_cxGrid1->viewport()->update();
}

} // namespace kv
