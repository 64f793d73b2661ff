/*
 * Tests the connection selection dialog over a fake machine and, in one case, over the real Linux
 * network stack. machine() fills a ConnectionScene with two Ethernet adapters and one phonebook
 * entry, the scene's ConnectionList lists them, and Dialog builds the dialog over that list and
 * finds its widgets by object name. The cases check the rows, the rule for enabling OK, the
 * refresh, a failed listing and the language switch. Other cases drive the dialog through
 * kv::ConnectionChange, which shows it modally, so each case queues its clicks with whenShown
 * before starting the change.
 */
#include "components/i18n/LanguageDispatcher.h"
#include "components/osversion/VersionClasses.h"
#include "counter_app/gui/connection/T_selectConnection.h"
#include "counter_app/gui/pictures/ConnectionImages.h"
#include "platform/fake/FakeAdapterInventory.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakePhonebook.h"
#include "platform/linux/LinuxInterfaceTable.h"
#include "tests/counter/doubles/AdapterFixtures.h"
#include "tests/counter/doubles/ConnectionDoubles.h"
#include "tests/counter/doubles/HostInterfaces.h"
#include "tests/support/machine/NetworkNamespaces.h"
#include "tests/support/machine/PrivateMachine.h"

#include <QApplication>
#include <QHeaderView>
#include <QHostAddress>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUdpSocket>

#include <functional>
#include <unistd.h>

using namespace Qt::StringLiterals;
using kv::ConnectionList;
using kv::LanguageDispatcher;
using kv::T_selectConnection;
using kv::test::ConnectionScene;
using kv::test::interfaceNameOf;

namespace {
// The list index of each language lines up with productName below: German, English, French,
// Italian. Each language loads two catalogues; the options catalogue supplies the
// change-of-connection question that the languages case checks.
QList<LanguageDispatcher::Language> languages() {
    QList<LanguageDispatcher::Language> list;
    const QStringList names{u"Deutsch"_s, u"Englisch"_s, u"Französisch"_s, u"Italienisch"_s};
    const QStringList codes{u"de"_s, u"en"_s, u"fr"_s, u"it"_s};
    for (qsizetype i = 0; i < names.size(); ++i)
        list.append({names.at(i),
                     {u":/i18n/brimlet_selectconnection_%1.qm"_s.arg(codes.at(i)),
                      u":/i18n/brimlet_options_%1.qm"_s.arg(codes.at(i))}});
    return list;
}

// Numbers 1 to 4 select names in the same order as languages(), so language numbers start at 1.
// Any other number, such as 0 or 5, yields an empty string.
QString productName(int language) {
    static const QStringList names{u"Solwen Volumenzähler"_s, u"Solwen volume counter"_s,
                                   u"Compteur de volume Solwen"_s, u"Quantificatore di volume Solwen"_s};
    return language >= 1 && language <= names.size() ? names.at(language - 1) : QString();
}

// Adapter 2 has an IPv4 address and adapter 3 none, yet the rows case expects both as LAN rows,
// followed by the one modem entry on /dev/ttyS0.
void machine(ConnectionScene& s) {
    using namespace kv::test;
    s.fake.adapterInventory().adapters = {ethernetAdapter(2, "LAN-Verbindung", "Intel(R) PRO/1000 MT"),
                                          ethernetAdapter(3, "WLAN", "Wireless 8265")};
    s.fake.adapterInventory().configurations = {configuration(2, "Intel(R) PRO/1000 MT", {u"192.168.1.20"_s}),
                                                configuration(3, "Wireless 8265", {})};
    s.fake.phonebook().entries = {{u"T-Online"_s, u"modem"_s, u"/dev/ttyS0"_s}};
}

// The dialog over a scene, with its parts found by their names.
struct Dialog {
    // This member is declared before the dialog because members are built in declaration order,
    // and the dialog's constructor takes this dispatcher.
    LanguageDispatcher languages{::languages()};
    T_selectConnection dialog;
    QTreeWidget* list;
    QPushButton* refresh;
    QPushButton* ok;
    QPushButton* cancel;
    QLabel* prompt;

