// The report page as the user sees it: the grid's rows, columns and texts over the stored
// blocks, its colours, the view choice, the delete button with its question, and the grid
// kept current as blocks are stored.

#include "components/i18n/LanguageDispatcher.h"
#include "counter_app/core/store/SessionStore.h"
#include "counter_app/core/text/ByteFormatter.h"
#include "counter_app/gui/options/T_options.h"
#include "counter_app/gui/report/OptionsReportPage.h"
#include "counter_app/gui/report/SessionReportGrid.h"
#include "counter_app/gui/report/SessionReportModel.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeDialogs.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakePlatform.h"
#include "tests/counter/doubles/DataModuleDoubles.h"
#include "tests/counter/doubles/ReportFixture.h"
#include "tests/counter/doubles/SessionStoreDoubles.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kv;
using namespace kv::test;
using namespace Qt::StringLiterals;
using platform::DialogButton;
using Kind = SessionReportModel::Kind;

namespace {

QList<LanguageDispatcher::Language> languages() {
    QList<LanguageDispatcher::Language> list;
    for (const auto& [name, code] : {std::pair{u"Deutsch"_s, u"de"_s}, std::pair{u"Englisch"_s, u"en"_s}})
        list.append(
            {name, {u":/i18n/brimlet_options_"_s + code + u".qm"_s, u":/i18n/brimlet_report_"_s + code + u".qm"_s}});
    return list;
}

// The page over a store opened on the fixture's table, on Saturday 2 January 2010.
struct Scene {
    explicit Scene(const QList<ReportBlock>& blocks = yearBoundaryBlocks()) {
        fakes.folders().setRoot(dir.path());
        fakes.clock().set(at(2010, 1, 2, 12));
        writeReportTable(
            SessionStore::databaseFolder(fakes.folders(), kv::OSVersionClass::Version6) + u"/sessions.dat"_s, blocks);
        store = std::make_unique<SessionStore>(fakes.platform(), host, kv::OSVersionClass::Version6);
        startStore(*store, host, fakes.clock().now());
        page.resize(437, 312);
        page.attach(*store, fakes.dialogs(), ByteFormatter::counterUnits());
    }

    SessionReportModel& model() { return page.model(); }
    SessionReportGrid& grid() { return page.grid(); }
    QComboBox& views() { return *page.findChild<QComboBox*>(u"coboxView"_s); }
    QPushButton& deleteButton() { return *page.findChild<QPushButton*>(u"btnDeleteSessions"_s); }

    // The index reached by these row numbers from the top.
    QModelIndex node(const QList<int>& rows, int column = 0) {
        QModelIndex index;
        for (int row : rows)
            index = model().index(row, 0, index);
        return index.siblingAtColumn(column);
    }
    QStringList texts(const QModelIndex& index) {
        QStringList cells;
        for (int column = 0; column < model().columnCount(); ++column)
            cells.append(index.siblingAtColumn(column).data().toString());
        return cells;
    }
    // Every group row in the grid, with whether it is open.
    QList<bool> expansion(const QModelIndex& parent = {}) {
        QList<bool> open;
        for (int row = 0; row < model().rowCount(parent); ++row) {
            const QModelIndex index = model().index(row, 0, parent);
            if (model().kind(index) != Kind::Group)
                continue;
            open.append(grid().isExpanded(index));
            open.append(expansion(index));
        }
        return open;
    }
    // The block that a store of this run writes: this traffic, ended now.
    void storeBlock(const QDateTime& end, qint64 in) {
        host.inTotal = in;
        host.outTotal = 0;
        fakes.clock().set(end);
        store->WriteSessionBlock(host.totals());
        store->NewSessionBlock(end);
    }

