#include "platform/fake/FakeDialogs.h"
#include "tests/updater/doubles/DocumentFixtures.h"
#include "tests/updater/doubles/FakeWizardHost.h"
#include "updater_app/core/base/FormatByteSize.h"
#include "updater_app/core/machine/T_dm.h"
#include "updater_app/core/updateinfo/UpdateInfoDocument.h"
#include "updater_app/gui/pages/StateImageTree.h"
#include "updater_app/gui/pages/T_frame_listupdates.h"
#include "updater_app/gui/pages/T_frame_summary.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace kv;
using namespace kv::updater;
using namespace Qt::StringLiterals;
using State = SelectionTree::NodeState;

namespace {

using kv::updater::test::normalised;

QStringList fixture(const QString& name) {
    return kv::updater::test::documentLines(u"selectionpage/"_s + name);
}

QStringList replaced(QStringList lines, const QString& from, const QString& to) {
    for (QString& line : lines)
        line.replace(from, to);
    return lines;
}

// The wizard form as the selection page sees it, over a fake machine.
class PageHost final : public kv::updater::test::FakeWizardHost {
public:
    // The selection page over these documents, built.
    T_frame_listupdates& showSelection(const QList<QStringList>& documents) {
        dm().UpdateInfoLists() = documents;
        m_page = std::make_unique<T_frame_listupdates>(*this, panMain());
        m_page->setRunUpdate([this](qint64 total) -> Result<void> {
            handedOver.append(total);
            return {};
        });
        placePage(m_page.get());
        m_shown = m_page->ShowSelection();
        return *m_page;
    }
    const Result<void>& shown() const { return m_shown; }

    // The totals the page handed to the install run.
    QList<qint64> handedOver;

private:
    std::unique_ptr<T_frame_listupdates> m_page;
    Result<void> m_shown;
};

template <typename T> T* control(const T_frame_listupdates& page, const QString& name) {
    return page.findChild<T*>(name);
}

// The items of tree<N> in tree order, as the nodes are numbered.
QList<QTreeWidgetItem*> itemsOf(StateImageTree* tree) {
    QList<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        items.append(*it);
    return items;
}

QString states(const SelectionTree& tree) {
    QStringList result;
    for (const SelectionTree::Node& node : tree.nodes())
        result.append(QString::number(int(node.state)));
    return result.join(u',');
}

// Counter: Program 3000000 (required, a node for its optional descendants), Dictionary 4
// (required, no node), the workaround group 7 (required, hidden): 3000011 always.
constexpr qint64 CounterRequired = 3000011;
// Reader: the reader 1024 (both versions' actions) and its nested required plug-ins 2000.
constexpr qint64 ReaderRequired = 3024;

} // namespace

