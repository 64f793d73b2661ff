/*
 * Tests the update-info document model against small XML texts built inline and against named
 * fixtures read through documentLines. Each test pairs a _data slot that builds rows with a slot
 * that fetches them, loads a fresh UpdateInfoDocument from a list of lines, and checks what the
 * document, its groups, modules and module actions report, along with the free routines
 * FindGroupByGid, HasOptionalGroup, HasOptionalSubgroup and SumModuleSizes. The helpers in the
 * anonymous namespace build the inline documents: lines splits text per line, withModules and
 * action wrap fragments in the one version and one group the size and action tests need, groupOf
 * looks up a group by gid, and outcome turns typed number results into one comparable form. The
 * last tests cover storeSelection, which rewrites the lines for the install engine, and check that
 * written lines load back to the same document.
 */
#include "tests/updater/doubles/DocumentFixtures.h"
#include "updater_app/core/updateinfo/UpdateInfoDocument.h"
#include "updater_app/core/updateinfo/UpdateInfoRoutines.h"

#include <QFile>
#include <QTest>

#include <limits>
#include <optional>
#include <utility>

using namespace kv::updater;
using namespace Qt::StringLiterals;
using Code = kv::Error::Code;

// QTest::addColumn<Code> and QTest::addColumn<UpdateMode> need both types known to the meta-type
// system, or the data rows cannot carry them.
Q_DECLARE_METATYPE(Code)
Q_DECLARE_METATYPE(UpdateMode)

namespace {

using kv::updater::test::documentLines;
using kv::updater::test::normalised;

// A document as the web service answers it: one line per line of the text.
QStringList lines(const QString& xml) {
    // An empty text gives no lines at all instead of one empty string, so an empty document built
    // here matches the "no lines" case of load rather than the "one empty line" case.
    return xml.isEmpty() ? QStringList() : xml.split(u'\n');
}

// A gid that is not found yields a default-built group, so callers can chain calls such as
// subgroups() or isWorkaround() without checking; groupRules tells the two apart with isNull().
UpdateGroup groupOf(const UpdateInfoDocument& document, qint32 gid) {
    const auto group = FindGroupByGid(document.groups(), gid);
    return group ? *group : UpdateGroup();
}

// A document with one version and one group that holds these <modules> children.
QString withModules(const QString& modules) {
    // The group always has gid 1 and the only version id is {V1}, which is what sumModuleSizes and
    // actionNumbers look up.
    return u"<a><versions><version><clsid>{V1}</clsid></version></versions><groups><group gid=\"1\"><modules>"_s +
           modules + u"</modules></group></groups></a>"_s;
}

// The size goes in as text, so rows can feed negative, empty, non-numeric or overflowing values;
// update mode and fid are fixed at 1 so only the size varies.
QString action(const QString& version, const QString& size) {
    return u"<moduleaction version=\"%1\"><updatemode>1</updatemode><fid>1</fid><filesize>%2</filesize>"
           "</moduleaction>"_s.arg(version, size);
}

// A number read from an action, or the error that reading it gave.
template <typename T> std::pair<std::optional<qint64>, kv::Error> outcome(const kv::Result<T>& result) {
    // The readers return results of different number types; widening each value to qint64 lets
    // updateMode, fid and fileSize rows share one expected column, and a success pairs the value
    // with a default error.
    if (result)
        return {static_cast<qint64>(*result), kv::Error{}};
    return {std::nullopt, result.error()};
}

} // namespace