    QTemporaryDir dir;
    fake::FakePlatform fakes;
    StoreHost host;
    std::unique_ptr<SessionStore> store;
    OptionsReportPage page;
};

// The data module on a fake machine with the real options window, as the program wires them,
// over the fixture's table.
struct ProgramScene {
    explicit ProgramScene(bool machineSettingsWritable) {
        fake.folders().setRoot(dir.path());
        fake.folders().setProgramPath(QCoreApplication::applicationFilePath());
        fake.clock().set(at(2010, 1, 2, 12));
        platform::OsVersionRecord record;
        record.valid = true;
        record.platformId = platform::OsVersionRecord::WinNT;
        record.major = 5;
        record.minor = 1;
        fake.system().setRecord(record);
        writeReportTable(SessionStore::databaseFolder(fake.folders(), OSVersionClass::of(record)) + u"/sessions.dat"_s,
                         yearBoundaryBlocks());
        window = std::make_unique<T_options>(fake.platform(), language, machineSettingsWritable);
        dm = std::make_unique<T_dm>(fake.platform(), status, *window, tray, window->settingsControls(), alerts, log,
                                    language, machineSettingsWritable);
        window->attachSettings(dm->settingsHandlers(), dm->settings());
        dm->DataModuleCreate();
        window->PrepareWindow();
    }
    ~ProgramScene() { dm.reset(); }

    OptionsReportPage& page() { return *window->findChild<OptionsReportPage*>(u"tabProtocol"_s); }
    int weekRows(const QList<int>& path) {
        QModelIndex index;
        for (int row : path)
            index = page().model().index(row, 0, index);
        return page().model().rowCount(index);
    }
    // Monitors a LAN adapter that has carried this traffic since the block began.
    void connect(qint64 in) {
        platform::InterfaceRow row;
        row.index = 2;
        row.type = platform::InterfaceRow::EthernetCsmacd;
        row.speed = 100000000;
        row.operStatus = platform::InterfaceRow::Operational;
        row.description = u"Test Ethernet Adapter"_s;
        fake.interfaces().rows = {row};
        dm->settings().FMonitorConnectionType = MonitorSettings::Lan;
        dm->SetMonitorConnection(row.description);
        fake.clock().advanceSecs(1);
        dm->timerMainTimer();
        dm->engine().currentConnection()->InTotal = in;
    }

    QTemporaryDir dir;
    fake::FakePlatform fake;
    Journal journal;
    RecordingAlerts alerts{journal};
    RecordingLog log;
    LanguageDispatcher language{languages()};
    FakeStatusWindow status;
    FakeTray tray;
    std::unique_ptr<T_options> window;
    std::unique_ptr<T_dm> dm;
};

} // namespace

class TestReportPage final : public QObject {
    Q_OBJECT

    LanguageDispatcher m_languages{languages()};

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void init() { m_languages.setActiveLanguage(1); }

    // At start: the week view, every group open, the block with the highest number current,
    // and the controls where the page has them.
    void start() {
        Scene scene;
        QCOMPARE(scene.views().currentIndex(), 1);
        QCOMPARE(scene.views().currentText(), u"Wochenansicht"_s);
        QCOMPARE(scene.views().count(), 4);
        QCOMPARE(scene.views().geometry().topLeft(), QPoint(10, 6));
        QCOMPARE(scene.views().width(), 186);
        QCOMPARE(scene.deleteButton().geometry(), QRect(221, 7, 203, 19));
        QCOMPARE(scene.deleteButton().text(), u"Löschen aller Einträge"_s);
        QCOMPARE(scene.grid().geometry(), QRect(9, 33, 418, 270));

        const QList<bool> open = scene.expansion();
        QCOMPARE(open.size(), 6); // two years with two weeks each
        QVERIFY(!open.contains(false));
        QCOMPARE(scene.grid().currentIndex().data().toString(), u"01.04.2010 19:30:00"_s);
        QVERIFY(scene.grid().selectionModel()->isRowSelected(scene.grid().currentIndex().row(),
                                                             scene.grid().currentIndex().parent()));
    }