    // Each widget is found by its object name; if a name in the dialog changes, findChild yields
    // null and the cases crash instead of failing.
    explicit Dialog(ConnectionList& connections)
        : dialog(connections, languages, productName, kv::imglistConnections())
        , list(dialog.findChild<QTreeWidget*>(u"lviewConnections"_s))
        , refresh(dialog.findChild<QPushButton*>(u"bbtnRefresh"_s))
        , ok(dialog.findChild<QPushButton*>(u"bbtnOK"_s))
        , cancel(dialog.findChild<QPushButton*>(u"bbtnCancel"_s))
        , prompt(dialog.findChild<QLabel*>(u"lblSelection"_s)) {
        // The dispatcher switches to language 2, English, only after the dialog exists, so the
        // dialog is already built when the switch reaches it.
        languages.setActiveLanguage(2);
    }

    // Each row becomes "column0|column1|column2|number", where the number is the int stored under
    // Qt::UserRole in column 0, followed by "+" when column 0 has an icon. In the cases, LAN rows
    // carry 0 and the dial-up row 2, e.g. "T-Online|Dialin|/dev/ttyS0|2+".
    QStringList rows() const {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = list->topLevelItem(i);
            texts.append(row->text(0) + u'|' + row->text(1) + u'|' + row->text(2) + u'|' +
                         QString::number(row->data(0, Qt::UserRole).toInt()) + (row->icon(0).isNull() ? u"" : u"+"));
        }
        return texts;
    }
    // Making the item current also selects it, and the selection is what enables OK and fills
    // selectedRow().
    void select(int row) { list->setCurrentItem(list->topLevelItem(row)); }
};

// A phonebook that lets the test look at the dialog while the refresh lists the entries.
class ObservingPhonebook final : public kv::platform::Phonebook {
public:
    // entryNames runs the observe hook before it answers, so the hook sees the dialog in the
    // middle of its refresh. It always returns the single entry that machine() also configures.
    bool isAvailable() const override { return true; }
    kv::Result<QStringList> entryNames() const override {
        if (observe)
            observe();
        return QStringList{u"T-Online"_s};
    }
    // The entry name is ignored; every entry gets the same modem on /dev/ttyS0.
    kv::Result<EntryProperties> entryProperties(const QString&) const override {
        return EntryProperties{u"modem"_s, u"/dev/ttyS0"_s};
    }
    std::function<void()> observe;
};

// Runs the user's part once the modal dialog has come up.
void whenShown(T_selectConnection& dialog, std::function<void()> user) {
    // A zero-delay single shot fires only once an event loop runs, which here is the modal
    // dialog's own loop, so the user's part acts on the visible dialog. The dialog is the context
    // object, so the call is dropped if the dialog is destroyed first. A failing QVERIFY only
    // returns from the lambda; the test records the failure and goes on.
    QTimer::singleShot(0, &dialog, [&dialog, user] {
        QVERIFY(dialog.isVisible());
        user();
    });
}
} // namespace

