/*
 * Tests for the install page over a fake wizard host. Three applications, each with one 50-byte
 * module, are registered with folders under a temporary directory. HalvesSource delivers each file
 * in two halves and calls a hook between them. The hook runs inside RunUpdate, so tests can look
 * at the page or click its buttons while the run is still going. The tests cover the layout, a
 * full run to the summary, the abort question and each answer, a run that fails, and a total of
 * zero.
 */
#include "platform/fake/FakeDialogs.h"
#include "platform/registry/Registry.h"
#include "tests/updater/doubles/FakeWizardHost.h"
#include "tests/updater/doubles/InstallFakes.h"
#include "updater_app/core/install/ModuleFileSource.h"
#include "updater_app/core/machine/T_dm.h"
#include "updater_app/gui/pages/T_frame_summary.h"
#include "updater_app/gui/pages/T_frame_update.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace kv;
using namespace kv::updater;
using namespace Qt::StringLiterals;
using platform::DialogButton;

namespace {

using PageHost = kv::updater::test::FakeWizardHost;

// Module files from memory, delivered in two halves; the test acts between them, as a user
// whose click arrives while the page lets events through.
class HalvesSource final : public ModuleFileSource {
public:
    // Called with the requested file name after the first half has been reported; tests inspect
    // the page or click Abort there.
    std::function<void(const QString& fileName)> betweenHalves;

    Result<void> fetch(const ModuleFileRequest& request) override {
        const QByteArray content = request.fileName.toUtf8().repeated(10); // 50 bytes for "fileN"
        // A false from progress means the run wants to stop: the fetch returns cancelled before
        // writing, so a cancelled module leaves no file behind.
        if (!request.progress(content.size() / 2))
            return Error::cancelled(u"cancelled"_s);
        if (betweenHalves)
            betweenHalves(request.fileName);
        if (!request.progress(content.size()))
            return Error::cancelled(u"cancelled"_s);
        // The file is written only after both halves were accepted; the acceptance callback's
        // result becomes the fetch's result.
        QFile file(request.path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return Error::io(u"cannot write"_s);
        file.close();
        if (request.acceptance)
            return request.acceptance(request.path);
        return {};
    }
};

// The 50-byte filesize matches what HalvesSource delivers, so three applications make the 150 the
// tests pass as the total.
QStringList document(int n) {
    return QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<application aid="%1">
  <title>Application %1</title>
  <clsid>{APP-%1}</clsid>
  <versions><version><clsid>{V%1}</clsid></version></versions>
  <groups>
    <group gid="1">
      <title>Program</title><description>Program files</description><clsid>{G%1}</clsid>
      <required>1</required>
      <modules>
        <module><dest_folder>%program%</dest_folder><filename>module%1.bin</filename>
          <moduleaction version="{V%1}"><updatemode>1</updatemode><fid>%1</fid><filesize>50</filesize></moduleaction>
        </module>
      </modules>
    </group>
  </groups>
  <update>1</update>
</application>)")
        .arg(n)
        .split(u'\n');
}

// The status column text of every top-level row, in row order.
QStringList statuses(const T_frame_update& page) {
    QStringList result;
    for (int row = 0; row < page.gridUpdate()->topLevelItemCount(); ++row)
        result.append(page.gridUpdate()->topLevelItem(row)->text(T_frame_update::ColumnStatus));
    return result;
}

} // namespace

class tst_InstallPage final : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    std::unique_ptr<PageHost> m_host;
    HalvesSource m_files;

    // A fresh host per test, whose service names files by the pattern file%1; the abort test
    // recognises the second application's file as "file2".
    void prepareThreeApplications() {
        m_host = std::make_unique<PageHost>();
        auto names = std::make_shared<kv::updater::test::FakeFileNames>();
        names->pattern = u"file%1"_s;
        m_host->dm().setService(names);
        QList<QStringList>& lists = m_host->dm().UpdateInfoLists();
        lists.clear();
        for (int n = 1; n <= 3; ++n) {
            const QString folder = m_folder.filePath(u"app%1"_s.arg(n));
            QVERIFY(QDir().mkpath(folder));
            platform::Registry registry(m_host->platform(), platform::Hive::LocalMachine);
            QVERIFY(registry.openKey(u"\\SOFTWARE\\Tervane\\kvupdate\\{APP-%1}"_s.arg(n), true).ok());
            QVERIFY(registry.writeString(u"apppath"_s, folder + u'/').ok());
            lists.append(document(n));
        }
        // m_files outlives each test, and its hook captures a test's locals by reference, so a
        // stale hook must not survive into the next test.
        m_files.betweenHalves = {};
    }

    bool installed(int n) const { return QFile::exists(m_folder.filePath(u"app%1/module%1.bin"_s.arg(n))); }