class TestSelectionPage final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Which groups become nodes and what is counted as installed with the application.
    void nodesAndRequiredSizes() {
        PageHost host;
        T_frame_listupdates& page = host.showSelection({fixture(u"counter.xml"_s), fixture(u"reader.xml"_s)});
        QVERIFY(host.shown());

        const SelectionTree* counter = page.selection(0);
        QVERIFY(counter);
        QStringList titles;
        for (const SelectionTree::Node& node : counter->nodes())
            titles.append(node.title);
        // Dictionary is required without options below; the workaround group and its optional
        // child are hidden.
        QCOMPARE(titles, (QStringList{u"Program"_s, u"Languages"_s, u"Italiano"_s, u"Slovenščina"_s, u"Help pages"_s}));
        QCOMPARE(counter->requiredSize(), CounterRequired);
        QCOMPARE(control<QLabel>(page, u"lblmem0"_s)->text(), FormatByteSize(CounterRequired));
        QCOMPARE(control<QWidget>(page, u"pt0"_s)->property("Tag").toInt(), 5 * 18 + 10);
        QCOMPARE(control<QWidget>(page, u"pt0"_s)->height(), 5 * 18 + 10);
        QVERIFY(control<QCheckBox>(page, u"cbox0"_s)->font().bold());

        const SelectionTree* reader = page.selection(1);
        QCOMPARE(reader->nodeCount(), 0);
        QCOMPARE(reader->requiredSize(), ReaderRequired);
        QCOMPARE(control<QWidget>(page, u"pt1"_s)->property("Tag").toInt(), 1);

        // Every node starts unchosen and expanded; no node can be collapsed.
        StateImageTree* tree = control<StateImageTree>(page, u"tree0"_s);
        QCOMPARE(states(*counter), u"0,0,0,0,0"_s);
        QTreeWidgetItem* languages = itemsOf(tree).at(1);
        QVERIFY(languages->isExpanded());
        languages->setExpanded(false);
        QVERIFY(languages->isExpanded());

        QCOMPARE(page.TotalBytes(), CounterRequired + ReaderRequired);
        QCOMPARE(page.lblStatus()->text(), FormatByteSize(CounterRequired + ReaderRequired) + u" zum Laden."_s);
        QVERIFY(host.bbtnContinue()->isEnabled());
        QVERIFY(!host.menuSprache()->isEnabled());
    }

    void treeClicks_data() {
        QTest::addColumn<QList<int>>("clicks"); // node numbers, in tree order
        QTest::addColumn<bool>("onStateImage");
        QTest::addColumn<QString>("states"); // Program, Languages, Italiano, Slovenščina, Help
        QTest::addColumn<qint64>("total");

        QTest::newRow("leaf") << QList<int>{2} << true << u"2,2,1,0,0"_s << CounterRequired + 100 + 20;
        QTest::newRow("both leaves") << QList<int>{2, 3} << true << u"1,1,1,1,0"_s << CounterRequired + 150;
        QTest::newRow("parent with mixed children")
            << QList<int>{2, 1} << true << u"1,1,1,1,0"_s << CounterRequired + 150;
        QTest::newRow("partly chosen top node") << QList<int>{3, 0} << true << u"1,1,1,1,0"_s << CounterRequired + 150;
        QTest::newRow("chosen node again") << QList<int>{1, 1} << true << u"0,0,0,0,0"_s << CounterRequired;
        QTest::newRow("child of a chosen node")
            << QList<int>{0, 3} << true << u"2,2,1,0,0"_s << CounterRequired + 100 + 20;
        QTest::newRow("top-level leaf") << QList<int>{4} << true << u"0,0,0,0,1"_s << CounterRequired + 5000;
        QTest::newRow("on the text") << QList<int>{2, 4} << false << u"0,0,0,0,0"_s << CounterRequired;
    }

    // The toggling and parent rules, and the total after them. A required container counts
    // in the required size whatever its node shows, as the install engine loads it anyway.
    void treeClicks() {
        QFETCH(QList<int>, clicks);
        QFETCH(bool, onStateImage);
        QFETCH(QString, states);
        QFETCH(qint64, total);

        PageHost host;
        T_frame_listupdates& page = host.showSelection({fixture(u"counter.xml"_s)});
        QVERIFY(host.shown());
        const QList<QTreeWidgetItem*> items = itemsOf(control<StateImageTree>(page, u"tree0"_s));
        for (int node : clicks)
            page.TreeClick(0, items.at(node), onStateImage);
        QCOMPARE(::states(*page.selection(0)), states);
        QCOMPARE(page.TotalBytes(), total);
        QCOMPARE(page.lblStatus()->text(), FormatByteSize(total) + u" zum Laden."_s);
    }

    // A real mouse click finds the state image; a click on the title beside it changes nothing.
    void stateImageHitTest() {
        PageHost host;
        T_frame_listupdates& page = host.showSelection({fixture(u"counter.xml"_s)});
        host.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&host.window()));
        StateImageTree* tree = control<StateImageTree>(page, u"tree0"_s);
        QTreeWidgetItem* italiano = itemsOf(tree).at(2);

        const QRect image = tree->stateImageRect(italiano);
        QVERIFY(!image.isEmpty());
        // Rows are as high as the open tree panel allows for.
        QCOMPARE(tree->visualItemRect(italiano).height(), T_frame_listupdates::RowHeight);
        // The size column stands inside the tree, beside the titles.
        QVERIFY(tree->header()->sectionViewportPosition(3) + tree->header()->sectionSize(3) <=
                tree->viewport()->width());
        const QPoint onTitle(image.right() + 40, image.center().y());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, onTitle);
        QCOMPARE(states(*page.selection(0)), u"0,0,0,0,0"_s);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, image.center());
        QCOMPARE(states(*page.selection(0)), u"2,2,1,0,0"_s);
        QCOMPARE(page.TotalBytes(), CounterRequired + 120);
    }

    // Continue is enabled exactly while some application is checked; an unchecked one
    // counts nothing and its tree closes to one pixel.
    void applicationBoxes() {
        PageHost host;
        T_frame_listupdates& page = host.showSelection({fixture(u"counter.xml"_s), fixture(u"reader.xml"_s)});
        auto* counter = control<QCheckBox>(page, u"cbox0"_s);
        auto* reader = control<QCheckBox>(page, u"cbox1"_s);
        page.TreeClick(0, itemsOf(control<StateImageTree>(page, u"tree0"_s)).at(4), true);

        counter->setChecked(false);
        QCOMPARE(page.TotalBytes(), ReaderRequired);
        QCOMPARE(control<QWidget>(page, u"pt0"_s)->height(), 1);
        QVERIFY(!counter->font().bold());
        QVERIFY(host.bbtnContinue()->isEnabled());

        reader->setChecked(false);
        QCOMPARE(page.TotalBytes(), 0);
        QCOMPARE(page.lblStatus()->text(), u"Keine Daten zum Laden."_s);
        QVERIFY(!host.bbtnContinue()->isEnabled());

        counter->setChecked(true);
        QCOMPARE(page.TotalBytes(), CounterRequired + 5000);
        QCOMPARE(control<QWidget>(page, u"pt0"_s)->height(), 100);
        QVERIFY(host.bbtnContinue()->isEnabled());
    }

    // The updater's own update comes alone and cannot be unchosen.
    void ownApplicationAlone() {
        PageHost host;
        T_frame_listupdates& page = host.showSelection({fixture(u"updater.xml"_s), fixture(u"counter.xml"_s)});
        QVERIFY(host.shown());
        host.window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&host.window()));
        auto* own = control<QCheckBox>(page, u"cbox0"_s);
        QVERIFY(own);
        QVERIFY(!control<QCheckBox>(page, u"cbox1"_s));
        QTest::mouseClick(own, Qt::LeftButton, {}, QPoint(6, own->height() / 2));
        QVERIFY(own->isChecked());
        QCOMPARE(page.TotalBytes(), 2048);
        QVERIFY(host.bbtnContinue()->isEnabled());
    }

    void nothingToUpdate() {
        PageHost host;
        T_frame_listupdates& page = host.showSelection({fixture(u"noupdates.xml"_s), QStringList()});
        QVERIFY(host.shown());
        QVERIFY(!page.HasUpdates());
        QVERIFY(host.summary());
        QCOMPARE(host.summary()->lblHeader()->text(),
                 u"Im Moment sind keine Updates für die Solwen Programme verfügbar. Klicken Sie auf Beenden um das "
                 "kvliveupdate zu schließen."_s);
        QVERIFY(!host.bbtnContinue()->isEnabled());
    }

    // The documents handed on: a checked one marked as chosen, an unchecked one untouched,
    // one without updates untouched.
    void continueWritesTheChoiceBack() {
        PageHost host;
        const QList<QStringList> sent = {fixture(u"noupdates.xml"_s), fixture(u"counter.xml"_s),
                                         fixture(u"reader.xml"_s), fixture(u"reader.xml"_s)};
        T_frame_listupdates& page = host.showSelection(sent);
        page.TreeClick(1, itemsOf(control<StateImageTree>(page, u"tree1"_s)).at(2), true);
        control<QCheckBox>(page, u"cbox3"_s)->setChecked(false);

        QTest::mouseClick(host.bbtnContinue(), Qt::LeftButton);

        const QList<QStringList>& lists = host.dm().UpdateInfoLists();
        QCOMPARE(lists.at(0), sent.at(0));
        QCOMPARE(normalised(lists.at(1)), normalised(fixture(u"counter_italiano_chosen.xml"_s)));
        QCOMPARE(normalised(lists.at(2)), normalised(fixture(u"reader_chosen.xml"_s)));
        QCOMPARE(lists.at(3), sent.at(3));
        QCOMPARE(host.handedOver, QList<qint64>{CounterRequired + 120 + ReaderRequired});

        // What the page counted is what the install engine takes: the groups reading "1".
        UpdateInfoDocument written;
        QVERIFY(written.load(lists.at(1)));
        QVERIFY(written.isMarkedForUpdate());
        QVERIFY(host.dialogs().requests().isEmpty());
    }

    // An install run that fails comes back to the click and is shown.
    void installRunErrorIsShown() {
        PageHost host;
        T_frame_listupdates& page = host.showSelection({fixture(u"reader.xml"_s)});
        page.setRunUpdate([](qint64) -> Result<void> { return Error::network(u"no answer from the server"_s); });
        page.ContinueClick();
        QCOMPARE(host.dialogs().requests().size(), 1);
        QCOMPARE(host.dialogs().requests().first().text, u"no answer from the server"_s);
    }

    void continueWithAGroupNotFoundAgain_data() {
        QTest::addColumn<QString>("italianoGid");
        QTest::newRow("leading zero") << u"012"_s;
        QTest::newRow("not a number") << u"it"_s;
        QTest::newRow("empty") << QString();
        QTest::newRow("shared with another group") << u"13"_s;
    }

    // The choice cannot be written for sure: the user is told, nothing is handed on, and no
    // document changes, the other chosen ones included.
    void continueWithAGroupNotFoundAgain() {
        QFETCH(QString, italianoGid);
        PageHost host;
        const QList<QStringList> sent = {fixture(u"reader.xml"_s), replaced(fixture(u"counter.xml"_s), u"gid=\"12\""_s,
                                                                            u"gid=\"%1\""_s.arg(italianoGid))};
        T_frame_listupdates& page = host.showSelection(sent);
        QVERIFY(host.shown());
        page.TreeClick(1, itemsOf(control<StateImageTree>(page, u"tree1"_s)).at(2), true);

        page.ContinueClick();

        QCOMPARE(host.dialogs().requests().size(), 1);
        QCOMPARE(host.dialogs().requests().first().kind, platform::DialogKind::Error);
        QVERIFY(host.dialogs().requests().first().text.startsWith(
            u"Die Auswahl kann nicht gespeichert werden; es wurde nichts installiert."_s));
        QCOMPARE(host.dm().UpdateInfoLists(), sent);
        QVERIFY(host.handedOver.isEmpty());
        QVERIFY(host.bbtnContinue()->isEnabled());
    }

    void badDocument_data() {
        QTest::addColumn<QStringList>("document");
        const QStringList counter = fixture(u"counter.xml"_s);
        QTest::newRow("negative filesize")
            << replaced(counter, u"<filesize>5000</filesize>"_s, u"<filesize>-5000</filesize>"_s);
        QTest::newRow("filesize not a number")
            << replaced(counter, u"<filesize>20</filesize>"_s, u"<filesize>20 KB</filesize>"_s);
        // Hidden groups are installed too, so their sizes must be sound as well.
        QTest::newRow("negative filesize in a hidden group")
            << replaced(counter, u"<filesize>900</filesize>"_s, u"<filesize>-900</filesize>"_s);
        QTest::newRow("sizes beyond 64 bits") << replaced(
            replaced(counter, u"<filesize>5000</filesize>"_s, u"<filesize>9223372036854775000</filesize>"_s),
            u"<filesize>3000000</filesize>"_s, u"<filesize>9223372036854775000</filesize>"_s);
        QTest::newRow("not well-formed") << replaced(counter, u"</application>"_s, QString());
    }

    // A bad document is an error for the first page to show, in the user's words; Continue
    // stays off.
    void badDocument() {
        QFETCH(QStringList, document);
        PageHost host;
        host.showSelection({fixture(u"reader.xml"_s), document});
        QVERIFY(!host.shown());
        QCOMPARE(host.shown().error().code, Error::Code::BadFormat);
        QVERIFY(host.shown().error().message.startsWith(u"Die Update-Informationen für "_s));
        QVERIFY(!host.bbtnContinue()->isEnabled());
    }

    // A document without updates is not read further: whatever else it holds (here a
    // negative filesize) blocks none of the other applications.
    void documentWithoutUpdatesIsNotReadFurther() {
        PageHost host;
        QStringList noVersions =
            replaced(fixture(u"counter.xml"_s), u"<filesize>5000</filesize>"_s, u"<filesize>-5000</filesize>"_s);
        noVersions = replaced(replaced(noVersions, u"<version>"_s, u"<step>"_s), u"</version>"_s, u"</step>"_s);
        T_frame_listupdates& page = host.showSelection({noVersions, fixture(u"reader.xml"_s)});
        QVERIFY2(host.shown().ok(), host.shown() ? "" : qPrintable(host.shown().error().message));
        QVERIFY(!page.selection(0));
        QVERIFY(page.selection(1));
        QVERIFY(host.bbtnContinue()->isEnabled());
    }

    // Each document fits in 64 bits, but together they would not: refused, never wrapped.
    void totalsBeyond64BitsTogether() {
        PageHost host;
        const QStringList huge = replaced(fixture(u"updater.xml"_s), u"<filesize>2048</filesize>"_s,
                                          u"<filesize>5000000000000000000</filesize>"_s);
        const QStringList other = replaced(huge, u"{1f6e93a4-28b1-4c5d-a0e7-3d94c82b7f15}"_s, u"{OTHER}"_s);
        host.showSelection({other, other});
        QVERIFY(!host.shown());
        QCOMPARE(host.shown().error().code, Error::Code::BadFormat);
    }

    // The page's texts in every language.
    void texts_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("nothing");
        QTest::newRow("English") << int(T_dm::English)
                                 << u"Select the programs you wish to update, or the optional upgrades you require, if "
                                    "available."_s
                                 << u"No items to download."_s;
        QTest::newRow("French")
            << int(T_dm::French)
            << u"Sélectionnez les programmes à mettre à jour. Cliquez sur Suivant pour poursuivre la "
               "mise à jour."_s
            << u"Aucun élément à télécharger."_s;
        QTest::newRow("Italian") << int(T_dm::Italian)
                                 << u"Selezioni i programmi da aggiornare. Faccia clic su Avanti per proseguire con "
                                    "l'aggiornamento."_s
                                 << u"Nessun elemento da scaricare."_s;
        QTest::newRow("Slovenian") << int(T_dm::Slovenian)
                                   << u"Izberite programe, ki jih želite posodobiti. Kliknite Naprej, da nadaljujete "
                                      "posodobitev."_s
                                   << u"Ni podatkov za prenos."_s;
    }

    void texts() {
        QFETCH(int, language);
        QFETCH(QString, header);
        QFETCH(QString, nothing);
        PageHost host;
        T_frame_listupdates& page = host.showSelection({fixture(u"reader.xml"_s)});
        host.dispatcher().setActiveLanguage(language);
        QCOMPARE(page.lblHeader()->text(), header);
        control<QCheckBox>(page, u"cbox0"_s)->setChecked(false);
        QCOMPARE(page.lblStatus()->text(), nothing);
    }

    // Where nothing is to be updated, the header names the button that closes the wizard as
    // that button reads (English names none).
    void noUpdatesHeaderNamesTheButton_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("German") << int(T_dm::German);
        QTest::newRow("French") << int(T_dm::French);
        QTest::newRow("Italian") << int(T_dm::Italian);
        QTest::newRow("Slovenian") << int(T_dm::Slovenian);
    }
    void noUpdatesHeaderNamesTheButton() {
        QFETCH(int, language);
        PageHost host;
        host.dispatcher().setActiveLanguage(language);
        host.showSelection({fixture(u"noupdates.xml"_s)});
        QVERIFY(host.summary());
        const QString button = host.bbtnAbort()->text().remove(u'&');
        QVERIFY(!button.isEmpty());
        QVERIFY2(host.summary()->lblHeader()->text().contains(u' ' + button + u' ') ||
                     host.summary()->lblHeader()->text().contains(u' ' + button + u','),
                 qPrintable(host.summary()->lblHeader()->text() + u" / "_s + button));
    }
};

QTEST_MAIN(TestSelectionPage)
#include "tst_selectionpage.moc"
