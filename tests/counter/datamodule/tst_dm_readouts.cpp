/*
 * Tests how the data module turns byte counts, rates and settings into the texts shown in the
 * status window, the options page, the tray hint and desktop alerts. Each test builds a
 * DataModuleScene of doubles and starts it. It may then connect with session in and out bytes and
 * the tick's in and out octet deltas, set store, engine and settings fields, call one of the
 * module's Update, Show or timer methods, and read back what the recording doubles received.
 * Connected bundles the common start, language choice and visible windows, and byteTexts drives
 * all four ByteFormatter methods from one table through the Formatter enum. Fields of the store,
 * engine or settings are changed after connect and before the update call whose output is checked.
 */
#include "components/alert/DesktopAlert.h"
#include "counter_app/core/text/ByteFormatter.h"
#include "counter_app/core/text/CounterTexts.h"
#include "counter_app/core/text/ProductNames.h"
#include "tests/counter/doubles/DataModuleDoubles.h"

#include <QTest>

using namespace Qt::StringLiterals;
using kv::test::DataModuleScene;

namespace {
constexpr qint64 MB = 1048576;
// Carriage return, the separator the tray hint puts between its lines; two in a row leave an empty
// line under the product name.
const QChar CR(13);

// Runs of spaces like those the translated labels carry for column padding, as in the English
// IDS_51 and the popup lines.
QString blanks(int n) {
    return QString(n, u' ');
}

// Picks which of the four ByteFormatter methods a byteTexts row exercises, so one data table
// covers them all.
enum class Formatter { Bytes, Lcd, Popup, Alert };

// Dispatches to the chosen method; the trailing empty return only serves a value outside the four
// enumerators.
QString format(const kv::ByteFormatter& bytesFormat, Formatter f, qint64 bytes) {
    switch (f) {
    case Formatter::Bytes:
        return bytesFormat.FormatBytes(bytes);
    case Formatter::Lcd:
        return bytesFormat.FormatBytesLCD(bytes);
    case Formatter::Popup:
        return bytesFormat.FormatBytesPopup(bytes);
    case Formatter::Alert:
        return bytesFormat.FormatBytesAlert(bytes);
    }
    return {};
}

// A connected data module in the given language, with the month's stored sums, and the
// windows it writes shown.
struct Connected : DataModuleScene {
    // Language 2 is English in productNames, so tests that omit it compare against English texts.
    // Both windows are marked showing because hiddenWindowsAreNotWritten shows the module writes
    // nothing into a window that is not showing.
    explicit Connected(int lang = 2) {
        start();
        language.setActiveLanguage(lang);
        status->showing = true;
        options->showing = true;
    }
};
} // namespace

// Registers Formatter with Qt's meta-type system, which QTest::addColumn<Formatter> and QFETCH
// need.
Q_DECLARE_METATYPE(Formatter)