private Q_SLOTS:
    // Runs before each test and empties the temporary folder, so module files from an earlier test
    // never count as installed.
    void init() {
        QVERIFY(m_folder.isValid());
        QDir(m_folder.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_folder.path()));
    }

    // The page keeps the right edge of the other pages (their list ends at 6 + 314, their
    // texts at 8 + 308), and the list's two columns fit its width.
    void keepsTheRightEdgeOfTheOtherPages() {
        prepareThreeApplications();
        T_frame_update page(*m_host, m_host->panMain());
        for (const QWidget* child : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(child->geometry().right() < 320, qPrintable(child->objectName()));
        const auto* grid = page.findChild<QTreeWidget*>(u"gridUpdate"_s);
        QVERIFY(grid);
        QVERIFY(grid->columnWidth(T_frame_update::ColumnApplication) +
                    grid->columnWidth(T_frame_update::ColumnStatus) <=
                page.findChild<QWidget*>(u"scrollboxApps"_s)->width());
    }

    // A run to its end: a row per application, the progress label while bytes arrive, the
    // statuses, and the summary handed on with the progress display hidden.
    void runsToTheSummary() {
        prepareThreeApplications();
        // Owned by the host's page area, so the test does not delete it.
        auto* page = new T_frame_update(*m_host, m_host->panMain());
        page->setFileSource(m_files);
        QStringList seen;
        m_files.betweenHalves = [&](const QString&) {
            seen.append(page->lblProgbar()->text() + u" | "_s + QString::number(page->progbarUpdate()->value()) +
                        u" | "_s + statuses(*page).join(u','));
            // Continue stays off for as long as the run is going.
            QVERIFY(!m_host->bbtnContinue()->isEnabled());
        };
        const Result<void> run = page->RunUpdate(150);
        QVERIFY2(run.ok(), qPrintable(run.ok() ? QString() : run.error().message));

        QCOMPARE(page->gridUpdate()->topLevelItemCount(), 3);
        QCOMPARE(page->gridUpdate()->topLevelItem(1)->text(T_frame_update::ColumnApplication), u"Application 2"_s);
        QVERIFY(page->gridUpdate()->isColumnHidden(T_frame_update::ColumnGid));
        QCOMPARE(statuses(*page), QStringList(3, u"installiert"_s));
        QCOMPARE(seen.size(), 3);
        // The second hook call: application 1 done with 50 bytes plus half of file 2, 25, gives 75
        // of 150, which the bar shows as 50; row 3 has no status yet.
        QCOMPARE(seen.at(1), u"75 Byte von 150 Byte wurden geladen. | 50 | installiert,aktualisieren ...,"_s);
        QVERIFY(installed(1) && installed(2) && installed(3));
        QVERIFY(page->progbarUpdate()->isHidden());
        QVERIFY(page->lblProgbar()->isHidden());
        QVERIFY(m_host->summary());
        QVERIFY2(m_host->summaryText().startsWith(u"Die ausgewählten Updates wurden geladen und installiert:\r\r"_s),
                 qPrintable(m_host->summaryText()));
        QVERIFY(m_host->summaryText().contains(u"  - Application 3 wurde aktualisiert.\r"_s));
        // A clean run asks nothing.
        QVERIFY(m_host->fake().dialogs().requests().isEmpty());
    }

    // Abort while the second of three applications loads: the question, and what each
    // answer does to the run, the rows and the summary.
    void cancelQuestion_data() {
        QTest::addColumn<DialogButton>("answer");
        QTest::addColumn<bool>("clickAgain");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("summary");
        const QString done = u"installiert"_s;
        const QString cancelled = u"abgebrochen"_s;
        QTest::newRow("No: the run goes on") << DialogButton::No << false << QStringList{done, done, done} << true;
        QTest::newRow("Yes: the run stops")
            << DialogButton::Yes << false << QStringList{done, cancelled, cancelled} << true;
        QTest::newRow("Yes, then close: closed once unwound")
            << DialogButton::Yes << true << QStringList{done, cancelled, cancelled} << false;
    }
    void cancelQuestion() {
        QFETCH(DialogButton, answer);
        QFETCH(bool, clickAgain);
        QFETCH(QStringList, rows);
        QFETCH(bool, summary);
        prepareThreeApplications();
        auto* page = new T_frame_update(*m_host, m_host->panMain());
        page->setFileSource(m_files);
        bool closedDuringRun = false;
        // Only the second application triggers the abort; the answer is queued before the click so
        // the fake dialog returns it when the page asks.
        m_files.betweenHalves = [&](const QString& fileName) {
            if (fileName != u"file2")
                return;
            m_host->fake().dialogs().queueAnswer(answer);
            m_host->bbtnAbort()->click();
            if (clickAgain)
                m_host->bbtnAbort()->click();
            // Sampled while still inside the fetch, before the run has unwound.
            closedDuringRun = m_host->closeRequested();
        };
        const Result<void> run = page->RunUpdate(150);
        QVERIFY(run.ok());

        const auto& asked = m_host->fake().dialogs().requests();
        // Even with a second click only one question is asked, since a click after Yes closes
        // without asking again.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().text, u"Wollen Sie wirklich das Update beenden? Dies könnte zu einer Fehlfunktion der "
                                     u"Applikation führen."_s);
        QCOMPARE(asked.first().buttons, (QList<DialogButton>{DialogButton::Yes, DialogButton::No}));
        // Stopping may leave a program half replaced: a warning, on which Enter goes on.
        QCOMPARE(asked.first().kind, platform::DialogKind::Warning);
        QCOMPARE(asked.first().defaultButton, DialogButton::No);
        QCOMPARE(asked.first().captions.value(DialogButton::Yes), u"&Ja"_s);
        QCOMPARE(asked.first().captions.value(DialogButton::No), u"&Nein"_s);
        QCOMPARE(statuses(*page), rows);
        QCOMPARE(page->isCancelled(), answer == DialogButton::Yes);
        // On Yes, file 2 is cancelled at its second half before being written and application 3 is
        // never fetched.
        QCOMPARE(installed(2), answer == DialogButton::No);
        QCOMPARE(installed(3), answer == DialogButton::No);
        // A close asked for while the walk unwinds waits until nothing is being replaced.
        QVERIFY(!closedDuringRun);
        QCOMPARE(m_host->closeRequested(), clickAgain);
        QCOMPARE(m_host->summary() != nullptr, summary);
        if (summary && answer == DialogButton::Yes) {
            QVERIFY(m_host->summaryText().startsWith(u"Die Aktualisierung wurde abgebrochen"_s));
            QVERIFY(m_host->summaryText().contains(u"  - Application 2 wurde abgebrochen.\r"_s));
        }
    }

    // A run that fails keeps the page: Continue off, the row at IDS_4, and Abort asks first
    // and closes the wizard on the click after a Yes.
    void failedRunKeepsThePage() {
        prepareThreeApplications();
        // A fid that is not a number makes the second application fail, so the run returns an
        // error and row 3 never gets a status.
        m_host->dm().UpdateInfoLists()[1].replaceInStrings(u"<fid>2</fid>"_s, u"<fid>zwei</fid>"_s);
        auto* page = new T_frame_update(*m_host, m_host->panMain());
        page->setFileSource(m_files);
        const Result<void> run = page->RunUpdate(150);
        QVERIFY(!run.ok());
        QCOMPARE(statuses(*page), (QStringList{u"installiert"_s, u"aktualisieren ..."_s, QString()}));
        QVERIFY(!m_host->bbtnContinue()->isEnabled());
        QVERIFY(!m_host->summary());
        // isVisibleTo checks against the page, since neither the page nor the host window is
        // shown.
        QVERIFY(page->progbarUpdate()->isVisibleTo(page));

        m_host->fake().dialogs().queueAnswer(DialogButton::Yes);
        m_host->bbtnAbort()->click();
        QCOMPARE(m_host->fake().dialogs().requests().size(), 1);
        // The Yes answer alone does not close the wizard; the next click does, with no further
        // question.
        QVERIFY(!m_host->closeRequested());
        m_host->bbtnAbort()->click();
        QCOMPARE(m_host->fake().dialogs().requests().size(), 1);
        QVERIFY(m_host->closeRequested());
    }

    // TotalBytes 0: the bar stays where it is, the label still counts.
    void noTotal() {
        prepareThreeApplications();
        auto* page = new T_frame_update(*m_host, m_host->panMain());
        page->setFileSource(m_files);
        QStringList seen;
        m_files.betweenHalves = [&](const QString&) {
            seen.append(QString::number(page->progbarUpdate()->value()) + u" | "_s + page->lblProgbar()->text());
        };
        QVERIFY(page->RunUpdate(0).ok());
        // At the third hook call 50 + 50 + 25 = 125 bytes have arrived; with no total to divide
        // by, the bar stays at 0.
        QCOMPARE(seen.last(), u"0 | 125 Byte von 0 Byte wurden geladen."_s);
    }
};

// QTEST_MAIN supplies main with the application object the widgets need.
QTEST_MAIN(tst_InstallPage)
#include "tst_installpage.moc"