// Each private slot is one test function run by QTest; a slot named X_data fills the rows that X
// then reads with QFETCH, once per row.
class TestUpdateInfo final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void load_data() {
        QTest::addColumn<QStringList>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("hasRoot");
        // An empty list and a single empty line both load without error yet give no root, which is
        // the empty-document case the other tests rely on.
        QTest::newRow("no lines") << QStringList() << true << false;
        QTest::newRow("one empty line") << QStringList{QString()} << true << false;
        QTest::newRow("root only") << QStringList{u"<app/>"_s} << true << true;
        QTest::newRow("over several lines")
            << QStringList{u"<?xml version=\"1.0\"?>"_s, u"<app>"_s, u"</app>"_s} << true << true;
        // Unlike the single empty line above, a blank line plus a line of spaces is refused as a
        // bad format, so only truly empty input counts as no document.
        QTest::newRow("blank lines") << QStringList{QString(), u"  "_s} << false << false;
        QTest::newRow("plain text") << QStringList{u"no updates today"_s} << false << false;
        QTest::newRow("unclosed element") << QStringList{u"<app>"_s, u"<title>x</title>"_s} << false << false;
        QTest::newRow("mismatched end tag") << QStringList{u"<app>"_s, u"</ap>"_s} << false << false;
        // XML allows one root element only, so a second root makes the load fail like any other
        // malformed text.
        QTest::newRow("two roots") << QStringList{u"<a/>"_s, u"<b/>"_s} << false << false;
    }
    // Loading replaces what the document held, also when the new text is bad.
    void load() {
        QFETCH(QStringList, text);
        QFETCH(bool, ok);
        QFETCH(bool, hasRoot);
        UpdateInfoDocument document;
        // Loading the groups fixture first gives the document content to lose; a failed or empty
        // load that kept old groups, lines or title would then trip the checks below.
        QVERIFY(document.load(documentLines(u"groups.xml"_s)).ok());
        const auto loaded = document.load(text);
        QCOMPARE(loaded.ok(), ok);
        if (!ok) {
            // Every failing row must report BadFormat, and the message must mention "line" to
            // point the reader at where the text went wrong.
            QCOMPARE(loaded.error().code, Code::BadFormat);
            QVERIFY(loaded.error().message.contains(u"line"_s));
        }
        QCOMPARE(document.hasRoot(), hasRoot);
        // No row here has both versions and groups, so hasUpdates stays false even where the load
        // succeeds.
        QCOMPARE(document.hasUpdates(), false);
        // Emptiness is only required where no root was found; a rootless document must expose no
        // lines, groups, version ids or title.
        if (!hasRoot) {
            QCOMPARE(document.lines(), QStringList());
            QVERIFY(document.groups().isEmpty());
            QCOMPARE(document.versionIds(), QStringList());
            QCOMPARE(document.title(), QString());
        }
    }

    void hasUpdates_data() {
        QTest::addColumn<QStringList>("text");
        QTest::addColumn<bool>("expected");
        // These two fragments hold the least that counts as an update: a <version> inside
        // <versions> and a <group> inside <groups>, both directly below the root.
        const QString versions = u"<versions><version><clsid>{V1}</clsid></version></versions>"_s;
        const QString groups = u"<groups><group gid=\"1\"><required>1</required></group></groups>"_s;
        QTest::newRow("empty document") << QStringList() << false;
        QTest::newRow("root only") << lines(u"<app/>"_s) << false;
        QTest::newRow("versions and groups") << lines(u"<app>"_s + versions + groups + u"</app>"_s) << true;
        // The root's name and the order of <groups> and <versions> do not matter, as long as both
        // are direct children of the root.
        QTest::newRow("root of any name") << lines(u"<x aid=\"1\">"_s + groups + versions + u"</x>"_s) << true;
        QTest::newRow("no groups") << lines(u"<app>"_s + versions + u"</app>"_s) << false;
        QTest::newRow("groups without group")
            << lines(u"<app>"_s + versions + u"<groups><title>x</title></groups></app>"_s) << false;
        QTest::newRow("no versions") << lines(u"<app>"_s + groups + u"</app>"_s) << false;
        QTest::newRow("versions without version") << lines(u"<app><versions/>"_s + groups + u"</app>"_s) << false;
        // A <version> placed straight under the root, not inside <versions>, does not count, so
        // hasUpdates is false.
        QTest::newRow("version outside versions")
            << lines(u"<app><version><clsid>{V1}</clsid></version>"_s + groups + u"</app>"_s) << false;
        // Element names are matched case-sensitively: <Versions> is not <versions>, so the
        // document has no versions.
        QTest::newRow("names are lower case")
            << lines(u"<app><Versions><version/></Versions>"_s + groups + u"</app>"_s) << false;
        // A group whose title carries the workaround marker still counts as a group for
        // hasUpdates.
        QTest::newRow("only workaround groups")
            << lines(u"<app>"_s + versions +
                     u"<groups><group gid=\"1\"><title>*** workaround ***</title><required>1</required></group>"
                     "</groups></app>"_s)
            << true;
        QTest::newRow("nested groups fixture") << documentLines(u"groups.xml"_s) << true;
        QTest::newRow("two versions fixture") << documentLines(u"versions.xml"_s) << true;
    }
    // Each row loads the text and checks only hasUpdates; the load itself must succeed for every
    // row.
    void hasUpdates() {
        QFETCH(QStringList, text);
        QFETCH(bool, expected);
        UpdateInfoDocument document;
        QVERIFY(document.load(text).ok());
        QCOMPARE(document.hasUpdates(), expected);
    }

    // The groups fixture: what the selection page decides for each group.
    void groupRules_data() {
        QTest::addColumn<qint32>("gid");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("optional");
        QTest::addColumn<bool>("markedRequired");
        QTest::addColumn<bool>("workaround");
        QTest::addColumn<bool>("optionalSubgroup");
        // Columns after the title give isOptional, isMarkedRequired, isWorkaround and
        // HasOptionalSubgroup; in every row isOptional and isMarkedRequired are never both true,
        // and gid 40 shows both can be false at once.
        QTest::newRow("required, optional two levels down") << 1 << u"Program"_s << false << true << false << true;
        QTest::newRow("required, optional child") << 2 << u"Languages"_s << false << true << false << true;
        QTest::newRow("optional holding optional") << 3 << u"Extra languages"_s << true << false << false << true;
        QTest::newRow("optional leaf, depth 4") << 4 << u"Slovenian"_s << true << false << false << false;
        QTest::newRow("required leaf below optional") << 5 << u"Language base"_s << false << true << false << false;
        QTest::newRow("workaround at depth 4")
            << 6 << u"*** Workaround *** old dictionary"_s << true << false << true << false;
        QTest::newRow("required, only required below") << 10 << u"Runtime"_s << false << true << false << false;
        // A workaround subgroup that is optional still makes HasOptionalSubgroup true for its
        // parent, as gid 21 below is.
        QTest::newRow("required, only a workaround optional below")
            << 20 << u"Help"_s << false << true << false << true;
        QTest::newRow("workaround at depth 2")
            << 21 << u"Help fix *** WORKAROUND ***"_s << true << false << true << false;
        // At the top level the workaround group gid 30 is marked required and not optional, unlike
        // the workaround groups at depth 2 and 4.
        QTest::newRow("workaround at the top") << 30 << u"*** workaround *** fonts"_s << false << true << true << true;
        QTest::newRow("below a workaround group") << 31 << u"Font samples"_s << true << false << false << false;
        // Having no <required> element does not make a group optional: gid 40 is neither optional
        // nor marked required.
        QTest::newRow("required element missing") << 40 << u"Without required"_s << false << false << false << false;
        QTest::newRow("optional at the top") << 50 << u"Reports"_s << true << false << false << true;
        QTest::newRow("found below an optional group") << 51 << u"Report samples"_s << true << false << false << false;
    }
    void groupRules() {
        QFETCH(qint32, gid);
        QFETCH(QString, title);
        QFETCH(bool, optional);
        QFETCH(bool, markedRequired);
        QFETCH(bool, workaround);
        QFETCH(bool, optionalSubgroup);
        UpdateInfoDocument document;
        QVERIFY(document.load(documentLines(u"groups.xml"_s)).ok());
        // Every gid in these rows exists in the fixture, so a null group means the lookup failed
        // rather than an expected miss.
        const UpdateGroup group = groupOf(document, gid);
        QVERIFY(!group.isNull());
        QCOMPARE(group.title(), title);
        // gid() returns the attribute's text, so it is compared with the decimal string of the
        // row's number.
        QCOMPARE(group.gid(), QString::number(gid));
        QCOMPARE(group.isOptional(), optional);
        QCOMPARE(group.isMarkedRequired(), markedRequired);
        QCOMPARE(group.isWorkaround(), workaround);
        QCOMPARE(HasOptionalSubgroup(group), optionalSubgroup);
    }

    void hasOptionalGroup() {
        UpdateInfoDocument document;
        QVERIFY(document.load(documentLines(u"groups.xml"_s)).ok());
        // The fixture's top level holds at least one optional group (gid 50 per groupRules), so
        // the check on the whole list is true.
        QVERIFY(HasOptionalGroup(document.groups()));
        QVERIFY(!HasOptionalGroup(GroupList()));
        // gid 10 has only required groups below it and gid 4 is a leaf with no subgroups, so
        // neither list holds an optional group.
        QVERIFY(!HasOptionalGroup(groupOf(document, 10).subgroups()));
        QVERIFY(!HasOptionalGroup(groupOf(document, 4).subgroups()));

        // Reusing the same document also checks that this load replaces the fixture's groups.
        QVERIFY(document
                    .load(lines(u"<a><groups><group gid=\"1\"><required>1</required></group>"
                                "<group gid=\"2\"/></groups></a>"_s))
                    .ok());
        // gid 2 has no <required> element and, like gid 40 above, is still not optional, so this
        // list holds no optional group.
        QVERIFY(!HasOptionalGroup(document.groups()));
    }

    void workaroundMarker_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("expected");
        QTest::newRow("marker alone") << u"*** workaround ***"_s << true;
        QTest::newRow("mixed case inside a title") << u"Fix *** WorkAround *** 2"_s << true;
        // The marker needs the blanks between the asterisks and the word; "***workaround***" and
        // the bare word are not markers.
        QTest::newRow("without blanks") << u"***workaround***"_s << false;
        QTest::newRow("word only") << u"Workaround"_s << false;
        QTest::newRow("no title") << QString() << false;
    }
    void workaroundMarker() {
        QFETCH(QString, title);
        QFETCH(bool, expected);
        // A null title means no <title> element at all, which is different from an empty one; such
        // a group is never a workaround.
        const QString titleElement = title.isNull() ? QString() : u"<title>"_s + title + u"</title>"_s;
        UpdateInfoDocument document;
        QVERIFY(
            document.load(lines(u"<a><groups><group gid=\"1\">"_s + titleElement + u"</group></groups></a>"_s)).ok());
        QCOMPARE(groupOf(document, 1).isWorkaround(), expected);
    }

    void findGroupByGid_data() {
        QTest::addColumn<QStringList>("text");
        QTest::addColumn<qint32>("gid");
        // The expected title doubles as the found flag: null means FindGroupByGid must return no
        // group.
        QTest::addColumn<QString>("title"); // null: not found
        const QStringList tree = documentLines(u"groups.xml"_s);
        QTest::newRow("top level") << tree << 50 << u"Reports"_s;
        QTest::newRow("depth 4") << tree << 4 << u"Slovenian"_s;
        QTest::newRow("below a workaround group") << tree << 31 << u"Font samples"_s;
        QTest::newRow("unknown") << tree << 99 << QString();
        QTest::newRow("negative") << tree << -1 << QString();
        QTest::newRow("no groups") << lines(u"<a/>"_s) << 1 << QString();
        QTest::newRow("empty document") << QStringList() << 1 << QString();
        // The search is depth first in document order: gid 7 nested inside group 1 is found before
        // the later top-level group 7, so the title is "nested".
        QTest::newRow("depth first before a later sibling")
            << lines(u"<a><groups><group gid=\"1\"><title>outer</title><groups><group gid=\"7\"><title>nested</title>"
                     "</group></groups></group><group gid=\"7\"><title>top</title></group></groups></a>"_s)
            << 7 << u"nested"_s;
        // The gid attribute must match as exact decimal text: "07" and "+7" do not equal 7, and a
        // group without gid does not match 0.
        QTest::newRow("leading zero") << lines(u"<a><groups><group gid=\"07\"><title>x</title></group></groups></a>"_s)
                                      << 7 << QString();
        QTest::newRow("sign") << lines(u"<a><groups><group gid=\"+7\"><title>x</title></group></groups></a>"_s) << 7
                              << QString();
        QTest::newRow("no gid") << lines(u"<a><groups><group><title>x</title></group></groups></a>"_s) << 0
                                << QString();
        // Only <group> elements are searched; <note> elements carrying gid 7 are skipped even when
        // they come first.
        QTest::newRow("elements of other names passed over")
            << lines(u"<a><groups><note gid=\"7\"/><group gid=\"1\"/><note gid=\"7\"/><group gid=\"7\"><title>x"
                     "</title></group></groups></a>"_s)
            << 7 << u"x"_s;
    }
    void findGroupByGid() {
        QFETCH(QStringList, text);
        QFETCH(qint32, gid);
        QFETCH(QString, title);
        UpdateInfoDocument document;
        QVERIFY(document.load(text).ok());
        // The lookup walks the groups returned by the loaded document, including those nested at
        // any depth.
        const auto group = FindGroupByGid(document.groups(), gid);
        QCOMPARE(group.has_value(), !title.isNull());
        if (group)
            QCOMPARE(group->title(), title);
    }

    void sumModuleSizes_data() {
        QTest::addColumn<QString>("modules"); // null: the group has no <modules>
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("expected");
        // Builds one <module> with a fixed file name around the given actions, so several modules
        // can be concatenated into one <modules> element.
        auto module = [](const QString& actions) -> QString {
            return u"<module><filename>f</filename>"_s + actions + u"</module>"_s;
        };
        // A group without <modules> and an empty <modules> both sum to zero without error.
        QTest::newRow("no modules element") << QString() << true << qint64(0);
        QTest::newRow("empty modules") << u""_s << true << qint64(0);
        QTest::newRow("one action") << module(action(u"{V1}"_s, u"100"_s)) << true << qint64(100);
        // An action that lacks <filesize> adds nothing, so 0 + 5 = 5; only a present but bad size
        // fails.
        QTest::newRow("action without filesize adds nothing")
            << module(u"<moduleaction version=\"{V1}\"><updatemode>4</updatemode></moduleaction>"_s +
                      action(u"{V1}"_s, u"5"_s))
            << true << qint64(5);
        // Actions for every version are added, not only those of one version: 1000 + 2000 = 3000.
        QTest::newRow("every version's action counts")
            << module(action(u"{V1}"_s, u"1000"_s) + action(u"{V2}"_s, u"2000"_s)) << true << qint64(3000);
        QTest::newRow("several modules") << module(action(u"{V1}"_s, u"1"_s)) + module(action(u"{V1}"_s, u"20"_s))
                                         << true << qint64(21);
        // 3000000000 + 2500000000 = 5500000000, beyond 32 bits, so sizes and sums must be 64-bit.
        QTest::newRow("above 4 GiB") << module(action(u"{V1}"_s, u"3000000000"_s)) +
                                            module(action(u"{V2}"_s, u"2500000000"_s))
                                     << true << qint64(5500000000);
        QTest::newRow("one size above 32 bits")
            << module(action(u"{V1}"_s, u"4294967296"_s)) << true << qint64(4294967296);
        // Blanks around the digits are tolerated: " 42 " reads as 42.
        QTest::newRow("blanks around the number") << module(action(u"{V1}"_s, u" 42 "_s)) << true << qint64(42);
        // 9223372036854775807 is the largest qint64 and is still accepted as one size.
        QTest::newRow("largest size") << module(action(u"{V1}"_s, u"9223372036854775807"_s)) << true
                                      << std::numeric_limits<qint64>::max();
        // One negative size spoils the whole sum even though the other action was fine.
        QTest::newRow("negative") << module(action(u"{V1}"_s, u"100"_s) + action(u"{V2}"_s, u"-1"_s)) << false
                                  << qint64(0);
        QTest::newRow("not a number") << module(action(u"{V1}"_s, u"12kB"_s)) << false << qint64(0);
        // Passing a null size builds an empty <filesize></filesize>, which is present but empty
        // and so fails, unlike a missing element.
        QTest::newRow("empty") << module(action(u"{V1}"_s, QString())) << false << qint64(0);
        QTest::newRow("beyond 64 bits") << module(action(u"{V1}"_s, u"9223372036854775808"_s)) << false << qint64(0);
        // Each size fits in 64 bits, but 9223372036854775807 + 1 does not, so the sum itself must
        // fail instead of wrapping.
        QTest::newRow("sum beyond 64 bits")
            << module(action(u"{V1}"_s, u"9223372036854775807"_s) + action(u"{V2}"_s, u"1"_s)) << false << qint64(0);
    }
    void sumModuleSizes() {
        QFETCH(QString, modules);
        QFETCH(bool, ok);
        QFETCH(qint64, expected);
        UpdateInfoDocument document;
        // A null modules value builds a group with no <modules> element at all; otherwise the
        // fragment goes inside the one version and group.
        const QString text = modules.isNull() ? u"<a><groups><group gid=\"1\"/></groups></a>"_s : withModules(modules);
        QVERIFY(document.load(lines(text)).ok());
        // groupOf always finds gid 1 here, since both texts above define it.
        const auto sum = SumModuleSizes(groupOf(document, 1).modules());
        QCOMPARE(sum.ok(), ok);
        if (ok)
            QCOMPARE(*sum, expected);
        else
            QCOMPARE(sum.error().code, Code::BadFormat);
        // The whole document is bad exactly when one of its sums is.
        QCOMPARE(document.validate().ok(), ok);
    }

    // A bad size makes the whole document bad, also where the selection page never sums.
    void validate_data() {
        QTest::addColumn<QStringList>("text");
        QTest::addColumn<bool>("ok");
        auto withSize = [](const QString& size) {
            // Swaps the size in each fixture line that is exactly <filesize>100</filesize>,
            // leaving the rest of the document intact.
            QStringList text = documentLines(u"groups.xml"_s);
            text.replaceInStrings(u"<filesize>100</filesize>"_s, u"<filesize>"_s + size + u"</filesize>"_s);
            return text;
        };
        // Places the bad size in subgroup 2 of a required group whose title is chosen, so rows can
        // test that nesting and the workaround marker do not hide it.
        auto nested = [](const QString& outerTitle, const QString& innerSize) {
            return lines(u"<a><groups><group gid=\"1\"><title>"_s + outerTitle +
                         u"</title><required>1</required><groups><group gid=\"2\"><modules><module>"_s +
                         action(u"{V1}"_s, innerSize) + u"</module></modules></group></groups></group></groups></a>"_s);
        };
        QTest::newRow("nested groups fixture") << documentLines(u"groups.xml"_s) << true;
        QTest::newRow("two versions fixture") << documentLines(u"versions.xml"_s) << true;
        // An empty document has nothing to sum and is valid.
        QTest::newRow("empty document") << QStringList() << true;
        QTest::newRow("negative size in a top group") << withSize(u"-100"_s) << false;
        QTest::newRow("bad size below a workaround group") << nested(u"*** workaround ***"_s, u"x"_s) << false;
        QTest::newRow("bad size below a required group") << nested(u"Runtime"_s, u"-5"_s) << false;
        // Each group's sum fits in 64 bits, but gid 1 with the largest qint64 plus gid 2 with 1
        // overflows, so validate must add across groups as well.
        QTest::newRow("groups add up beyond 64 bits")
            << lines(u"<a><groups><group gid=\"1\"><modules><module>"_s + action(u"{V1}"_s, u"9223372036854775807"_s) +
                     u"</module></modules></group><group gid=\"2\"><modules><module>"_s + action(u"{V1}"_s, u"1"_s) +
                     u"</module></modules></group></groups></a>"_s)
            << false;
    }
    void validate() {
        QFETCH(QStringList, text);
        QFETCH(bool, ok);
        UpdateInfoDocument document;
        QVERIFY(document.load(text).ok());
        const auto valid = document.validate();
        QCOMPARE(valid.ok(), ok);
        // A failure must name either the filesize element or the 64-bit overflow, and the message
        // is printed when it names neither.
        if (!ok)
            QVERIFY2(valid.error().message.contains(u"filesize"_s) || valid.error().message.contains(u"64 bits"_s),
                     qPrintable(valid.error().message));
    }

    void versionIds_data() {
        QTest::addColumn<QStringList>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("two versions in order") << documentLines(u"versions.xml"_s) << QStringList{u"{V1}"_s, u"{V2}"_s};
        QTest::newRow("no versions") << lines(u"<a><groups><group gid=\"1\"/></groups></a>"_s) << QStringList();
        QTest::newRow("empty document") << QStringList() << QStringList();
        // A version without <clsid> still takes its place in the list as a null string, so later
        // ids keep their positions.
        QTest::newRow("version without clsid")
            << lines(u"<a><versions><version/><version><clsid>{V2}</clsid></version></versions></a>"_s)
            << QStringList{QString(), u"{V2}"_s};
    }
    void versionIds() {
        QFETCH(QStringList, text);
        QFETCH(QStringList, expected);
        UpdateInfoDocument document;
        QVERIFY(document.load(text).ok());
        QCOMPARE(document.versionIds(), expected);
    }

    // Each version step applies the first action whose version attribute is its id.
    void actionFor_data() {
        // module indexes the first group's modules; fid 0 marks rows where actionFor must find
        // nothing.
        QTest::addColumn<int>("module");
        QTest::addColumn<QString>("versionId");
        QTest::addColumn<qint32>("fid"); // 0: no action for that version
        QTest::addColumn<UpdateMode>("mode");
        QTest::newRow("first version") << 0 << u"{V1}"_s << 11 << UpdateMode::Install;
        QTest::newRow("second version, first of two actions") << 0 << u"{V2}"_s << 12 << UpdateMode::BackupAndInstall;
        // Version ids are compared case-sensitively, so "{v2}" finds no action.
        QTest::newRow("case matters") << 0 << u"{v2}"_s << 0 << UpdateMode::Nothing;
        QTest::newRow("unknown version") << 0 << u"{V3}"_s << 0 << UpdateMode::Nothing;
        // Neither a null id nor an empty one matches an action whose version attribute is absent.
        QTest::newRow("missing attribute never matches") << 0 << QString() << 0 << UpdateMode::Nothing;
        QTest::newRow("empty id never matches a missing attribute") << 0 << u""_s << 0 << UpdateMode::Nothing;
        QTest::newRow("module only in the second version") << 1 << u"{V1}"_s << 0 << UpdateMode::Nothing;
        // Module 1 has an action only for {V2}; its update mode is read from the low byte of the
        // stored number.
        QTest::newRow("low byte of the mode") << 1 << u"{V2}"_s << 21 << UpdateMode::InstallAndRun;
    }
    void actionFor() {
        QFETCH(int, module);
        QFETCH(QString, versionId);
        QFETCH(qint32, fid);
        QFETCH(UpdateMode, mode);
        UpdateInfoDocument document;
        QVERIFY(document.load(documentLines(u"versions.xml"_s)).ok());
        // The fixture's first group carries clsid {G1} and a description, read here before the
        // module checks.
        const UpdateGroup group = document.groups().first();
        QCOMPARE(group.clsid(), u"{G1}"_s);
        QCOMPARE(group.description(), u"The program and its library"_s);
        auto it = group.modules().begin();
        // Steps to the module index from the row, using the range's own iterator.
        std::advance(it, module);
        const auto found = (*it).actionFor(versionId);
        QCOMPARE(found.has_value(), fid != 0);
        if (!found)
            return;
        // The returned action's version attribute equals the id asked for, and its fid and mode
        // both read without error.
        QCOMPARE(found->version(), versionId);
        QCOMPARE(*found->fid(), fid);
        QCOMPARE(*found->updateMode(), mode);
    }

    void moduleWalk() {
        UpdateInfoDocument document;
        QVERIFY(document.load(documentLines(u"versions.xml"_s)).ok());
        QStringList targets;
        // Modules are visited in document order, each giving its destination folder and file name.
        for (const UpdateModule module : document.groups().first().modules())
            targets << module.destFolder() + u'|' + module.fileName();
        QCOMPARE(targets, (QStringList{u"%program%\\bin|brimlet"_s, u"%system%|libkv.so"_s}));
        // Both versions' actions count for the selection, also the one no version applies.
        QCOMPARE(*SumModuleSizes(document.groups().first().modules()), qint64(1000 + 2000 + 4000 + 300));
    }

    // The numbers of an action, read only where the install engine needs them.
    void actionNumbers_data() {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("text"); // null: the element is missing
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("expected");
        const QString mode = u"updatemode"_s;
        QTest::newRow("mode 0") << mode << u"0"_s << true << qint64(0);
        QTest::newRow("mode 5") << mode << u"5"_s << true << qint64(5);
        // Only the low byte of the mode counts: 256 is 256 + 0, so it reads as 0, and 261 = 256 +
        // 5 reads as 5.
        QTest::newRow("mode 256 acts as 0") << mode << u"256"_s << true << qint64(0);
        QTest::newRow("mode 261 acts as 5") << mode << u"261"_s << true << qint64(5);
        QTest::newRow("mode 260 acts as 4") << mode << u"260"_s << true << qint64(4);
        // -251 + 256 = 5, so the low byte of -251 in two's complement is 5.
        QTest::newRow("mode -251 acts as 5") << mode << u"-251"_s << true << qint64(5);
        // 7 is returned as it stands even without a named UpdateMode value.
        QTest::newRow("mode 7 has no name") << mode << u"7"_s << true << qint64(7);
        // 4294967301 is 2^32 + 5; its low byte would be 5, but a value beyond 32 bits is refused
        // before the byte is taken.
        QTest::newRow("mode beyond 32 bits") << mode << u"4294967301"_s << false << qint64(0);
        QTest::newRow("mode not a number") << mode << u"install"_s << false << qint64(0);
        QTest::newRow("mode empty") << mode << u""_s << false << qint64(0);
        QTest::newRow("mode missing") << mode << QString() << false << qint64(0);
        // fid is a signed 32-bit number: 2147483647 is its largest value and 2147483648 fails.
        QTest::newRow("fid") << u"fid"_s << u"2147483647"_s << true << qint64(2147483647);
        QTest::newRow("fid beyond 32 bits") << u"fid"_s << u"2147483648"_s << false << qint64(0);
        QTest::newRow("fid not a number") << u"fid"_s << u"12a"_s << false << qint64(0);
        QTest::newRow("fid missing") << u"fid"_s << QString() << false << qint64(0);
        // filesize is read as 64-bit, so 5000000000 is accepted, but a negative size is refused.
        QTest::newRow("filesize above 4 GiB") << u"filesize"_s << u"5000000000"_s << true << qint64(5000000000);
        QTest::newRow("filesize negative") << u"filesize"_s << u"-1"_s << false << qint64(0);
        QTest::newRow("filesize missing") << u"filesize"_s << QString() << false << qint64(0);
    }
    void actionNumbers() {
        QFETCH(QString, element);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, expected);
        // A null text leaves the action with no child element at all, giving the "missing" rows.
        const QString child = text.isNull() ? QString() : u"<%1>%2</%1>"_s.arg(element, text);
        UpdateInfoDocument document;
        QVERIFY(document
                    .load(lines(withModules(u"<module><moduleaction version=\"{V1}\">"_s + child +
                                            u"</moduleaction></module>"_s)))
                    .ok());
        // The action is dereferenced without a check because its version attribute is always {V1}.
        const ModuleAction found = *groupOf(document, 1).modules().first().actionFor(u"{V1}"_s);
        // hasFileSize is checked only for filesize rows; it reflects whether the element exists,
        // not whether its text is valid.
        if (element == u"filesize")
            QCOMPARE(found.hasFileSize(), !text.isNull());
        // Picks the reader by element name, so one comparison below covers all three readers.
        const auto [value, error] = element == u"updatemode" ? outcome(found.updateMode())
                                    : element == u"fid"      ? outcome(found.fid())
                                                             : outcome(found.fileSize());
        QCOMPARE(value.has_value(), ok);
        if (ok) {
            QCOMPARE(*value, expected);
        } else {
            QCOMPARE(error.code, Code::BadFormat);
            // The error message must name the element that failed to read, and is printed if it
            // does not.
            QVERIFY2(error.message.contains(element), qPrintable(error.message));
        }
    }

    void application_data() {
        QTest::addColumn<QString>("tail");
        QTest::addColumn<bool>("marked");
        QTest::newRow("no update") << QString() << false;
        QTest::newRow("update 1") << u"<update>1</update>"_s << true;
        QTest::newRow("update 0") << u"<update>0</update>"_s << false;
        // <update> counts only when its text is exactly "1"; a leading blank makes it unmarked,
        // unlike filesize, which tolerates blanks.
        QTest::newRow("update with a blank") << u"<update> 1</update>"_s << false;
        // Only the first <update> element decides, so a later "1" does not mark the document.
        QTest::newRow("first update counts") << u"<update>0</update><update>1</update>"_s << false;
    }
    void application() {
        QFETCH(QString, tail);
        QFETCH(bool, marked);
        UpdateInfoDocument document;
        QVERIFY(
            document
                .load(lines(u"<app aid=\"17\"><title>Solwen brimlet</title><clsid>{C}</clsid>"_s + tail + u"</app>"_s))
                .ok());
        // aid comes from the root's attribute, while title and clsid come from its child elements.
        QCOMPARE(document.aid(), u"17"_s);
        QCOMPARE(document.title(), u"Solwen brimlet"_s);
        QCOMPARE(document.clsid(), u"{C}"_s);
        QCOMPARE(document.isMarkedForUpdate(), marked);
    }

    // The selection write-back: chosen groups required, the application marked, compared
    // with the documents the install engine is expected to get.
    void storeSelection_data() {
        QTest::addColumn<QStringList>("text");
        QTest::addColumn<QStringList>("chosen");
        // An empty expected fixture means storeSelection must fail; code is checked only then, so
        // the Failed in success rows is never read.
        QTest::addColumn<QString>("expected"); // fixture; empty: an error
        QTest::addColumn<Code>("code");
        const QStringList selection = documentLines(u"selection.xml"_s);
        QTest::newRow("nothing chosen") << selection << QStringList() << u"selection_none.xml"_s << Code::Failed;
        QTest::newRow("nested groups, required element created")
            << selection << QStringList{u"1"_s, u"2"_s, u"3"_s} << u"selection_nested.xml"_s << Code::Failed;
        QTest::newRow("every group") << selection << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}
                                     << u"selection_all.xml"_s << Code::Failed;
        // Chosen gids must be plain decimal text within 32 bits: letters, a leading zero, a blank
        // or 4294967299 are all refused as BadFormat.
        QTest::newRow("gid not a number") << selection << QStringList{u"x"_s} << QString() << Code::BadFormat;
        QTest::newRow("gid with a leading zero") << selection << QStringList{u"03"_s} << QString() << Code::BadFormat;
        QTest::newRow("gid with a blank") << selection << QStringList{u" 3"_s} << QString() << Code::BadFormat;
        QTest::newRow("gid beyond 32 bits")
            << selection << QStringList{u"4294967299"_s} << QString() << Code::BadFormat;
        // A gid that is well formed but absent from the document yields NotFound, even when other
        // chosen gids exist.
        QTest::newRow("gid no longer there")
            << selection << QStringList{u"2"_s, u"99"_s} << QString() << Code::NotFound;
        // gid 2 appears twice, nested and at the top, so the choice is ambiguous and refused as
        // BadFormat.
        QTest::newRow("gid of two groups")
            << lines(u"<a><groups><group gid=\"1\"><required>0</required><groups><group gid=\"2\"><required>0"
                     "</required></group></groups></group><group gid=\"2\"><required>0</required></group></groups>"
                     "</a>"_s)
            << QStringList{u"2"_s} << QString() << Code::BadFormat;
        // An empty document has nothing to write into and fails with Failed, while text that is
        // not XML fails with BadFormat.
        QTest::newRow("empty document") << QStringList() << QStringList() << QString() << Code::Failed;
        QTest::newRow("not XML") << QStringList{u"<a>"_s} << QStringList() << QString() << Code::BadFormat;
    }
    void storeSelection() {
        QFETCH(QStringList, text);
        QFETCH(QStringList, chosen);
        QFETCH(QString, expected);
        QFETCH(Code, code);
        // storeSelection is static: it takes the raw lines and the chosen gids and returns new
        // lines, not a loaded document.
        const auto stored = UpdateInfoDocument::storeSelection(text, chosen);
        QCOMPARE(stored.ok(), !expected.isEmpty());
        if (!stored.ok()) {
            QCOMPARE(stored.error().code, code);
            QVERIFY(!stored.error().message.isEmpty());
            return;
        }
        // The written lines must equal the expected fixture after passing it through normalised.
        QCOMPARE(*stored, normalised(documentLines(expected)));
        UpdateInfoDocument document;
        QVERIFY(document.load(*stored).ok());
        // The written document reloads as marked for update with updates present, and holds
        // exactly one line containing <update>.
        QVERIFY(document.isMarkedForUpdate());
        QVERIFY(document.hasUpdates());
        QCOMPARE(stored->filter(u"<update>"_s).size(), 1);
    }

    // An <update> the server sent must not hide the choice, and storing twice changes nothing more.
    void storeSelectionLeavesOneUpdate() {
        QStringList text = documentLines(u"selection.xml"_s);
        // Puts an <update>0</update> before the title, so storing must replace the server's value
        // rather than add a second element.
        text.replaceInStrings(u"<title>Solwen brimlet</title>"_s, u"<update>0</update><title>Solwen brimlet</title>"_s);
        const auto once = UpdateInfoDocument::storeSelection(text, {u"4"_s});
        QVERIFY(once.ok());
        // Storing again on the result with the same choice must give exactly the same lines.
        const auto twice = UpdateInfoDocument::storeSelection(*once, {u"4"_s});
        QVERIFY(twice.ok());
        QCOMPARE(*twice, *once);
        // The one <update> line is indented by two blanks and is the second-to-last line of the
        // output.
        QCOMPARE(once->filter(u"<update>"_s), QStringList{u"  <update>1</update>"_s});
        QCOMPARE(once->at(once->size() - 2), u"  <update>1</update>"_s);
        UpdateInfoDocument document;
        QVERIFY(document.load(*once).ok());
        QVERIFY(document.isMarkedForUpdate());
        // Only the chosen gid 4 becomes required; gid 2, not chosen, stays unmarked.
        QVERIFY(groupOf(document, 4).isMarkedRequired());
        QVERIFY(!groupOf(document, 2).isMarkedRequired());
    }

    // The lines handed on read back as the same document, texts and all.
    void linesRoundTrip() {
        // The text has an XML declaration, entities, blanks inside the title and a comment, all of
        // which must survive a write and reload.
        const QStringList text =
            lines(u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<app aid=\"1\">\n<title> A &amp; B "
                  "&lt;3 </title><!-- kept --><clsid>{C}</clsid></app>"_s);
        UpdateInfoDocument document;
        QVERIFY(document.load(text).ok());
        const QStringList once = document.lines();
        QVERIFY(document.load(once).ok());
        // Entities are decoded and the title's leading and trailing blanks are kept.
        QCOMPARE(document.title(), u" A & B <3 "_s);
        // A second pass through lines() gives the same lines as the first, so the output is stable
        // after one load.
        QCOMPARE(document.lines(), once);
        QVERIFY(once.join(u'\n').contains(u"<!-- kept -->"_s));
    }
};

// Generates main for a test that needs no GUI; the .moc include below is required because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestUpdateInfo)
#include "tst_updateinfo.moc"
