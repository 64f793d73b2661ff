/*
 * Builds the fixed-size connection choice dialog: a prompt, a three-column list of the entries
 * held by the ConnectionList, and Refresh, OK and Cancel buttons. FillConnectionList turns each
 * entry into a row whose first column also stores its picture index, and selectedRow reads the
 * caption, device and that index back. Every path that changes the selection ends in
 * lviewConnectionsSelectItem, which ties OK to there being a selected row. The texts come from the
 * language dispatcher and are set again on each languageChanged signal; the constructor fills the
 * list and sets the texts once through FormCreate.
 */
#include "counter_app/gui/connection/T_selectConnection.h"

#include "components/i18n/LanguageDispatcher.h"
#include "counter_app/core/connections/ConnectionList.h"
#include "counter_app/core/monitor/ConnectionNames.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

namespace kv {

namespace {
// The picture index is kept as item data, so it is present even where no icon could be set and can
// be compared after a refresh.
constexpr int imageRole = Qt::UserRole;
constexpr int deviceColumn = 2;

// The same in every language.
QString typeText(quint8 kind) {
    // Any kind other than Lan is shown as Dialin.
    return kind == TConnectionEntry::Lan ? QStringLiteral("LAN") : QStringLiteral("Dialin");
}
} // namespace

T_selectConnection::T_selectConnection(ConnectionList& connections, LanguageDispatcher& languages,
                                       ProductName productName, const QList<QIcon>& images, QWidget* parent)
    : QDialog(parent)
    , m_connections(connections)
    , m_languages(languages)
    , m_productName(std::move(productName))
    , m_images(images)
    , m_lblSelection(new QLabel(this))
    , m_label2(new QLabel(this))
    , m_lviewConnections(new QTreeWidget(this))
    , m_bbtnRefresh(new QPushButton(this))
    , m_bbtnOK(new QPushButton(this))
    , m_bbtnCancel(new QPushButton(this)) {
    setObjectName(QStringLiteral("T_selectConnection"));
    // Laid out in pixels for a small dialog font, so the dialog keeps its size and font
    // whatever the desktop's font is. It stays above the windows of other programs: it may
    // come up at start, before any window of the counter is there to hold it.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    // Matches the pixel geometry below: the list starts at x = 10 and is 435 wide, which leaves a
    // margin of 9 on the right in 454.
    setFixedSize(454, 282);
    QFont dialogFont(QStringLiteral("DejaVu Sans"));
    dialogFont.setPixelSize(11);
    setFont(dialogFont);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    m_lblSelection->setObjectName(QStringLiteral("lblSelection"));
    m_lblSelection->setGeometry(10, 10, 436, 31);
    m_lblSelection->setWordWrap(true);
    m_lblSelection->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont bold = dialogFont;
    bold.setBold(true);
    m_lblSelection->setFont(bold);

    m_label2->setObjectName(QStringLiteral("Label2"));
    // Only placed here; siLangChangeLanguage sizes it to each language's text with adjustSize.
    m_label2->move(10, 56);

    m_lviewConnections->setObjectName(QStringLiteral("lviewConnections"));
    m_lviewConnections->setGeometry(10, 77, 435, 150);
    m_lviewConnections->setColumnCount(3);
    m_lviewConnections->setRootIsDecorated(false);
    m_lviewConnections->setItemsExpandable(false);
    m_lviewConnections->setUniformRowHeights(true);
    m_lviewConnections->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lviewConnections->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lviewConnections->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lviewConnections->setIconSize(QSize(16, 16));
    // The device column takes the rest of the row, so the three columns fit the list
    // without a scroll bar for one pixel's difference.
    m_lviewConnections->header()->setStretchLastSection(true);
    m_lviewConnections->header()->setSectionsMovable(false);
    // The type column gets 50 px, and the device column takes what the stretched last section
    // leaves.
    m_lviewConnections->setColumnWidth(0, 110);
    m_lviewConnections->setColumnWidth(1, 50);

    m_bbtnRefresh->setObjectName(QStringLiteral("bbtnRefresh"));
    m_bbtnRefresh->setGeometry(10, 243, 106, 25);
    m_bbtnRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    // Refresh and Cancel are not auto-default, so Enter goes to OK, the default button, and only
    // while OK is enabled.
    m_bbtnRefresh->setAutoDefault(false);

    m_bbtnOK->setObjectName(QStringLiteral("bbtnOK"));
    m_bbtnOK->setGeometry(254, 243, 90, 25);
    m_bbtnOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    m_bbtnOK->setDefault(true);
    // Starts disabled; the FillConnectionList call from FormCreate keeps it so until a row is
    // selected.
    m_bbtnOK->setEnabled(false);

    m_bbtnCancel->setObjectName(QStringLiteral("bbtnCancel"));
    m_bbtnCancel->setGeometry(355, 243, 90, 25);
    m_bbtnCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    m_bbtnCancel->setAutoDefault(false);

    connect(m_lviewConnections, &QTreeWidget::itemSelectionChanged, this,
            &T_selectConnection::lviewConnectionsSelectItem);
    connect(m_bbtnRefresh, &QPushButton::clicked, this, &T_selectConnection::bbtnRefreshClick);
    connect(m_bbtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_bbtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_languages, &LanguageDispatcher::languageChanged, this, &T_selectConnection::siLangChangeLanguage);

    // Runs after the widgets are set up and the connections made, since filling the list and
    // setting the texts use them.
    FormCreate();
}

T_selectConnection::~T_selectConnection() = default;

void T_selectConnection::FormCreate() {
    FillConnectionList();
    siLangChangeLanguage();
}

void T_selectConnection::FillConnectionList() {
    m_lviewConnections->clear();
    for (const auto& entry : m_connections.FConnectionEntries) {
        // Any kind other than Lan takes the dial-up picture.
        const int image = entry->Kind == TConnectionEntry::Lan ? imageLan : imageDialUp;
        auto* row = new QTreeWidgetItem(m_lviewConnections);
        row->setText(0, entry->Name);
        // The icon is set only when the image list has that index; the index is stored either way.
        if (image < m_images.size())
            row->setIcon(0, m_images.at(image));
        row->setData(0, imageRole, image);
        row->setText(1, typeText(entry->Kind));
        row->setText(deviceColumn, entry->Device);
    }
    // The rows are new: none is selected.
    lviewConnectionsSelectItem();
}

// The same rule as the change's own test for the connection already monitored.
void T_selectConnection::selectConnection(const QString& monitoredName) {
    // An empty monitored name matches no row, so the list ends with nothing selected and OK
    // disabled.
    selectFirst([&monitoredName](const QTreeWidgetItem& row) {
        return !monitoredName.isEmpty() && (ConnectionNames::sameName(monitoredName, row.text(0)) ||
                                            ConnectionNames::sameName(monitoredName, row.text(deviceColumn)));
    });
}

void T_selectConnection::selectFirst(const std::function<bool(const QTreeWidgetItem&)>& matches) {
    // Cleared first, so that when no row matches, no earlier selection remains.
    m_lviewConnections->clearSelection();
    for (int i = 0; i < m_lviewConnections->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_lviewConnections->topLevelItem(i);
        if (matches(*row)) {
            // In single selection, making the row current also selects it; scrolling brings it
            // into view.
            m_lviewConnections->setCurrentItem(row);
            m_lviewConnections->scrollToItem(row);
            break;
        }
    }
    // Also called when nothing matched, so OK reflects the cleared selection.
    lviewConnectionsSelectItem();
}

bool T_selectConnection::showModal() {
    // True only when the dialog is accepted, which OK does; Cancel and the close button give
    // false.
    return exec() == QDialog::Accepted;
}

std::optional<ConnectionChooser::Row> T_selectConnection::selectedRow() const {
    const QList<QTreeWidgetItem*> selected = m_lviewConnections->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    // Single selection leaves at most one row here.
    const QTreeWidgetItem* row = selected.first();
    return Row{row->text(0), row->text(deviceColumn), row->data(0, imageRole).toInt()};
}

void T_selectConnection::siLangChangeLanguage() {
    setWindowTitle(kv::tr("T_selectConnection.Caption"));
    m_label2->setText(kv::tr("T_selectConnection.Label2"));
    m_label2->adjustSize();
    m_lviewConnections->setHeaderLabels({kv::tr("T_selectConnection.lviewConnections.Column0"),
                                         kv::tr("T_selectConnection.lviewConnections.Column1"),
                                         kv::tr("T_selectConnection.lviewConnections.Column2")});
    m_bbtnRefresh->setText(kv::tr("T_selectConnection.bbtnRefresh"));
    m_bbtnOK->setText(kv::tr("T_selectConnection.bbtnOK"));
    m_bbtnCancel->setText(kv::tr("T_selectConnection.bbtnCancel"));
    // Composed from the prompt and the product's name, both of the active language.
    QString prompt = kv::tr("T_selectConnection.IDS_1");
    // Only the first %1 is replaced; without a placeholder or without a product name function, the
    // prompt is shown as it stands.
    const qsizetype at = prompt.indexOf(QLatin1StringView("%1"));
    if (at >= 0 && m_productName)
        prompt.replace(at, 2, m_productName(m_languages.activeLanguage()));
    m_lblSelection->setText(prompt);
}

// OK closes the dialog on a row, so it is enabled exactly while one is selected.
void T_selectConnection::lviewConnectionsSelectItem() {
    m_bbtnOK->setEnabled(!m_lviewConnections->selectedItems().isEmpty());
}

void T_selectConnection::bbtnRefreshClick() {
    // Refresh and Cancel stay off while the list is read again and refilled.
    m_bbtnRefresh->setEnabled(false);
    m_bbtnCancel->setEnabled(false);
    // The chosen row stays chosen while it is still there after the listing.
    const std::optional<Row> chosen = selectedRow();
    // The chosen row may be gone after the listing, so OK stays off until the selection is set
    // again.
    m_bbtnOK->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_connections.GetConnectionsList(ConnectionList::LanAndDialUp);
    FillConnectionList();
    QApplication::restoreOverrideCursor();
    // A row counts as the same only if its caption, device and picture index all match; with no
    // earlier choice, no row matches.
    selectFirst([&chosen](const QTreeWidgetItem& row) {
        return chosen && row.text(0) == chosen->caption && row.text(deviceColumn) == chosen->device &&
               row.data(0, imageRole).toInt() == chosen->imageIndex;
    });
    m_bbtnCancel->setEnabled(true);
    m_bbtnRefresh->setEnabled(true);
}

} // namespace kv