class TestDataModuleReadouts final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void byteTexts_data() {
        QTest::addColumn<Formatter>("formatter");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // Keeps each data row on one line: name, formatter, input bytes, expected text.
        const auto row = [](const char* name, Formatter f, qint64 bytes, const QString& text) {
            QTest::newRow(name) << f << bytes << text;
        };
        // FormatBytes keeps MB up to one byte below 1 GB, where 1073741823 bytes rounds to 1024.00
        // MB, and switches to GB at exactly 1024 * MB. Negatives keep their sign, but -1 byte
        // rounds to 0.00 MB with no minus, and 0.125 MB rounds away from zero to 0.13.
        row("bytes 0", Formatter::Bytes, 0, u"0.00 MB"_s);
        row("bytes 120.3 MB", Formatter::Bytes, 126143693, u"120.30 MB"_s);
        row("bytes 2.5 GB", Formatter::Bytes, 2684354560, u"2.50 GB"_s);
        row("bytes just below 1 GB", Formatter::Bytes, 1073741823, u"1024.00 MB"_s);
        row("bytes 1 GB", Formatter::Bytes, 1073741824, u"1.00 GB"_s);
        row("bytes negative", Formatter::Bytes, -MB, u"-1.00 MB"_s);
        row("bytes negative, rounds to 0", Formatter::Bytes, -1, u"0.00 MB"_s);
        row("bytes half rounds away from 0", Formatter::Bytes, MB / 8, u"0.13 MB"_s);
        row("bytes half, negative", Formatter::Bytes, -MB / 8, u"-0.13 MB"_s);
        // The LCD form has three integer digits, one decimal and no space. It switches to GB at
        // 1000 MB of raw bytes, not at 1024, so 1000 * MB is 0.977 GB and prints 001.0GB. Just
        // below that, 999.95 MB stays in MB and rounds to the four-digit 1000.0MB.
        row("lcd 0", Formatter::Lcd, 0, u"000.0MB"_s);
        row("lcd 120.3 MB", Formatter::Lcd, 126143693, u"120.3MB"_s);
        row("lcd 2.5 GB", Formatter::Lcd, 2684354560, u"002.5GB"_s);
        row("lcd exactly 1000 MB", Formatter::Lcd, 1000 * MB, u"001.0GB"_s);
        row("lcd 999.9 MB", Formatter::Lcd, 1048471142, u"999.9MB"_s);
        row("lcd 999.95 MB rounds up", Formatter::Lcd, 1048523572, u"1000.0MB"_s);
        row("lcd one byte below 1000 MB", Formatter::Lcd, 1000 * MB - 1, u"1000.0MB"_s);
        row("lcd half rounds away from 0", Formatter::Lcd, MB / 4, u"000.3MB"_s);
        // The popup form has two decimals, three integer digits and the unit word. Like the LCD
        // form it moves to GB at 1000 MB (000.98 GByte), and it has no larger unit, so 1.5 TB
        // prints as 1536.00 GByte.
        row("popup 0", Formatter::Popup, 0, u"000.00 MByte"_s);
        row("popup 120.3 MB", Formatter::Popup, 126143693, u"120.30 MByte"_s);
        row("popup 2.5 GB", Formatter::Popup, 2684354560, u"002.50 GByte"_s);
        row("popup exactly 1000 MB", Formatter::Popup, 1000 * MB, u"000.98 GByte"_s);
        row("popup 1.5 TB", Formatter::Popup, 1536LL * 1024 * MB, u"1536.00 GByte"_s);
        // The alert form is the popup form without zero padding: 999 MB stays in MB, and 1000 MB
        // becomes 0.98 GByte.
        row("alert 0", Formatter::Alert, 0, u"0.00 MByte"_s);
        row("alert 120.3 MB", Formatter::Alert, 126143693, u"120.30 MByte"_s);
        row("alert 2.5 GB", Formatter::Alert, 2684354560, u"2.50 GByte"_s);
        row("alert 999 MB", Formatter::Alert, 999 * MB, u"999.00 MByte"_s);
        row("alert exactly 1000 MB", Formatter::Alert, 1000 * MB, u"0.98 GByte"_s);
    }
    void byteTexts() {
        QFETCH(Formatter, formatter);
        QFETCH(qint64, bytes);
        // counterUnits is the formatter with the module's unit words, the same one
        // creationSetsTheModuleUp expects on the report page.
        QTEST(format(kv::ByteFormatter::counterUnits(), formatter, bytes), "text");
    }

    // Before the module's first change of language there are no units yet.
    void noUnitsBeforeTheFirstChangeOfLanguage() {
        // A default-constructed formatter has an empty unit, so only the prefix letter follows the
        // number. Numbers and padding are the same as with units.
        const kv::ByteFormatter none;
        QCOMPARE(none.FormatBytes(2684354560), u"2.50 G"_s);
        QCOMPARE(none.FormatBytesLCD(0), u"000.0M"_s);
        QCOMPARE(none.FormatBytesPopup(126143693), u"120.30 M"_s);
        QCOMPARE(none.FormatBytesAlert(0), u"0.00 M"_s);
        QCOMPARE(kv::CounterTexts().alertHeader, QString());
    }

    void productNames_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("name");
        QTest::newRow("German") << 1 << u"Solwen Volumenzähler"_s;
        QTest::newRow("English") << 2 << u"Solwen volume counter"_s;
        QTest::newRow("French") << 3 << u"Compteur de volume Solwen"_s;
        QTest::newRow("Italian") << 4 << u"Quantificatore di volume Solwen"_s;
        // Language 0, before any choice, gives the German name, the same as language 1.
        QTest::newRow("none yet") << 0 << u"Solwen Volumenzähler"_s;
    }
    void productNames() {
        QFETCH(int, language);
        QTEST(kv::ProductNames(language), "name");
    }

    // Every text of the module exists in every language, blanks included.
    void everyTextInEveryLanguage() {
        DataModuleScene scene;
        // The message ids whose texts are checked in each of the four languages.
        const char* ids[] = {"IDS_0",  "IDS_1",  "IDS_3",  "IDS_35", "IDS_36", "IDS_37", "IDS_38",
                             "IDS_39", "IDS_40", "IDS_41", "IDS_44", "IDS_47", "IDS_49", "IDS_50",
                             "IDS_51", "IDS_52", "IDS_53", "IDS_55", "IDS_56", "IDS_57", "IDS_58"};
        scene.start();
        for (int language = 1; language <= 4; ++language) {
            scene.language.setActiveLanguage(language);
            for (const char* id : ids) {
                const QString text = scene.dm->message(id);
                // A text counts as missing when it is empty or begins with T_dm.; the id is passed
                // as the failure message so the failing entry is named.
                QVERIFY2(!text.isEmpty() && !text.startsWith(u"T_dm."_s), id);
            }
            // IDS_58 must keep its %s placeholder in every language, because alertLinesFitTheAlert
            // replaces it with a volume.
            QVERIFY(scene.dm->message("IDS_58").contains(u"%s"_s));
        }
        // Blanks at either end survive the translation files.
        scene.language.setActiveLanguage(1);
        QCOMPARE(scene.dm->message("IDS_56"), u" Min. online"_s);
        scene.language.setActiveLanguage(2);
        QCOMPARE(scene.dm->message("IDS_35"), u"Max Bandwidth: "_s);
        // This padded English label is what statusPopup expects at the start of its second line,
        // blanks included.
        QCOMPARE(scene.dm->message("IDS_51"), blanks(4) + u"Incoming bytes:"_s + blanks(21));
    }

    void creationSetsTheModuleUp() {
        DataModuleScene scene;
        scene.start();
        // Start hands the alert picture and server name to the alerts double.
        QCOMPARE(scene.alerts.picture, u"MAINICON"_s);
        QCOMPARE(scene.alerts.servername, u"Solwen_messagecenter"_s);
        // Right after start, with no language set by the test, the header is the German product
        // name, matching ProductNames for language 0.
        QCOMPARE(scene.dm->texts().alertHeader, u"Solwen Volumenzähler"_s);
        // The unit word follows M or G in the popup and alert forms ("MByte"), and the unit letter
        // follows it in the other two ("MB").
        QCOMPARE(scene.dm->texts().bytes.unitWord(), u"Byte"_s);
        QCOMPARE(scene.dm->texts().bytes.unitLetter(), u"B"_s);
        // The report page writes its volumes with the module's units.
        QCOMPARE(scene.options->storedSessionsBytes, kv::ByteFormatter::counterUnits());
        // The first block of an empty table, and nothing connected yet.
        QCOMPARE(scene.dm->store().FID, 1);
        QCOMPARE(scene.dm->store().FSessionID, 1);
        QVERIFY(!scene.status->displaysActive);
        QVERIFY(!scene.options->displaysActive);
        // The connection list exists from start on, even with nothing connected.
        QVERIFY(scene.dm->connectionList() != nullptr);
        // Every change of language follows.
        scene.language.setActiveLanguage(3);
        QCOMPARE(scene.dm->texts().alertHeader, u"Compteur de volume Solwen"_s);
    }

    void statusReadouts() {
        Connected scene;
        // 100 / 1600 * 1 * 8 = 0.5 and 100 / 1600 * 3 * 8 = 1.5: halves go to the even side.
        scene.connect(126143693, 2684354560 - 126143693, 1, 3);
        scene.dm->engine().FMaxBPS = 1600;
        // The three volumes come from the session totals, and the gauge from the tick's deltas
        // against FMaxBPS as delta * 8 * 100 / FMaxBPS. The out volume, 2558210867 bytes, is 2.38
        // GB and prints as 002.4GB.
        scene.dm->UpdateCounterDisplay();
        const kv::StatusReadouts& r = scene.status->readouts;
        QCOMPARE(r.sessionVolume, u"002.5GB"_s);
        QCOMPARE(r.sessionVolumeIn, u"120.3MB"_s);
        QCOMPARE(r.sessionVolumeOut, u"002.4GB"_s);
        QCOMPARE(r.workloadLeft, 0);
        QCOMPARE(r.workloadRight, 2);
        // The alarm flag stays off until FAlertOnline is set, and the next redraw turns it on.
        QVERIFY(!r.alarm);

        scene.dm->settings().FAlertOnline = true;
        scene.dm->UpdateCounterDisplay();
        QVERIFY(scene.status->readouts.alarm);
    }

    void gaugeOfAFullLink() {
        Connected scene;
        // 1000 and 250 octets against 10000 bps: 1000 * 800 / 10000 = 80 and 250 * 800 / 10000 =
        // 20.
        scene.connect(0, 0, 1000, 250);
        scene.dm->engine().FMaxBPS = 10000;
        scene.dm->UpdateCounterDisplay();
        QCOMPARE(scene.status->readouts.workloadLeft, 80);
        QCOMPARE(scene.status->readouts.workloadRight, 20);
    }

    // The percentages round half to even on the exact quotient, as the gauge's own cells do;
    // in floating point the first rows come out one higher.
    void gaugeRoundsTheExactShare_data() {
        QTest::addColumn<quint32>("maxBps");
        QTest::addColumn<quint32>("inDelta");
        QTest::addColumn<quint32>("outDelta");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        // 15 * 800 / 192 = 62.5 and 27 * 800 / 192 = 112.5 both go to the even neighbour below. A
        // side can pass 100 when the tick's rate is above FMaxBPS.
        QTest::newRow("62.5 and 112.5") << 192u << 15u << 27u << 62 << 112;
        QTest::newRow("exact halves of 1,600") << 1600u << 1u << 3u << 0 << 2;
        // 499 * 800 / 799 = 499.6 rounds up to 500, and 800 / 799 = 1.001 rounds down to 1.
        QTest::newRow("above a half") << 799u << 1u << 499u << 1 << 500;
        QTest::newRow("whole link") << 10000u << 1250u << 0u << 100 << 0;
        // 4294967295 * 800 does not fit an int, and the left side stops at the largest int;
        // 2684354 * 800 = 2147483200 still fits and comes out exact.
        QTest::newRow("largest counts") << 1u << 0xFFFFFFFFu << 2684354u << std::numeric_limits<int>::max()
                                        << 2147483200;
    }

    void gaugeRoundsTheExactShare() {
        QFETCH(quint32, maxBps);
        QFETCH(quint32, inDelta);
        QFETCH(quint32, outDelta);
        Connected scene;
        // Session volumes are zero; only the tick's deltas feed the gauge here.
        scene.connect(0, 0, inDelta, outDelta);
        scene.dm->engine().FMaxBPS = maxBps;
        scene.dm->UpdateCounterDisplay();
        QTEST(scene.status->readouts.workloadLeft, "left");
        QTEST(scene.status->readouts.workloadRight, "right");
    }

    // A tick that comes late brings the octets of more than a second: the current rate and
    // the gauge take them over the same time as the highest rate, so neither goes beyond it.
    void lateTickRatesAgree() {
        Connected scene;
        scene.connect(0, 0);
        // The first interface row of the fake platform, whose octet counters the module reads on
        // each main timer tick.
        kv::platform::InterfaceRow& row = scene.fake.interfaces().rows.at(0);
        row.inOctets += 1250000; // 10 Mbit over 2 s
        row.outOctets += 250000;
        scene.fake.clock().advanceSecs(2);
        // The tick divides the new octets by the two elapsed seconds: (1250000 + 250000) / 2 * 8 =
        // 6000000 bps, which becomes the highest rate FMaxBPS.
        scene.dm->timerMainTimer();
        QCOMPARE(scene.dm->engine().FMaxBPS, 6000000u);
        // Against that rate, 625000 * 8 = 5000000 bps is 83.3 percent and 1000000 bps is 16.7
        // percent, rounding to 83 and 17.
        QCOMPARE(scene.status->readouts.workloadLeft, 83);
        QCOMPARE(scene.status->readouts.workloadRight, 17);
        scene.dm->SetSummaryType(kv::SummaryKind::CurrentRate);
        scene.dm->UpdateSummaryText();
        // Rates print in decimal megabits, so 6000000 bps reads 6.00 Mbps.
        QCOMPARE(scene.status->summary, u"Cur Bandwidth: 6.00 Mbps"_s);
    }

    void summaryKinds_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("allowance");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("kindAfter");
        // Session 120 MB (70 in, 50 out), 10 MB this second; 200 MB stored this month, 30 MB
        // this week; an allowance of 500 MB; highest rate 100 Mbps.
        QTest::newRow("0 en") << 2 << 0 << true << u"Max Bandwidth: 100.00 Mbps"_s << 0;
        // The German label ends with no blank, so the figure follows the colon directly; label and
        // figure are joined as they are.
        QTest::newRow("0 de, no blank") << 1 << 0 << true << u"Max Bandbreite:100.00 Mbps"_s << 0;
        QTest::newRow("1 en") << 2 << 1 << true << u"Cur Bandwidth: 10.00 Mbps"_s << 1;
        // Month and week totals add the session's 120 MB to the stored sums: 200 + 120 = 320 and
        // 30 + 120 = 150.
        QTest::newRow("2 en") << 2 << 2 << true << u"Month total: 320.00 MB"_s << 2;
        QTest::newRow("3 de") << 1 << 3 << true << u"Wochensumme: 150.00 MB"_s << 3;
        // Volume left is the allowance minus the stored month and the session: 500 - 200 - 120 =
        // 180 MB.
        QTest::newRow("4 en") << 2 << 4 << true << u"Volume left: 180.00 MB"_s << 4;
        // Without an allowance, kind 4 cannot be shown, so the line falls back to kind 0 and the
        // stored kind becomes 0, as kindAfter checks.
        QTest::newRow("4 without allowance shows 0") << 2 << 4 << false << u"Max Bandwidth: 100.00 Mbps"_s << 0;
        // A kind beyond the known ones is reset to 0 in the same way.
        QTest::newRow("unknown kind starts afresh") << 2 << 9 << true << u"Max Bandwidth: 100.00 Mbps"_s << 0;
    }
    void summaryKinds() {
        QFETCH(int, language);
        QFETCH(int, kind);
        QFETCH(bool, allowance);
        Connected scene(language);
        // 1000000 + 250000 octets in one tick give 10000000 bps, the 10.00 Mbps of the
        // current-rate row.
        scene.connect(70 * MB, 50 * MB, 1000000, 250000);
        scene.dm->store().FMonthSum = 200 * MB;
        scene.dm->store().FWeekSum = 30 * MB;
        scene.dm->engine().FMaxBPS = 100000000;
        scene.dm->settings().FDownloadMonth = allowance;
        // The allowance is counted in MB: 500 here, against the MB-sized sums, leaves 180 MB.
        scene.dm->settings().FDownloadMonthVolume = 500;
        scene.dm->SetSummaryType(kv::SummaryKind(kind));
        scene.dm->UpdateSummaryText();
        QTEST(scene.status->summary, "line");
        QTEST(int(scene.dm->settings().FSummaryType), "kindAfter");
    }

    void summaryWithTheAllowanceUsedUp_data() {
        QTest::addColumn<qint64>("monthSum");
        QTest::addColumn<QString>("line");
        // 380 + 120 = 500 MB used meets the allowance exactly and reads exceeded. One byte short
        // leaves a positive remainder that prints as 0.00 MB, so exceeded means nothing is left,
        // not a remainder that rounds to zero.
        QTest::newRow("exactly used") << 380 * MB << u"Volume left: exceeded"_s;
        QTest::newRow("beyond") << 900 * MB << u"Volume left: exceeded"_s;
        QTest::newRow("one byte left") << 380 * MB - 1 << u"Volume left: 0.00 MB"_s;
    }
    void summaryWithTheAllowanceUsedUp() {
        Connected scene;
        scene.connect(70 * MB, 50 * MB);
        QFETCH(qint64, monthSum);
        scene.dm->store().FMonthSum = monthSum;
        scene.dm->settings().FDownloadMonth = true;
        scene.dm->settings().FDownloadMonthVolume = 500;
        scene.dm->SetSummaryType(kv::SummaryKind::VolumeLeft);
        scene.dm->UpdateSummaryText();
        QTEST(scene.status->summary, "line");
    }

    void nextSummaryTypeCycles_data() {
        QTest::addColumn<bool>("allowance");
        QTest::addColumn<QList<int>>("kinds");
        // From the starting kind 0, each call advances by one. With an allowance, kind 4 follows 3
        // before wrapping to 0; without one, 3 wraps straight to 0.
        QTest::newRow("with allowance: five kinds") << true << QList<int>{1, 2, 3, 4, 0, 1};
        QTest::newRow("without: four kinds") << false << QList<int>{1, 2, 3, 0, 1, 2};
    }
    void nextSummaryTypeCycles() {
        QFETCH(bool, allowance);
        QFETCH(QList<int>, kinds);
        Connected scene;
        scene.connect(MB, MB);
        scene.dm->settings().FDownloadMonth = allowance;
        QList<int> seen;
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            scene.dm->NextSummaryType();
            // Records the kind stored after each call.
            seen << scene.dm->settings().FSummaryType;
        }
        QCOMPARE(seen, kinds);
    }

    // What nobody sees is not composed; a window that shows again is written at once by the
    // program. Putting right a summary kind that cannot be shown does not wait for the window.
    void hiddenWindowsAreNotWritten() {
        Connected scene;
        scene.connect(70 * MB, 50 * MB, 1000, 0);
        scene.dm->settings().FDownloadMonth = false;
        // Without an allowance this kind is put back to 0 by the end of the hidden redraws, as
        // checked below.
        scene.dm->SetSummaryType(kv::SummaryKind::VolumeLeft);
        scene.status->showing = false;
        scene.options->showing = false;
        scene.tray->visible = false;
        // What the connecting tick wrote goes, so that nothing stale passes for a write.
        scene.status->readouts = {};
        scene.status->summary.clear();
        scene.options->page = {};
        scene.tray->hint.clear();
        scene.dm->UpdateCounterDisplay();
        scene.dm->UpdateSummaryText();
        scene.dm->UpdateOptionsDisplay();
        scene.dm->UpdateTrayHint();
        QVERIFY(scene.status->readouts.sessionVolume.isEmpty());
        QVERIFY(scene.status->summary.isEmpty());
        QVERIFY(scene.options->page.session.sessionVolume.isEmpty());
        QVERIFY(scene.tray->hint.isEmpty());
        QCOMPARE(scene.dm->settings().FSummaryType, quint8(0));

        scene.status->showing = true;
        scene.options->showing = true;
        scene.tray->visible = true;
        scene.dm->UpdateCounterDisplay();
        scene.dm->UpdateSummaryText();
        scene.dm->UpdateOptionsDisplay();
        scene.dm->UpdateTrayHint();
        // Once the windows show again, the same four calls write the 120 MB session in LCD form.
        QCOMPARE(scene.status->readouts.sessionVolume, u"120.0MB"_s);
        QVERIFY(scene.status->summary.startsWith(u"Max Bandwidth"_s));
        QCOMPARE(scene.options->page.session.sessionVolume, u"120.0MB"_s);
        QVERIFY(scene.tray->hint.endsWith(u"Current session: 120.0MB"_s));
    }

    void offlineRedrawsNothing() {
        DataModuleScene scene;
        scene.start();
        // The scene is started but never connected.
        scene.dm->SetSummaryType(kv::SummaryKind::MonthTotal);
        scene.dm->NextSummaryType();
        scene.dm->UpdateSummaryText();
        scene.dm->UpdateCounterDisplay();
        scene.dm->UpdateOptionsDisplay();
        // NextSummaryType does not advance while offline, so the kind set just before stays at 2.
        QCOMPARE(scene.dm->settings().FSummaryType, quint8(2));
        QVERIFY(scene.status->summary.isEmpty());
        QVERIFY(scene.status->readouts.sessionVolume.isEmpty());
        QVERIFY(scene.options->page.session.sessionVolume.isEmpty());
    }

    void volumePage_data() {
        QTest::addColumn<bool>("allowance");
        QTest::addColumn<qint64>("monthSum");
        QTest::addColumn<QString>("left");
        QTest::newRow("left") << true << 200 * MB << u"180.0MB"_s;
        QTest::newRow("exactly used") << true << 380 * MB << u"exceeded"_s;
        QTest::newRow("no allowance") << false << 200 * MB << u"unlimited"_s;
    }
    void volumePage() {
        QFETCH(bool, allowance);
        QFETCH(qint64, monthSum);
        Connected scene;
        scene.connect(70 * MB, 50 * MB, 1000, 0);
        // 1000 octets against 80000 bps: 1000 * 800 / 80000 = 10 percent on the page's gauge.
        scene.dm->engine().FMaxBPS = 80000;
        kv::SessionStore& store = scene.dm->store();
        store.FMonthSum = monthSum;
        store.FMonthIn = 150 * MB;
        store.FMonthOut = 50 * MB;
        store.FWeekSum = 30 * MB;
        store.FWeekIn = 20 * MB;
        store.FWeekOut = 10 * MB;
        scene.dm->settings().FDownloadMonth = allowance;
        scene.dm->settings().FDownloadMonthVolume = 500;
        scene.dm->UpdateOptionsDisplay();
        const kv::VolumePageReadouts& page = scene.options->page;
        QCOMPARE(page.session.sessionVolume, u"120.0MB"_s);
        QCOMPARE(page.session.workloadLeft, 10);
        // Week and month figures add the session to the stored ones in each direction: 20 + 70 =
        // 90 and 10 + 50 = 60 for the week, 150 + 70 = 220 and 50 + 50 = 100 for the month. The
        // stored in and out fields are not checked against the stored sum.
        QCOMPARE(page.weekVolume, u"150.0MB"_s);
        QCOMPARE(page.weekVolumeIn, u"090.0MB"_s);
        QCOMPARE(page.weekVolumeOut, u"060.0MB"_s);
        // The month total adds the session's 120 MB to whatever FMonthSum the row sets.
        QCOMPARE(page.monthVolume, kv::ByteFormatter::counterUnits().FormatBytesLCD(120 * MB + monthSum));
        QCOMPARE(page.monthVolumeIn, u"220.0MB"_s);
        QCOMPARE(page.monthVolumeOut, u"100.0MB"_s);
        QCOMPARE(page.leftActive, allowance);
        // Left is 500 - 200 - 120 = 180.0MB, exceeded at exactly 500 MB used, and unlimited
        // without an allowance, when leftActive is also false.
        QTEST(page.leftVolume, "left");
    }

    void trayHint_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("allowance");
        QTest::addColumn<QString>("hint");
        // The hint is the product name, an empty line and the session. A line with the month's
        // remainder follows only when there is an allowance. Offline, the language's offline word
        // replaces the session line and no remainder follows.
        QTest::newRow("en connected, allowance")
            << 2 << true << true
            << u"Solwen volume counter"_s + CR + CR + u"Current session: 120.3MB"_s + CR +
                   u"Left this month: 234.3MB"_s;
        QTest::newRow("de connected, allowance")
            << 1 << true << true
            << u"Solwen Volumenzähler"_s + CR + CR + u"Aktuelle Session: 120.3MB"_s + CR +
                   u"Verbleibend dieses Monat: 234.3MB"_s;
        QTest::newRow("en connected, no allowance")
            << 2 << true << false << u"Solwen volume counter"_s + CR + CR + u"Current session: 120.3MB"_s;
        QTest::newRow("en offline") << 2 << false << true << u"Solwen volume counter"_s + CR + CR + u"Offline"_s;
        QTest::newRow("de offline") << 1 << false << true
                                    << u"Solwen Volumenzähler"_s + CR + CR + u"Keine Verbindung"_s;
    }
    void trayHint() {
        QFETCH(int, language);
        QFETCH(bool, connected);
        QFETCH(bool, allowance);
        Connected scene(language);
        if (connected) {
            // 120.3 MB this session; 234.3 MB left of 500 MB.
            scene.connect(126143693, 0);
            // Leaves 245680538 bytes of the 500 MB after the stored sum and the session, which
            // prints as 234.3MB.
            scene.dm->store().FMonthSum = 500 * MB - 245680538 - 126143693;
        }
        scene.dm->settings().FDownloadMonth = allowance;
        scene.dm->settings().FDownloadMonthVolume = 500;
        scene.dm->UpdateTrayHint();
        QTEST(scene.tray->hint, "hint");
    }

    void trayHintWithTheAllowanceUsedUp() {
        Connected scene;
        scene.connect(100 * MB, 0);
        // 400 + 100 = 500 MB used meets the allowance, so the last line reads exceeded; the
        // failure message prints the whole hint.
        scene.dm->store().FMonthSum = 400 * MB;
        scene.dm->settings().FDownloadMonth = true;
        scene.dm->settings().FDownloadMonthVolume = 500;
        scene.dm->timerMainTimer(); // the tick sets the hint, connected or not
        QVERIFY2(scene.tray->hint.endsWith(CR + u"Left this month: exceeded"_s), qPrintable(scene.tray->hint));
    }

    void statusPopup_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("statusShowing");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("maxBlend");
        // The blanks between label and figure come from the translated labels, so widths differ
        // per line and language. The month line adds the session to the stored 1234 MB: 1354.3 MB
        // is 1.32 GB.
        QTest::newRow("en connected") << 2 << true << false
                                      << QStringList{u"Bytes in current session:"_s + blanks(11) + u"120.30 MByte"_s,
                                                     blanks(4) + u"Incoming bytes:"_s + blanks(21) + u"100.00 MByte"_s,
                                                     blanks(4) + u"Outgoing Bytes:"_s + blanks(21) + u"020.30 MByte"_s,
                                                     u"Bytes this month:"_s + blanks(23) + u"001.32 GByte"_s}
                                      << u"Solwen volume counter"_s << 180;
        // In these rows a showing status window raises maxBlend from 180 to 255.
        QTest::newRow("de connected") << 1 << true << true
                                      << QStringList{u"Bytes in aktueller Session:"_s + blanks(11) + u"120.30 MByte"_s,
                                                     blanks(4) + u"Eingegangene Bytes:"_s + blanks(15) +
                                                         u"100.00 MByte"_s,
                                                     blanks(4) + u"Ausgehende Bytes:"_s + blanks(18) +
                                                         u"020.30 MByte"_s,
                                                     u"Volumen dieses Monats:"_s + blanks(15) + u"001.32 GByte"_s}
                                      << u"Solwen Volumenzähler"_s << 255;
        // Offline, the popup holds one line, the language's offline word, under the same header.
        QTest::newRow("en offline") << 2 << false << false << QStringList{u"Offline"_s} << u"Solwen volume counter"_s
                                    << 180;
        QTest::newRow("de offline") << 1 << false << false << QStringList{u"Keine Verbindung"_s}
                                    << u"Solwen Volumenzähler"_s << 180;
    }
    void statusPopup() {
        QFETCH(int, language);
        QFETCH(bool, connected);
        QFETCH(bool, statusShowing);
        Connected scene(language);
        if (connected) {
            // 100 MB in and 21286093 bytes out, which is 20.30 MB, for a 120.30 MB session.
            scene.connect(100 * MB, 126143693 - 100 * MB);
            scene.dm->store().FMonthSum = 1234 * MB;
        }
        scene.status->showing = statusShowing;
        scene.dm->ShowStatusPopup();
        // One call of ShowStatusPopup sends exactly one alert.
        QCOMPARE(scene.alerts.sent.size(), 1);
        const kv::test::RecordingAlerts::Sent& sent = scene.alerts.sent.first();
        QTEST(sent.lines, "lines");
        QTEST(sent.header, "header");
        QTEST(int(sent.maxBlend), "maxBlend");
        // It fades by itself, opens nothing, and leaves its height to the alerts after it.
        QCOMPARE(sent.displayDuration, 5000);
        QVERIFY(sent.command.isEmpty());
        QCOMPARE(sent.heigth, 90);
    }

    // Each line of the status popup and of the monitoring's alerts keeps a line of its own in
    // the desktop alert that shows it, in every language, with the widest figures: 329 pixels
    // wide with the program's icon beside the text, 90 high for the popup and 76 for an alert
    // that comes before any popup.
    void alertLinesFitTheAlert_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("German") << 1;
        QTest::newRow("English") << 2;
        QTest::newRow("French") << 3;
        QTest::newRow("Italian") << 4;
    }
    void alertLinesFitTheAlert() {
        QFETCH(int, language);
        Connected scene(language);
        // MB is a qint64, so the product is computed in 64 bits; divided by 100 it gives 999.99 GB
        // for both directions and the stored month.
        const qint64 widest = 99999 * 1024 * MB / 100; // 999.99 GB
        scene.connect(widest, widest);
        scene.dm->store().FMonthSum = widest;
        scene.dm->ShowStatusPopup();
        QCOMPARE(scene.alerts.sent.size(), 1);
        // The monitoring alert's volume is 999.99 MB, the widest figure the alert form prints
        // before it moves to GB at 1000 MB.
        const QString volumeLeft = scene.dm->texts().bytes.FormatBytesAlert(99999 * MB / 100);
        // Each entry pairs an alert's lines with the height used for it: the popup just sent, then
        // three one-line alerts built from IDS_55 and IDS_56 around a three-digit count, from
        // IDS_57, and from IDS_58 with the volume put in.
        const QList<std::pair<QStringList, int>> alerts{
            {scene.alerts.sent.first().lines, 90},
            {{scene.dm->message("IDS_55") + u"999"_s + scene.dm->message("IDS_56")}, 76},
            {{scene.dm->message("IDS_57")}, 76},
            {{scene.dm->message("IDS_58").replace(u"%s"_s, volumeLeft)}, 76}};
        // The popup of a connected session has four lines, so all four are measured.
        QCOMPARE(alerts.first().first.size(), 4);
        for (const auto& [lines, height] : alerts) {
            // A real DesktopAlert does the layout, set up with the language's header, a 48 by 48
            // image and the entry's height. If the layout wraps or merges a line, its lines differ
            // from the input and the comparison fails.
            kv::DesktopAlert alert;
            alert.setHeaderText(kv::ProductNames(language));
            alert.setImage(QImage(48, 48, QImage::Format_ARGB32));
            alert.setAlertSize(0, height);
            alert.setFixedSize(alert.alertSize());
            // The lines go in joined by CR LF, and the layout must give back exactly the same
            // lines.
            alert.setMessageText(lines.join(u"\r\n"_s));
            QCOMPARE(alert.messageLayout().lines, lines);
        }
    }

    void automaticShowing_data() {
        QTest::addColumn<bool>("showing");
        QTest::addColumn<bool>("extended");
        QTest::addColumn<int>("shownTemporarily");
        QTest::addColumn<int>("popups");
        // With the status window already showing, timerAutoViewTimer does nothing. Otherwise it
        // shows the window temporarily when FExtendedStatuswindow is set, or else sends one status
        // popup.
        QTest::newRow("already showing") << true << true << 0 << 0;
        QTest::newRow("already showing, no extended window") << true << false << 0 << 0;
        QTest::newRow("extended window") << false << true << 1 << 0;
        QTest::newRow("popup instead") << false << false << 0 << 1;
    }
    void automaticShowing() {
        QFETCH(bool, showing);
        QFETCH(bool, extended);
        DataModuleScene scene;
        scene.start();
        scene.status->showing = showing;
        scene.dm->settings().FExtendedStatuswindow = extended;
        scene.dm->timerAutoViewTimer();
        QTEST(scene.status->shownTemporarily, "shownTemporarily");
        QTEST(int(scene.alerts.sent.size()), "popups");
    }

    void displaysShowTheAlarmOnlyWhileOn_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("alertArmed");
        QTest::addColumn<bool>("alarm");
        // The alarm shows only when the displays are on and the limit alert is armed.
        QTest::newRow("on, armed") << true << true << true;
        QTest::newRow("on, none armed") << true << false << false;
        QTest::newRow("off, armed") << false << true << false;
    }
    void displaysShowTheAlarmOnlyWhileOn() {
        QFETCH(bool, on);
        QFETCH(bool, alertArmed);
        Connected scene;
        scene.connect(MB, MB);
        scene.dm->settings().FAlertLimit = alertArmed;
        // SetDisplaysActive passes the on state and the alarm to both the status window and the
        // options page.
        scene.dm->SetDisplaysActive(on);
        QCOMPARE(scene.status->displaysActive, on);
        QCOMPARE(scene.options->displaysActive, on);
        QTEST(scene.status->alarm, "alarm");
        QTEST(scene.options->alarm, "alarm");
    }
};

// QTEST_MAIN builds the main function that runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDataModuleReadouts)
#include "tst_dm_readouts.moc"