    // The grid's rows and their texts: group rows with their caption, value and total,
    // rows with their date and three volumes, footers with the group's three sums.
    void texts_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("view");
        QTest::addColumn<QList<int>>("path");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("year group") << 1 << 1 << QList<int>{0} << Kind::Group
                                    << QStringList{u"Jahr: 2010"_s, {}, {}, u"2.51 GB"_s};
        QTest::newRow("week group past a gigabyte")
            << 1 << 1 << QList<int>{1, 0} << Kind::Group << QStringList{u"Woche: 53"_s, {}, {}, u"1.13 GB"_s};
        QTest::newRow("first row of week 53")
            << 1 << 1 << QList<int>{1, 0, 0} << Kind::Row
            << QStringList{u"31.12.2009 20:00:00"_s, u"400.00 MB"_s, u"100.00 MB"_s, u"500.00 MB"_s};
        QTest::newRow("a January 2010 block in 2009's week 53")
            << 1 << 1 << QList<int>{1, 0, 3} << Kind::Row
            << QStringList{u"01.01.2010 11:00:00"_s, u"150.00 MB"_s, u"50.00 MB"_s, u"200.00 MB"_s};
        QTest::newRow("footer of week 53") << 1 << 1 << QList<int>{1, 0, 4} << Kind::Footer
                                           << QStringList{{}, u"900.00 MB"_s, u"260.00 MB"_s, u"1.13 GB"_s};
        QTest::newRow("footer of 2009, after its weeks") << 1 << 1 << QList<int>{1, 2} << Kind::Footer
                                                         << QStringList{{}, u"1.17 GB"_s, u"330.00 MB"_s, u"1.49 GB"_s};
        QTest::newRow("day view: second row of 1 January in 2009")
            << 1 << 0 << QList<int>{1, 1, 1, 1} << Kind::Row
            << QStringList{u"01.01.2009 09:00:00"_s, u"200.00 MB"_s, u"50.00 MB"_s, u"250.00 MB"_s};
        QTest::newRow("day view: day group")
            << 1 << 0 << QList<int>{1, 1, 1} << Kind::Group << QStringList{u"Tag: 1"_s, {}, {}, u"450.00 MB"_s};
        QTest::newRow("month view: month group")
            << 1 << 2 << QList<int>{0, 0} << Kind::Group << QStringList{u"Monat: 4"_s, {}, {}, u"2.50 GB"_s};
        QTest::newRow("year view: half a megabyte")
            << 1 << 3 << QList<int>{0, 1} << Kind::Row
            << QStringList{u"01.04.2010 12:00:00"_s, u"0.50 MB"_s, u"0.00 MB"_s, u"0.50 MB"_s};
        QTest::newRow("English year group")
            << 2 << 1 << QList<int>{0} << Kind::Group << QStringList{u"Year: 2010"_s, {}, {}, u"2.51 GB"_s};
        QTest::newRow("English week group")
            << 2 << 1 << QList<int>{0, 0} << Kind::Group << QStringList{u"Week: 13"_s, {}, {}, u"2.50 GB"_s};
    }
    void texts() {
        QFETCH(int, language);
        QFETCH(int, view);
        QFETCH(QList<int>, path);
        QFETCH(Kind, kind);
        QFETCH(QStringList, cells);
        Scene scene;
        m_languages.setActiveLanguage(language);
        scene.page.retranslate();
        scene.views().setCurrentIndex(view);
        const QModelIndex index = scene.node(path);
        QVERIFY(index.isValid());
        QCOMPARE(scene.model().kind(index), kind);
        QCOMPARE(scene.texts(index), cells);
        // Nothing can be edited; rows and footers are leaves.
        for (int column = 0; column < scene.model().columnCount(); ++column) {
            const Qt::ItemFlags flags = index.siblingAtColumn(column).flags();
            QVERIFY(!(flags & Qt::ItemIsEditable));
            QCOMPARE(bool(flags & Qt::ItemNeverHasChildren), kind != Kind::Group);
            QCOMPARE(scene.model().parent(index.siblingAtColumn(column)), index.parent());
        }
        if (kind != Kind::Group)
            QCOMPARE(scene.model().rowCount(index), 0);
    }

    // Four columns with their captions; the years at the top, and below each group its
    // subgroups or rows and then its footer.
    void shape() {
        Scene scene;
        scene.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scene.page));
        const QStringList captions{u"Tag der Session"_s, u"Eingehend"_s, u"Ausgehend"_s, u"Gesamt"_s};
        QCOMPARE(scene.model().columnCount(), 4);
        for (int column = 0; column < 4; ++column)
            QCOMPARE(scene.model().headerData(column, Qt::Horizontal).toString(), captions.at(column));
        QCOMPARE(scene.model().rowCount(), 2);
        QCOMPARE(scene.model().rowCount(scene.node({0})), 3);    // weeks 13 and 1, footer
        QCOMPARE(scene.model().rowCount(scene.node({0, 0})), 4); // three rows, footer
        QCOMPARE(scene.model().rowCount(scene.node({1, 0})), 5);
        QVERIFY(!scene.model().index(3, 0, scene.node({0})).isValid());
        QVERIFY(!scene.model().index(0, 4).isValid());
        // The columns share the grid's width less the indentation of the rows (below two
        // group levels in the week view) in their design proportions.
        const QHeaderView& header = *scene.grid().header();
        const int width = scene.grid().viewport()->width();
        const int indent = 3 * scene.grid().indentation();
        QCOMPARE(header.sectionSize(0) + header.sectionSize(1) + header.sectionSize(2) + header.sectionSize(3), width);
        QVERIFY(qAbs(header.sectionSize(0) - indent - (width - indent) * 131 / 382) <= 1);
        QVERIFY(qAbs(header.sectionSize(1) - (width - indent) * 84 / 382) <= 1);
        QVERIFY(!header.sectionsMovable());
    }

    // Rows alternate from the first of each group, shaded first; group rows take the
    // desktop's hot-track colour, footers sky blue. The grid paints them so.
    void colours() {
        Scene scene;
        QList<QColor> rows;
        for (int row = 0; row < 4; ++row)
            rows.append(scene.node({1, 0, row}).data(Qt::BackgroundRole).value<QColor>());
        const QColor shaded(0xF0, 0xF0, 0xF0);
        const QColor white(Qt::white);
        QCOMPARE(rows, (QList<QColor>{shaded, white, shaded, white}));
        QCOMPARE(scene.node({1, 1, 0}).data(Qt::BackgroundRole).value<QColor>(), shaded); // week 1's first row
        QCOMPARE(scene.node({1, 0, 4}).data(Qt::BackgroundRole).value<QColor>(), QColor(0xA6, 0xCA, 0xF0));
        const QColor hotTrack(0x00, 0x66, 0xCC);
        QCOMPARE(scene.node({1}).data(Qt::BackgroundRole).value<QColor>(), hotTrack);

        // On screen: the inbound cell's left part of the first and second row of week 53, and
        // the indentation of the year row.
        scene.page.show();
        scene.grid().scrollTo(scene.node({1, 0, 1}));
        QCoreApplication::processEvents();
        const QImage image = scene.grid().viewport()->grab().toImage();
        const auto colourAt = [&](const QModelIndex& index) {
            const QRect cell = scene.grid().visualRect(index);
            return image.pixelColor(cell.left() + 3, cell.center().y());
        };
        QCOMPARE(colourAt(scene.node({1, 0, 0}, 1)), shaded);
        QCOMPARE(colourAt(scene.node({1, 0, 1}, 1)), white);
        const QRect yearRow = scene.grid().visualRect(scene.node({1}));
        QCOMPARE(image.pixelColor(1, yearRow.top() + 1), hotTrack);
    }

    // Each item of the view choice groups, opens every group and makes the first row
    // current; the grid takes the focus.
    void viewChoice_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QList<int>>("firstRow"); // the path to the first block
        QTest::addColumn<int>("groups");
        QTest::newRow("Tagesansicht") << 0 << QList<int>{0, 0, 0, 0} << 15;
        QTest::newRow("Monatsansicht") << 2 << QList<int>{0, 0, 0} << 7;
        QTest::newRow("Jahresansicht") << 3 << QList<int>{0, 0} << 2;
        QTest::newRow("Wochenansicht") << 1 << QList<int>{0, 0, 0} << 6;
    }
    void viewChoice() {
        QFETCH(int, item);
        QFETCH(QList<int>, firstRow);
        QFETCH(int, groups);
        Scene scene;
        scene.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scene.page));
        if (item == SessionReport::WeekView)
            scene.views().setCurrentIndex(SessionReport::DayView); // the week view is chosen already
        scene.grid().collapseAll();
        scene.views().setFocus();
        scene.views().setCurrentIndex(item);
        QCOMPARE(scene.model().report().view(), SessionReport::View(item));
        QCOMPARE(scene.model().kind(scene.node(firstRow)), Kind::Row);
        QCOMPARE(scene.node(firstRow).data().toString(), u"01.04.2010 19:30:00"_s);
        const QList<bool> open = scene.expansion();
        QCOMPARE(open.size(), groups);
        QVERIFY(!open.contains(false));
        QCOMPARE(scene.grid().currentIndex(), scene.node({0}));
        QVERIFY(scene.grid().hasFocus());
    }

    // An empty table shows an empty grid, and the views still switch.
    void emptyTable() {
        Scene scene(QList<ReportBlock>{});
        QCOMPARE(scene.model().rowCount(), 0);
        for (int item : {0, 2, 3, 1}) {
            scene.views().setCurrentIndex(item);
            QCOMPARE(scene.model().report().view(), SessionReport::View(item));
            QCOMPARE(scene.model().rowCount(), 0);
        }
    }

    // The delete button asks first, in the window's language; Yes empties the grid and sets
    // the week and month sums to 0, No changes nothing.
    void deleteButton_data() {
        QTest::addColumn<DialogButton>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("Ja") << DialogButton::Yes << true;
        QTest::newRow("Nein") << DialogButton::No << false;
    }
    void deleteButton() {
        QFETCH(DialogButton, answer);
        QFETCH(bool, deleted);
        Scene scene;
        const qint64 weekSum = scene.store->FWeekSum;
        QVERIFY(weekSum > 0);
        scene.fakes.dialogs().queueAnswer(answer);
        QTest::mouseClick(&scene.deleteButton(), Qt::LeftButton);

        QCOMPARE(scene.fakes.dialogs().requests().size(), 1);
        const platform::DialogRequest& question = scene.fakes.dialogs().requests().first();
        QCOMPARE(question.text, u"Wollen Sie die bisherigen Daten wirklich verwerfen?"_s);
        QCOMPARE(question.title, u"Bestätigung"_s);
        QCOMPARE(question.captions.value(DialogButton::Yes), u"&Ja"_s);
        QCOMPARE(question.captions.value(DialogButton::No), u"&Nein"_s);
        // Nothing brings the rows back: a warning, on which Enter keeps them.
        QCOMPARE(question.kind, platform::DialogKind::Warning);
        QCOMPARE(question.defaultButton, DialogButton::No);
        QCOMPARE(scene.model().rowCount(), deleted ? 0 : 2);
        QCOMPARE(scene.store->FWeekSum, deleted ? 0 : weekSum);
        if (deleted)
            QCOMPARE(scene.store->FMonthSum, qint64(0));
    }

    // A stored block appears in the grid: at once while the page is shown, else when it is
    // shown next. Groups the user closed stay closed; the new block becomes current.
    void refreshAfterStoredBlock_data() {
        QTest::addColumn<bool>("shown");
        QTest::newRow("page shown") << true;
        QTest::newRow("page hidden") << false;
    }
    void refreshAfterStoredBlock() {
        QFETCH(bool, shown);
        Scene scene;
        scene.page.show();
        scene.grid().collapse(scene.node({0})); // 2010
        if (!shown)
            scene.page.hide();                         // another page of the window chosen
        scene.storeBlock(at(2010, 1, 2, 15), 7 * MiB); // 2009's week 53, this run's block 11
        scene.page.refresh();
        QCOMPARE(scene.model().rowCount(scene.node({1, 0})), shown ? 6 : 5);
        if (!shown) {
            scene.page.show();
            QCOMPARE(scene.model().rowCount(scene.node({1, 0})), 6);
        }
        // Within week 53 the month comes before the day: 31 and 28 December, then 3, 2, 1 January.
        QCOMPARE(scene.texts(scene.node({1, 0, 3})),
                 (QStringList{u"02.01.2010 12:00:00"_s, u"7.00 MB"_s, u"0.00 MB"_s, u"7.00 MB"_s}));
        QVERIFY(!scene.grid().isExpanded(scene.node({0})));
        QVERIFY(scene.grid().isExpanded(scene.node({1})));
        QCOMPARE(scene.grid().currentIndex(), scene.node({1, 0, 3}));
        // Nothing changed since: nothing is read again.
        const QModelIndex current = scene.grid().currentIndex();
        scene.grid().expand(scene.node({0}));
        scene.page.refresh();
        QVERIFY(scene.grid().isExpanded(scene.node({0})));
        QCOMPARE(scene.grid().currentIndex(), current);
    }

    // In the program: the page, built when first turned to, shows the table the data module's
    // creation opened; the delete button is for those who may write the machine-wide
    // settings; a block the data module stores shows on the page; the options window's
    // deletion empties it.
    void inTheProgram_data() {
        QTest::addColumn<bool>("machineSettingsWritable");
        QTest::newRow("machine-wide settings writable") << true;
        QTest::newRow("machine-wide settings read-only") << false;
    }
    void inTheProgram() {
        QFETCH(bool, machineSettingsWritable);
        ProgramScene scene(machineSettingsWritable);
        scene.window->showPage(OptionsPage::Reports);
        OptionsReportPage& page = scene.page();
        QCOMPARE(page.findChild<QPushButton*>(u"btnDeleteSessions"_s)->isEnabled(), machineSettingsWritable);
        QCOMPARE(page.model().rowCount(), 2);
        QCOMPARE(scene.weekRows({1, 0}), 5); // 2009's week 53: four blocks and the footer
        QVERIFY(page.grid().isExpanded(page.model().index(0, 0)));

        scene.connect(3 * MiB);
        scene.fake.clock().set(at(2010, 1, 2, 14));
        scene.dm->WriteSessionBlock();
        QCOMPARE(scene.weekRows({1, 0}), 6);
        QCOMPARE(page.grid().currentIndex().siblingAtColumn(SessionReportModel::columnIn).data().toString(),
                 u"3.00 MB"_s);

        scene.window->DeleteAllSessions();
        QCOMPARE(page.model().rowCount(), 0);
        QCOMPARE(scene.dm->store().FWeekSum, 0);
        QCOMPARE(scene.dm->store().FMonthSum, 0);
    }

    // The deletion that comes with a change of connection works on the table whether or not
    // the page was ever turned to; the page built afterwards shows what is left.
    void deletionBeforeThePageIsBuilt() {
        ProgramScene scene(true);
        QVERIFY(scene.window->findChild<OptionsReportPage*>() == nullptr);
        scene.window->DeleteAllSessions();
        QCOMPARE(scene.dm->store().FWeekSum, 0);
        QCOMPARE(scene.dm->store().FMonthSum, 0);
        scene.window->showPage(OptionsPage::Reports);
        QCOMPARE(scene.page().model().rowCount(), 0);
    }
};

QTEST_MAIN(TestReportPage)
#include "tst_reportpage.moc"
