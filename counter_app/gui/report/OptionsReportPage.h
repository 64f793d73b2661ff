#pragma once

#include <QWidget>

#include <memory>
#include <set>
#include <vector>

class QComboBox;
class QPushButton;

namespace kv {

namespace platform {
class Dialogs;
} // namespace platform

class ByteFormatter;
class SessionDeletion;
class SessionReportGrid;
class SessionReportModel;
class SessionStore;

// The options window's report page (tabProtocol): every stored session block in a grouped,
// read-only grid with the sums of each group, a choice of four groupings (day, week, month
// and year views) and the deletion of all stored blocks.
class OptionsReportPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OptionsReportPage)

public:
    explicit OptionsReportPage(QWidget* parent = nullptr);
    ~OptionsReportPage() override;

    // The stored blocks, once the data module has opened them, with the volumes written by
    // `bytes`: the grid is built fully expanded, on the block with the highest number.
    void attach(SessionStore& store, platform::Dialogs& dialogs, const ByteFormatter& bytes);
    // What the data module tells the window: the first time the page attaches to the store,
    // afterwards it refreshes.
    void showStoredSessions(SessionStore& store, platform::Dialogs& dialogs, const ByteFormatter& bytes);
    // The deletion is for those who may change the machine-wide settings.
    void setDeleteEnabled(bool enabled);
    // Reads the table again when it has changed since the grid was built: at once while the
    // page is shown, else when it is shown next. Groups the user closed stay closed.
    void refresh();
    // Every stored block deleted and the week and month sums set to 0, without a question
    // (the change of connection has asked its own).
    void DeleteAllSessions();
    // Captions and view names in the active language.
    void retranslate();

    // Event handlers.
    void coboxViewChange(int item);
    void btnDeleteSessionsClick();

    SessionReportModel& model() { return *m_model; }
    SessionReportGrid& grid() { return *m_cxGrid1; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    using GroupPath = std::vector<int>;

    void reload();
    void collectCollapsed(const QModelIndex& parent, GroupPath& path, std::set<GroupPath>& collapsed) const;
    void collapse(const GroupPath& path);

    QComboBox* m_coboxView;
    QPushButton* m_btnDeleteSessions;
    SessionReportGrid* m_cxGrid1;
    SessionReportModel* m_model;

    SessionStore* m_store = nullptr;
    std::unique_ptr<SessionDeletion> m_deletion;
};

} // namespace kv
