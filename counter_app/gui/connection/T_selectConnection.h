#pragma once

#include "counter_app/core/connections/ConnectionChooser.h"

#include <QDialog>
#include <QIcon>
#include <QList>

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kv {

class ConnectionList;
class LanguageDispatcher;

// The connection choice dialog: lists the connections the data module found, lets the
// user list them anew, and closes with OK once a row has been selected. Created once at
// start and shown again for every change of connection.
class T_selectConnection final : public QDialog, public ConnectionChooser {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(T_selectConnection)

public:
    // The product's name in a language of the dispatcher (1 German ... 4 Italian).
    using ProductName = std::function<QString(int language)>;

    // images: the data module's row pictures (imglistConnections).
    T_selectConnection(ConnectionList& connections, LanguageDispatcher& languages, ProductName productName,
                       const QList<QIcon>& images, QWidget* parent = nullptr);
    ~T_selectConnection() override;

    void FillConnectionList() override;
    void selectConnection(const QString& monitoredName) override;
    bool showModal() override;
    std::optional<Row> selectedRow() const override;

    // Event handlers.
    void siLangChangeLanguage();
    void lviewConnectionsSelectItem();
    void bbtnRefreshClick();

private:
    void FormCreate();
    // Selects the first row for which `matches` holds; none when no row does.
    void selectFirst(const std::function<bool(const QTreeWidgetItem&)>& matches);

    ConnectionList& m_connections;
    LanguageDispatcher& m_languages;
    ProductName m_productName;
    QList<QIcon> m_images;

    QLabel* m_lblSelection;
    QLabel* m_label2;
    QTreeWidget* m_lviewConnections;
    QPushButton* m_bbtnRefresh;
    QPushButton* m_bbtnOK;
    QPushButton* m_bbtnCancel;
};

} // namespace kv
