#pragma once

#include "platform/Result.h"
#include "updater_app/core/updateinfo/SelectionTree.h"

#include <QMap>
#include <QStringList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QScrollArea;
class QTreeWidgetItem;
class QVBoxLayout;

namespace kv::updater {

class StateImageTree;
class WizardPageHost;

// The wizard's selection page: one panel per application with updates, each a check box
// with the title and the required size, and below it the tree of the groups the user may
// choose. The status line shows what the choice will load. Continue writes the choice into
// the documents and hands over to the install page.
//
// A document's index in the data module's UpdateInfoLists is its panel number N; the
// controls of a panel are named cbox<N>, lblmem<N>, pt<N> and tree<N>.
class T_frame_listupdates final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(T_frame_listupdates)

public:
    static constexpr QSize DesignSize{352, 327};
    static constexpr int RowHeight = 18;

    // Created in the wizard's panMain.
    T_frame_listupdates(WizardPageHost& host, QWidget* parent);
    ~T_frame_listupdates() override;

    // Builds the page over the data module's UpdateInfoLists. A document that is not
    // well-formed or whose sizes are bad is an error for the first page to show, in the
    // user's words (FailureKind::BadUpdateInformation); Continue is then disabled, and the
    // wizard removes the page, so none of its panels stays to be clicked.
    Result<void> ShowSelection();
    // Continue: writes the choice back and hands over to the install page. A choice that
    // cannot be written is shown to the user and leaves every document as it was.
    void ContinueClick();
    void siLangChangeLanguage();

    // A click on tree<N>: on item's state image (item may be null) or elsewhere.
    void TreeClick(int N, QTreeWidgetItem* item, bool onStateImage);
    void AppCheckBoxClick(int N);

    // The hand-over once Continue has written the choice into UpdateInfoLists, with the
    // bytes the run will load. By default it creates the install page in panMain and runs
    // the installation there, inside the click; an error it gives is shown to the user.
    using RunUpdateHandOver = std::function<Result<void>(qint64 totalBytes)>;
    void setRunUpdate(RunUpdateHandOver handOver) { m_runUpdate = std::move(handOver); }

    qint64 TotalBytes() const { return m_TotalBytes; }
    bool HasUpdates() const { return m_HasUpdates; }
    // The tree behind tree<N>; null when N has no panel.
    const SelectionTree* selection(int N) const;
    // The tree node an item of tree<N> shows.
    static int nodeOf(const QTreeWidgetItem* item);

    QLabel* lblHeader() const { return m_lblHeader; }
    QScrollArea* scrollboxApps() const { return m_scrollboxApps; }
    QLabel* lblStatus() const { return m_lblStatus; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct AppPanel {
        QCheckBox* cbox = nullptr;
        QLabel* lblmem = nullptr;
        QWidget* pt = nullptr;
        StateImageTree* tree = nullptr;
        SelectionTree selection;
    };

    Result<bool> AddAppPanel(const QStringList& lines, int N);
    void addNodeItems(AppPanel& panel, QTreeWidgetItem* parentItem, const QList<int>& nodes);
    void showStates(AppPanel& panel);
    void UpdateTotal();
    void UpdateContinueButton();
    Result<void> runInstallPage(qint64 totalBytes);
    void showError(const QString& text);

    WizardPageHost& m_host;
    QLabel* m_lblHeader = nullptr;
    QScrollArea* m_scrollboxApps = nullptr;
    QWidget* m_appsContent = nullptr;
    QVBoxLayout* m_appsLayout = nullptr;
    QLabel* m_lblStatus = nullptr;
    QMap<int, AppPanel> m_panels;
    RunUpdateHandOver m_runUpdate;
    qint64 m_TotalBytes = 0;
    bool m_HasUpdates = false;
};

} // namespace kv::updater