class TestSelectConnection final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One row per entry, in list order: name, type text, device; the LAN picture or the
    // dial-up one. OK starts disabled.
    void rows() {
        ConnectionScene s;
        machine(s);
        s.list.GetConnectionsList(ConnectionList::LanAndDialUp);
        Dialog d(s.list);
        // Adapters come first in inventory order, then the phonebook entries.
        QCOMPARE(d.rows(), (QStringList{u"LAN-Verbindung|LAN|Intel(R) PRO/1000 MT|0+"_s, u"WLAN|LAN|Wireless 8265|0+"_s,
                                        u"T-Online|Dialin|/dev/ttyS0|2+"_s}));
        QVERIFY(!d.ok->isEnabled());
        // The size and the first two column widths hold before the dialog is shown. The device
        // column takes the rest of the width only after it is shown, within 4 pixels.
        QCOMPARE(d.dialog.size(), QSize(454, 282));
        QCOMPARE(d.list->geometry(), QRect(10, 77, 435, 150));
        QCOMPARE(d.list->header()->sectionSize(0), 110);
        QCOMPARE(d.list->header()->sectionSize(1), 50);
        d.dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d.dialog));
        QVERIFY(qAbs(d.list->header()->sectionSize(2) - 274) <= 4);
        QVERIFY(!d.list->horizontalScrollBar()->isVisible());
        QVERIFY(d.dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

        // Filling again shows the list as it stands, without listing anew.
        const int queries = s.fake.adapterInventory().queries;
        s.list.FConnectionEntries.pop_back();
        d.dialog.FillConnectionList();
        QCOMPARE(d.rows().size(), 2);
        QCOMPARE(s.fake.adapterInventory().queries, queries);
    }

    // OK is enabled exactly while a row is selected.
    void okRule() {
        ConnectionScene s;
        machine(s);
        s.list.GetConnectionsList(ConnectionList::LanAndDialUp);
        Dialog d(s.list);
        d.select(1);
        QVERIFY(d.ok->isEnabled());
        QCOMPARE(d.dialog.selectedRow()->caption, u"WLAN"_s);
        d.list->clearSelection();
        QVERIFY(!d.ok->isEnabled());
        QVERIFY(!d.dialog.selectedRow().has_value());
        d.select(2);
        // Refilling clears the selection made on row 2, so OK goes off again.
        d.dialog.FillConnectionList();
        QVERIFY(!d.ok->isEnabled());
    }

    // The dialog opens on the monitored connection: a LAN row found by its device or its
    // name, a dial-up row by its name, each exactly as stored (letter case counts: two
    // interfaces may differ only in it); nothing when no row is that connection, and then OK
    // waits for the user's choice.
    void preselectsTheMonitoredConnection_data() {
        QTest::addColumn<QString>("monitored");
        QTest::addColumn<int>("row"); // -1: none
        QTest::newRow("LAN by its device") << u"Wireless 8265"_s << 1;
        QTest::newRow("another case is another device") << u"wireless 8265"_s << -1;
        QTest::newRow("LAN by its name") << u"LAN-Verbindung"_s << 0;
        QTest::newRow("dial-up by its name") << u"T-Online"_s << 2;
        QTest::newRow("gone from the list") << u"USB 2.5G Adapter"_s << -1;
        QTest::newRow("nothing monitored yet") << QString() << -1;
    }
    void preselectsTheMonitoredConnection() {
        QFETCH(QString, monitored);
        QFETCH(int, row);
        ConnectionScene s;
        machine(s);
        s.list.GetConnectionsList(ConnectionList::LanAndDialUp);
        Dialog d(s.list);
        // The preselection must replace this selection, so the "gone from the list" and "nothing
        // monitored" rows expect no selection, not row 2.
        d.select(2); // left over from an earlier showing
        kv::ConnectionChange change(s.engine, s.list, d.dialog, s.label, s.fake.dialogs(), s.changeHost);
        s.engine.SetMonitorConnection(monitored);

        // The value -2 cannot come from the lambda, so it exposes a dialog that never came up.
        int shownRow = -2;
        bool okShown = false;
        whenShown(d.dialog, [&] {
            const QList<QTreeWidgetItem*> selected = d.list->selectedItems();
            shownRow = selected.isEmpty() ? -1 : d.list->indexOfTopLevelItem(selected.first());
            okShown = d.ok->isEnabled();
            QTest::mouseClick(d.cancel, Qt::LeftButton);
        });
        // ChangeConnection shows the dialog and returns after Cancel, which leaves the monitored
        // name as it was set.
        change.ChangeConnection();
        QCOMPARE(shownRow, row);
        QCOMPARE(okShown, row >= 0);
        QCOMPARE(s.engine.monitorConnectionName(), monitored.trimmed());
    }

    // The refresh lists the machine anew, with every button off and the hourglass up while
    // it runs; the chosen row stays chosen while it is still listed, and OK follows.
    void refresh_data() {
        QTest::addColumn<int>("selectFirst"); // -1: none
        QTest::addColumn<bool>("removeChosen");
        QTest::addColumn<int>("chosenAfter"); // -1: none
        QTest::newRow("nothing chosen") << -1 << false << -1;
        QTest::newRow("chosen row still listed") << 1 << false << 1;
        QTest::newRow("chosen row gone") << 1 << true << -1;
    }
    void refresh() {
        QFETCH(int, selectFirst);
        QFETCH(bool, removeChosen);
        QFETCH(int, chosenAfter);
        ConnectionScene s;
        machine(s);
        auto observing = std::make_unique<ObservingPhonebook>();
        ObservingPhonebook* phonebook = observing.get();
        // The platform takes ownership of the phonebook; the raw pointer stays so that the hook
        // can be set after the dialog is built.
        s.fake.platform().setPhonebook(std::move(observing));
        s.list.GetConnectionsList(ConnectionList::LanAndDialUp);
        Dialog d(s.list);
        if (selectFirst >= 0)
            d.select(selectFirst);
        // Removing the last adapter takes away WLAN, which is row 1, the row selected in the
        // "chosen row gone" case.
        if (removeChosen) {
            s.fake.adapterInventory().adapters.removeLast();
            s.fake.adapterInventory().configurations.removeLast();
        }

        QStringList during;
        // Each string records refresh, OK and Cancel as enabled or not, then whether a wait cursor
        // is overriding the normal one. "0 0 0 1" means all three buttons are off and the
        // hourglass is up.
        phonebook->observe = [&] {
            during << u"%1 %2 %3 %4"_s.arg(d.refresh->isEnabled())
                          .arg(d.ok->isEnabled())
                          .arg(d.cancel->isEnabled())
                          .arg(QApplication::overrideCursor() != nullptr &&
                               QApplication::overrideCursor()->shape() == Qt::WaitCursor);
        };
        // Adding adapter 9 only after the first listing proves that the refresh queries the
        // inventory again.
        s.fake.adapterInventory().adapters.append(kv::test::ethernetAdapter(9, "USB-LAN", "USB 2.5G Adapter"));
        s.fake.adapterInventory().configurations.append(kv::test::configuration(9, "USB 2.5G Adapter", {}));
        QTest::mouseClick(d.refresh, Qt::LeftButton);

        // The hook ran exactly once, so the refresh read the phonebook once.
        QCOMPARE(during, QStringList{u"0 0 0 1"_s});
        QCOMPARE(d.rows().size(), removeChosen ? 3 : 4);
        QVERIFY(d.rows().contains(u"USB-LAN|LAN|USB 2.5G Adapter|0+"_s));
        const QList<QTreeWidgetItem*> selected = d.list->selectedItems();
        QCOMPARE(selected.isEmpty() ? -1 : d.list->indexOfTopLevelItem(selected.first()), chosenAfter);
        QCOMPARE(d.ok->isEnabled(), chosenAfter >= 0);
        QVERIFY(d.refresh->isEnabled());
        QVERIFY(d.cancel->isEnabled());
        // After the refresh the override cursor is gone again, so the refresh restored it.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Nothing could be listed: no rows, OK stays off, and only Cancel closes the dialog.
    void nothingListed() {
        ConnectionScene s;
        machine(s);
        // Both sources fail: the adapter query fails and the phonebook throws at its only entry.
        // The case expects one log line each, two in all.
        s.fake.adapterInventory().adapterQueryFails = true;
        s.fake.phonebook().throwsAt = u"T-Online"_s;
        s.list.GetConnectionsList(ConnectionList::LanAndDialUp);
        Dialog d(s.list);
        QVERIFY(d.rows().isEmpty());
        whenShown(d.dialog, [&] {
            QVERIFY(!d.ok->isEnabled());
            QTest::mouseClick(d.cancel, Qt::LeftButton);
        });
        // showModal returns false because Cancel closed the dialog.
        QVERIFY(!d.dialog.showModal());
        QCOMPARE(s.log.lines.size(), 2);
    }

    void languages_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("deviceColumn");
        // For French and Italian, any translation is accepted as long as it is not the
        // untranslated key.
        QTest::addColumn<QString>("question"); // empty: any translation

        QTest::newRow("German") << 1 << u"Auswahl der Verbindung"_s
                                << u"Wählen Sie die Verbindung, welche vom Solwen Volumenzähler gemessen werden soll."_s
                                << u"Gerät"_s
                                << u"Die Verbindung wurde geändert. Wollen Sie die bisherigen Daten verwerfen (Alle "
                                   u"Werte werden auf null gesetzt)?"_s;
        QTest::newRow("English") << 2 << u"Select connection"_s
                                 << u"Select the connection to be measured by the Solwen volume counter."_s
                                 << u"Device"_s
                                 << u"The connection has been changed. Do you want to discard the existing data (all "
                                    u"values will be set to zero)?"_s;
        QTest::newRow("French") << 3 << u"Choix de la connexion"_s
                                << u"Choisissez la connexion que le Compteur de volume Solwen doit mesurer."_s
                                << u"Périphérique"_s << QString();
        QTest::newRow("Italian") << 4 << u"Scelta della connessione"_s
                                 << u"Scelga la connessione che il Quantificatore di volume Solwen deve misurare."_s
                                 << u"Dispositivo"_s << QString();
    }
    // A change of language rebuilds every text, the prompt with the product's name in it;
    // the question of the change of connection follows the same language.
    void languages() {
        QFETCH(int, language);
        ConnectionScene s;
        machine(s);
        s.list.GetConnectionsList(ConnectionList::LanAndDialUp);
        Dialog d(s.list);
        d.languages.setActiveLanguage(language);
        QTEST(d.dialog.windowTitle(), "caption");
        QTEST(d.prompt->text(), "prompt");
        QTEST(d.list->headerItem()->text(2), "deviceColumn");
        // The type text "Dialin" stays the same in every language.
        QCOMPARE(d.list->topLevelItem(2)->text(1), u"Dialin"_s);

        kv::ConnectionChange change(s.engine, s.list, d.dialog, s.label, s.fake.dialogs(), s.changeHost);
        // Row 0 differs from the monitored connection set here, so accepting it makes the change
        // ask its question, which the fake dialogs record.
        s.engine.SetMonitorConnection(u"Wireless 8265"_s);
        whenShown(d.dialog, [&] {
            d.select(0);
            QTest::mouseClick(d.ok, Qt::LeftButton);
        });
        change.ChangeConnection();
        QCOMPARE(s.fake.dialogs().requests().size(), 1);
        QFETCH(QString, question);
        const kv::platform::DialogRequest& request = s.fake.dialogs().requests().first();
        const QString asked = request.text;
        // Both answers can be given from the keyboard, in every language.
        for (const auto button : {kv::platform::DialogButton::Yes, kv::platform::DialogButton::No})
            QVERIFY2(request.captions.value(button).contains(u'&'), qPrintable(request.captions.value(button)));
        if (question.isEmpty())
            QVERIFY2(!asked.isEmpty() && asked != u"T_options.IDS_1"_s, qPrintable(asked));
        else
            QCOMPARE(asked, question);
    }

    // The dialog under the change of connection: OK on a row applies it; a row that lost its
    // selection leaves only Cancel, which changes nothing.
    void choiceThroughTheDialog() {
        ConnectionScene s;
        machine(s);
        s.list.GetConnectionsList(ConnectionList::LanAndDialUp);
        Dialog d(s.list);
        kv::ConnectionChange change(s.engine, s.list, d.dialog, s.label, s.fake.dialogs(), s.changeHost);

        // The row is selected and then deselected, which must leave OK off, so only Cancel remains
        // and nothing gets monitored.
        whenShown(d.dialog, [&] {
            d.select(2);
            d.list->clearSelection();
            QVERIFY(!d.ok->isEnabled());
            QTest::mouseClick(d.cancel, Qt::LeftButton);
        });
        change.ChooseIfUnconfigured();
        QVERIFY(s.engine.monitorConnectionName().isEmpty());

        whenShown(d.dialog, [&] {
            d.select(2);
            QTest::mouseClick(d.ok, Qt::LeftButton);
        });
        // With nothing monitored yet, the dialog comes up again. OK on the dial-up row sets its
        // name, connection type 1 and the label text.
        change.ChooseIfUnconfigured();
        QCOMPARE(s.engine.monitorConnectionName(), u"T-Online"_s);
        QCOMPARE(int(s.engine.settings.FMonitorConnectionType), 1);
        QCOMPARE(s.label.text, u"T-Online"_s);
    }

    // This machine: the dialog lists its Ethernet interface by name and description, and
    // choosing it makes the tick count that interface's traffic. The case runs inside a
    // network namespace of its own, whose one interface is up and carries only what the test
    // sends.
    void thisMachine() {
        // The rest of the case runs only inside a network namespace of its own.
        KV_RUN_CASE_IN_OWN_NETWORK("thisMachine");
        std::unique_ptr<kv::platform::Platform> platform = kv::platform::Platform::createLinux();
        // The Linux platform is real, but its dialogs are fakes, so the change's question never
        // blocks on a real message box.
        platform->setDialogs(std::make_unique<kv::fake::FakeDialogs>());
        const kv::VersionClasses classes = kv::VersionClasses::of(platform->system());

        std::vector<kv::platform::InterfaceRow> rows;
        QVERIFY(platform->interfaces().read(rows));
        // The first interface that is both Ethernet and operational is the one the namespace
        // provides.
        const auto ethernet = std::find_if(rows.begin(), rows.end(), [](const kv::platform::InterfaceRow& row) {
            return row.type == kv::platform::InterfaceRow::EthernetCsmacd &&
                   row.operStatus == kv::platform::InterfaceRow::Operational;
        });
        QVERIFY(ethernet != rows.end());
        const QString name = interfaceNameOf(ethernet->index);
        const QString description = ethernet->description;

        kv::test::Journal journal;
        kv::test::RecordingStore store{journal};
        kv::test::RecordingHost host{journal};
        kv::test::RecordingAlerts alerts{journal};
        kv::MonitorEngine engine{*platform, store, host, alerts};
        engine.osVersionClass = classes.osVersionClass;
        kv::test::RecordingLog log;
        ConnectionList list(*platform, log, classes.osVersionClass, classes.windowsVersionClass);
        list.GetConnectionsList(ConnectionList::LanAndDialUp);
        // The listing must log nothing on this machine; any line means it failed somewhere.
        QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join(u'\n')));

        Dialog d(list);
        const QStringList listed = d.rows();
        QVERIFY2(listed.contains(name + u"|LAN|"_s + description + u"|0+"_s), qPrintable(listed.join(u'\n')));

        kv::test::RecordingLabel label;
        kv::test::RecordingChangeHost changeHost{journal, store};
        kv::ConnectionChange change(engine, list, d.dialog, label, platform->dialogs(), changeHost);
        whenShown(d.dialog, [&] {
            d.select(int(listed.indexOf(name + u"|LAN|"_s + description + u"|0+"_s)));
            QTest::mouseClick(d.ok, Qt::LeftButton);
        });
        change.ChangeConnection();
        // The engine monitors the interface by its description, while the label shows the
        // interface name.
        QCOMPARE(engine.monitorConnectionName(), description);
        QCOMPARE(label.text, name);

        // The tick follows the kernel's own counter of that interface: a datagram sent
        // across the link between two ticks is counted, with its headers, byte for byte.
        const auto sentBytes = [&name] {
            QFile counter(u"/sys/class/net/"_s + name + u"/statistics/tx_bytes"_s);
            return counter.open(QIODevice::ReadOnly) ? counter.readAll().trimmed().toLongLong() : -1;
        };
        // The namespace carries only the test's own traffic, so the counter does not move between
        // this read and the first tick, which connects the engine.
        const qint64 before = sentBytes();
        engine.timerMainTimer();
        QVERIFY(engine.IsConnected());
        QCOMPARE(engine.currentConnection()->IfDescription, description);
        constexpr int payload = 1000;
        QUdpSocket socket;
        // Port 9 is the discard port; the datagram only has to cross the link.
        QCOMPARE(
            socket.writeDatagram(QByteArray(payload, 'x'), QHostAddress(kv::test::NamespacePair::farEnd().address), 9),
            qint64(payload));
        engine.timerMainTimer();
        const qint64 after = sentBytes();
        QCOMPARE(engine.currentConnection()->OutTotal, after - before);
        // The counter must include at least the 1000 payload bytes plus 8 for the UDP header, 20
        // for IPv4 and 14 for Ethernet, 1042 in all.
        QVERIFY2(engine.currentConnection()->OutTotal >= payload + 8 + 20 + 14,
                 qPrintable(QString::number(engine.currentConnection()->OutTotal)));
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSelectConnection)
#include "tst_selectconnection.moc"
