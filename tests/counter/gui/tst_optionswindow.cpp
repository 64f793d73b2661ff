// The options window's own behaviour, under the data module it serves: which changes of its
// controls reach the settings handlers, what the keyboard and the mouse can do to the number
// controls, where those controls sit in each language, the volume page's offline state, the
// tool buttons, and what closing the window does to a number still being typed.

#include "components/FileVersion.h"
#include "components/lcd/TKVLCD_7x5DotMatrix.h"
#include "counter_app/core/text/ProductNames.h"
#include "counter_app/gui/controls/SpacedCheckBox.h"
#include "counter_app/gui/controls/ToolBarButton.h"
#include "counter_app/gui/options/NumberControlPositions.h"
#include "counter_app/gui/options/NumberEdit.h"
#include "counter_app/gui/options/OptionsSettingsPage.h"
#include "counter_app/gui/options/T_options.h"
#include "counter_app/gui/pictures/ProgramPictures.h"
#include "tests/counter/doubles/DataModuleDoubles.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using kv::platform::Hive;

namespace {

QList<kv::LanguageDispatcher::Language> programLanguages() {
    QList<kv::LanguageDispatcher::Language> languages;
    const std::pair<QString, QString> names[] = {
        {u"Deutsch"_s, u"de"_s}, {u"Englisch"_s, u"en"_s}, {u"Französisch"_s, u"fr"_s}, {u"Italienisch"_s, u"it"_s}};
    for (const auto& [name, code] : names)
        languages.append(
            {name, {u":/i18n/brimlet_options_"_s + code + u".qm"_s, u":/i18n/brimlet_dm_"_s + code + u".qm"_s}});
    return languages;
}

// The data module on a fake machine with the real options window as its settings page and
// volume page; the status window, tray, alerts and log are recording fakes.
struct Scene {
    QTemporaryDir dir;
    kv::fake::FakePlatform fake;
    kv::test::Journal journal;
    kv::test::RecordingAlerts alerts{journal};
    kv::test::RecordingLog log;
    kv::LanguageDispatcher language{programLanguages()};
    kv::test::FakeStatusWindow status;
    kv::test::FakeTray tray;
    std::unique_ptr<kv::T_options> window;
    std::unique_ptr<kv::T_dm> dm;

    Scene() {
        fake.folders().setRoot(dir.path());
        fake.folders().setProgramPath(QCoreApplication::applicationFilePath());
        kv::platform::OsVersionRecord record;
        record.valid = true;
        record.platformId = kv::platform::OsVersionRecord::WinNT;
        record.major = 5;
        record.minor = 1;
        fake.system().setRecord(record);
        language.setActiveLanguage(1);
    }
    ~Scene() { dm.reset(); }

    // The program's start: the window first, then the data module, whose creation loads the
    // settings into the window's controls.
    void start(bool machineSettingsWritable = true) {
        window = std::make_unique<kv::T_options>(fake.platform(), language, machineSettingsWritable);
        window->setAlarmImages(QPixmap::fromImage(kv::ProgramPictures::alarm(0)),
                               QPixmap::fromImage(kv::ProgramPictures::alarm(1)));
        dm = std::make_unique<kv::T_dm>(fake.platform(), status, *window, tray, window->settingsControls(), alerts, log,
                                        language, machineSettingsWritable);
        window->attachSettings(dm->settingsHandlers(), dm->settings());
        dm->DataModuleCreate();
    }

    template <typename T> T* child(const QString& name) const {
        T* found = window->findChild<T*>(name);
        if (found == nullptr)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    kv::SettingsControls& controls() { return window->settingsControls(); }
    kv::MonitorSettings& settings() { return dm->settings(); }

    static QStringList keyPath() { return *kv::platform::RegistryHive::splitPath(kv::T_dm::SettingsKey); }
    void setInt(Hive hive, const QString& name, qint32 value) {
        fake.registry().hive(hive).createKey(keyPath()).setValue(
            name, kv::platform::RegistryValue::fromDWord(quint32(value)));
    }
    // Whether a save wrote the per-user values since forgetSaved().
    void forgetSaved() { fake.registry().hive(Hive::CurrentUser).removeKey(keyPath()); }
    bool saved() {
        const kv::platform::RegistryKey* key = fake.registry().hive(Hive::CurrentUser).findKey(keyPath());
        return key != nullptr && !key->values().empty();
    }

    // Shows the window on a page and makes it the active one, as the user's clicks find it.
    void showActive(kv::OptionsPage page) {
        window->showPage(page);
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
};

using Change = void (*)(kv::SettingsControls&);
using Probe = qint64 (*)(Scene&);

void wheel(QWidget* widget, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF centre = QRectF(widget->rect()).center();
    QWheelEvent event(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// Types a key script into a widget: '\b' is backspace, '\r' Enter, anything else its character.
void type(QWidget* widget, const QString& keys) {
    for (const QChar key : keys) {
        if (key == u'\b')
            QTest::keyClick(widget, Qt::Key_Backspace);
        else if (key == u'\r')
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::keyClick(widget, key.toLatin1());
    }
}

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Probe)

class TestOptionsWindow final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Setting a control from code runs its handler exactly when a user's change would: a check
    // box when its state changes, a spin edit or the track bar when the value changes after
    // clamping; text and the language selection run nothing.
    void controlsSetFromCode_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<Probe>("probe");
        QTest::addColumn<qint64>("value");

        const Probe extended = [](Scene& s) -> qint64 {
            return s.settings().FExtendedStatuswindow;
        };
        const Probe level = [](Scene& s) -> qint64 {
            return s.settings().FTransparencyLevel;
        };
        const Probe autoView = [](Scene& s) -> qint64 {
            return s.settings().FAutoviewStatuswindowTime;
        };
        QTest::newRow("check box changed") << Change([](kv::SettingsControls& c) { c.setExtendedStatusChecked(false); })
                                           << true << extended << qint64(0);
        QTest::newRow("check box unchanged")
            << Change([](kv::SettingsControls& c) { c.setExtendedStatusChecked(true); }) << false << extended
            << qint64(1);
        QTest::newRow("transparency box")
            << Change([](kv::SettingsControls& c) { c.setTransparencyChecked(true); }) << true
            << Probe([](Scene& s) -> qint64 { return s.status.alphaBlend; }) << qint64(1);
        QTest::newRow("opacity below range")
            << Change([](kv::SettingsControls& c) { c.setTransparencyLevel(20); }) << true << level << qint64(50);
        QTest::newRow("opacity above range")
            << Change([](kv::SettingsControls& c) { c.setTransparencyLevel(300); }) << true << level << qint64(255);
        QTest::newRow("opacity unchanged")
            << Change([](kv::SettingsControls& c) { c.setTransparencyLevel(200); }) << false << level << qint64(200);
        QTest::newRow("minutes below range")
            << Change([](kv::SettingsControls& c) { c.setAutoViewTime(0); }) << true << autoView << qint64(1);
        QTest::newRow("minutes above range")
            << Change([](kv::SettingsControls& c) { c.setAutoViewTime(5000); }) << true << autoView << qint64(999);
        QTest::newRow("minutes unchanged")
            << Change([](kv::SettingsControls& c) { c.setAutoViewTime(15); }) << false << autoView << qint64(15);
        QTest::newRow("automatic showing on")
            << Change([](kv::SettingsControls& c) { c.setAutoViewChecked(true); }) << true
            << Probe([](Scene& s) -> qint64 { return s.dm->timerAutoView().isActive(); }) << qint64(1);
        QTest::newRow("online minutes") << Change([](kv::SettingsControls& c) { c.setAlertOnlineTime(45); }) << true
                                        << Probe([](Scene& s) -> qint64 { return s.settings().FAlertOnlinetime; })
                                        << qint64(45);
        QTest::newRow("online alert on") << Change([](kv::SettingsControls& c) { c.setAlertOnlineChecked(true); })
                                         << true << Probe([](Scene& s) -> qint64 { return s.settings().FAlertOnline; })
                                         << qint64(1);
        QTest::newRow("allowance on") << Change([](kv::SettingsControls& c) { c.setMonthLimitChecked(true); }) << true
                                      << Probe([](Scene& s) -> qint64 { return s.settings().FDownloadMonth; })
                                      << qint64(1);
        QTest::newRow("remainder alert on")
            << Change([](kv::SettingsControls& c) { c.setAlertLimitChecked(true); }) << true
            << Probe([](Scene& s) -> qint64 { return s.settings().FAlertLimit; }) << qint64(1);
        QTest::newRow("autostart off") << Change([](kv::SettingsControls& c) { c.setAutoStartChecked(false); }) << true
                                       << Probe([](Scene& s) -> qint64 { return s.settings().FAutostart; })
                                       << qint64(0);
        QTest::newRow("allowance text") << Change([](kv::SettingsControls& c) { c.setMonthLimitText(u"800"_s); })
                                        << false
                                        << Probe([](Scene& s) -> qint64 { return s.settings().FDownloadMonthVolume; })
                                        << qint64(0);
        QTest::newRow("remainder text") << Change([](kv::SettingsControls& c) { c.setAlertLimitText(u"80"_s); })
                                        << false
                                        << Probe([](Scene& s) -> qint64 { return s.settings().FAlertLimitVolume; })
                                        << qint64(0);
        QTest::newRow("language selection")
            << Change([](kv::SettingsControls& c) { c.setLanguageIndex(2); }) << false
            << Probe([](Scene& s) -> qint64 { return s.language.activeLanguage(); }) << qint64(1);
    }
    void controlsSetFromCode() {
        QFETCH(Change, change);
        QFETCH(Probe, probe);
        Scene scene;
        scene.start();
        scene.forgetSaved();
        change(scene.controls());
        QTEST(scene.saved(), "handled");
        QTEST(probe(scene), "value");
    }

    // The load fills the controls through the same paths: clamped values come back into the
    // settings, the automatic showing gets its timer, and the stored language is only selected.
    void loadGoesThroughTheControls() {
        Scene scene;
        scene.setInt(Hive::CurrentUser, u"Transparency Level"_s, 20);
        scene.setInt(Hive::CurrentUser, u"Autoview Statuswindow"_s, 1);
        scene.setInt(Hive::CurrentUser, u"Autoview Statuswindow Time"_s, 0);
        scene.setInt(Hive::CurrentUser, u"Language"_s, 3);
        scene.setInt(Hive::LocalMachine, u"Download Month Volume"_s, 700);
        scene.start();

        QCOMPARE(scene.child<QSlider>(u"trackbarTransparency"_s)->value(), 50);
        QCOMPARE(scene.settings().FTransparencyLevel, 50);
        QCOMPARE(scene.child<QSpinBox>(u"editAutoViewTime"_s)->value(), 1);
        QCOMPARE(scene.settings().FAutoviewStatuswindowTime, 1);
        QVERIFY(scene.dm->timerAutoView().isActive());
        QCOMPARE(scene.dm->timerAutoView().interval(), 60000);
        QCOMPARE(scene.child<QLineEdit>(u"editMonthLimit"_s)->text(), u"700"_s);
        QCOMPARE(scene.child<QComboBox>(u"cboxLanguage"_s)->currentIndex(), 2);
        QCOMPARE(scene.language.activeLanguage(), 1);

        scene.window->PrepareWindow(); // applies the stored language
        QCOMPARE(scene.language.activeLanguage(), 3);
        QCOMPARE(scene.child<QWidget>(u"editAutoViewTime"_s)->x(), 364);
    }

    void spinEditsTakeNoTyping() {
        Scene scene;
        scene.start();
        scene.showActive(kv::OptionsPage::Settings);
        auto* spin = scene.child<QSpinBox>(u"editAlertOnlineTime"_s);
        spin->setFocus();
        QCOMPARE(spin->value(), 30);

        type(spin, u"7\b-x"_s);
        QTest::keyClick(spin, Qt::Key_Delete);
        QTest::keyClick(spin, Qt::Key_PageUp);
        QCOMPARE(spin->value(), 30);
        QCOMPARE(spin->text(), u"30"_s);

        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(spin->value(), 31);
        QCOMPARE(scene.settings().FAlertOnlinetime, 31);
        QTest::keyClick(spin, Qt::Key_Down);
        QTest::keyClick(spin, Qt::Key_Down);
        QCOMPARE(spin->value(), 29);
        wheel(spin, 120);
        QCOMPARE(spin->value(), 30);
        wheel(spin, 120, Qt::ControlModifier); // one step, not ten
        QCOMPARE(spin->value(), 31);
        wheel(spin, -240);
        QCOMPARE(spin->value(), 29);
        QCOMPARE(scene.settings().FAlertOnlinetime, 29);

        spin->setValue(1);
        QTest::keyClick(spin, Qt::Key_Down);
        QCOMPARE(spin->value(), 1);
    }

    // Both megabyte edits let digits and backspace through, swallow everything else (Enter
    // included) and hold at most five characters.
    void numberKeyFilter_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        for (const QString& edit : {u"editMonthLimit"_s, u"editAlertLimitVolume"_s}) {
            const QByteArray name = edit.toLatin1();
            QTest::addRow("%s: digits", name.constData()) << edit << u"0123"_s << u"0123"_s;
            QTest::addRow("%s: letters and signs", name.constData()) << edit << u"1a-2.+ 3,e"_s << u"123"_s;
            QTest::addRow("%s: backspace", name.constData()) << edit << u"12\b3"_s << u"13"_s;
            QTest::addRow("%s: enter", name.constData()) << edit << u"4\r5"_s << u"45"_s;
            QTest::addRow("%s: five at most", name.constData()) << edit << u"1234567"_s << u"12345"_s;
        }
    }
    void numberKeyFilter() {
        QFETCH(QString, edit);
        QFETCH(QString, keys);
        Scene scene;
        scene.start();
        scene.showActive(kv::OptionsPage::Settings);
        auto* numberEdit = scene.child<kv::NumberEdit>(edit);
        numberEdit->setEnabled(true);
        numberEdit->setFocus();
        numberEdit->clear();
        QSignalSpy returns(numberEdit, &QLineEdit::returnPressed);
        QSignalSpy exits(numberEdit, &kv::NumberEdit::exited);

        type(numberEdit, keys);
        QTEST(numberEdit->text(), "text");
        QCOMPARE(returns.count(), 0);
        QCOMPARE(exits.count(), 0); // Enter does not leave the edit
        QVERIFY(numberEdit->alignment() & Qt::AlignRight);
    }

    // The settings page in each language, at the page's own font and with larger type. At its
    // own font each number control stands where the page's design puts it and the rows keep
    // their places, moving down no more than a row above them needed; at any size no control
    // covers a word of a caption, no row runs into another, the captions end at the page's
    // right edge, the page scrolls to what lies below the window, and the tool buttons show
    // their captions whole.
    void settingsPageLayout_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("pixels"); // 0: the page's own font
        QTest::addColumn<QList<int>>("lefts");
        const QList<std::pair<const char*, QList<int>>> languages{{"German", {320, 258, 36, 316}},
                                                                  {"English", {270, 236, 204, 177}},
                                                                  {"French", {364, 220, 252, 299}},
                                                                  {"Italian", {285, 212, 219, 312}}};
        for (qsizetype i = 0; i < languages.size(); ++i) {
            for (const int pixels : {0, 15, 20})
                QTest::addRow("%s, %d px", languages.at(i).first, pixels)
                    << int(i + 1) << pixels << languages.at(i).second;
        }
    }
    void settingsPageLayout() {
        QFETCH(int, language);
        QFETCH(int, pixels);
        QFETCH(QList<int>, lefts);
        Scene scene;
        scene.start();
        scene.language.setActiveLanguage(language == 1 ? 2 : 1); // start from another language's places
        scene.language.setActiveLanguage(language);
        scene.showActive(kv::OptionsPage::Settings);
        if (pixels > 0) {
            scene.window->setStyleSheet(u"QWidget { font-size: %1px; }"_s.arg(pixels));
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        }

        const auto* page = scene.child<QWidget>(u"tabOptions"_s);
        const QStringList boxNames{u"chboxExtendedStatus"_s, u"chboxTransparency"_s, u"chboxAutoView"_s,
                                   u"chboxAlertOnline"_s,    u"chboxMonthLimit"_s,   u"chboxAlertLimit"_s,
                                   u"chboxAutoStart"_s};
        const QList<int> designTops{92, 125, 159, 190, 217, 245, 272};
        const QStringList fieldNames{u"editAutoViewTime"_s, u"editAlertOnlineTime"_s, u"editMonthLimit"_s,
                                     u"editAlertLimitVolume"_s};
        const QList<int> designFieldTops{156, 188, 215, 243};
        QList<QRect> fields;
        for (qsizetype i = 0; i < fieldNames.size(); ++i) {
            const auto* field = scene.child<QWidget>(fieldNames.at(i));
            fields << field->geometry();
            if (pixels == 0) {
                QCOMPARE(field->x(), lefts.at(i));
                QVERIFY(field->y() >= designFieldTops.at(i) && field->y() <= designFieldTops.at(i) + 4);
            }
        }
        // Each row with what lies in it: the check box, its number control, the track bar.
        QList<QRect> rows;
        for (qsizetype i = 0; i < boxNames.size(); ++i) {
            const auto* box = scene.child<kv::SpacedCheckBox>(boxNames.at(i));
            QCOMPARE(box->x(), 18);
            QVERIFY2(box->y() >= designTops.at(i), qPrintable(box->text()));
            if (pixels == 0)
                QVERIFY2(box->y() <= designTops.at(i) + 4, qPrintable(box->text()));
            QRect row = box->geometry();
            for (const QRectF& word : box->wordRects()) {
                const QRect drawn = word.translated(box->pos()).toAlignedRect();
                QVERIFY2(drawn.right() < kv::OptionsSettingsPage::RightEdge + 1, qPrintable(box->text()));
                for (qsizetype f = 0; f < fields.size(); ++f)
                    QVERIFY2(!drawn.intersects(fields.at(f)),
                             qPrintable(u"%1 covers a word of \"%2\""_s.arg(fieldNames.at(f), box->text())));
            }
            if (const auto field = box->fieldRect())
                row |= field->translated(box->pos());
            if (i == 1) {
                // The track bar's groove and handle, in the middle of its height.
                const auto* trackBar = scene.child<QWidget>(u"trackbarTransparency"_s);
                QRect groove = trackBar->geometry();
                const int height = std::min(groove.height(), trackBar->sizeHint().height());
                groove.setTop(groove.top() + (groove.height() - height) / 2);
                groove.setHeight(height);
                row |= groove;
            }
            for (const QRect& above : std::as_const(rows))
                QVERIFY2(!row.intersects(above), qPrintable(box->text()));
            rows << row;
        }
        // The connection's and the language's rows, and the separator under them.
        const QRect caption = scene.child<QWidget>(u"RzLabel2"_s)->geometry();
        const QRect name = scene.child<QWidget>(u"lblInterface"_s)->geometry();
        const QRect button = scene.child<QWidget>(u"btnChangeInterface"_s)->geometry();
        QVERIFY(!caption.intersects(name) && !name.intersects(button));
        QCOMPARE(button.right(), kv::OptionsSettingsPage::RightEdge - 1);
        const QRect languageCaption = scene.child<QWidget>(u"RzLabel1"_s)->geometry();
        const QRect list = scene.child<QWidget>(u"cboxLanguage"_s)->geometry();
        QVERIFY(!languageCaption.intersects(list));
        QVERIFY(languageCaption.top() > std::max(caption.bottom(), button.bottom()));
        const QRect separator = scene.child<QWidget>(u"separatorLanguage"_s)->geometry();
        QVERIFY(separator.top() > std::max(languageCaption.bottom(), list.bottom()));
        QVERIFY(rows.first().top() > separator.bottom());
        if (pixels == 0) {
            QCOMPARE(name, QRect(101, 15, 229, name.height()));
            QCOMPARE(list.topLeft(), QPoint(81, 44));
            QCOMPARE(separator.topLeft(), QPoint(14, 76));
            QCOMPARE(button, QRect(342, 12, 80, 19));
            // The page fits the window: nothing to scroll.
            QVERIFY(page->height() <= page->parentWidget()->height());
        }
        // The page scrolls to whatever lies below the window's edge.
        QVERIFY(page->height() > rows.last().bottom());

        int right = 0;
        for (const auto* tool : scene.window->findChildren<kv::ToolBarButton*>()) {
            QVERIFY2(QFontMetrics(tool->captionFont()).horizontalAdvance(tool->text()) <= tool->width(),
                     qPrintable(tool->text()));
            QVERIFY2(tool->x() >= right, qPrintable(tool->text()));
            right = tool->geometry().right() + 1;
        }
        QVERIFY(right <= scene.child<QWidget>(u"toolbarMain"_s)->width());
    }

    void otherLanguageNumbersKeepThePlaces() {
        QVERIFY(!kv::NumberControlPositions::forLanguage(0));
        QVERIFY(!kv::NumberControlPositions::forLanguage(5));
        QCOMPARE(kv::NumberControlPositions::design(), *kv::NumberControlPositions::forLanguage(1));
    }

    // The captions keep their blank runs word for word.
    void captions_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("caption");
        const QString b14(14, u' ');
        QTest::newRow("German automatic showing")
            << 1 << u"chboxAutoView"_s << u"Automatisches Einblenden der Statusanzeige alle"_s + b14 + u"Minuten."_s;
        QTest::newRow("German allowance")
            << 1 << u"chboxMonthLimit"_s << QString(13, u' ') + u"MBytes monatliches Download Volumen"_s;
        QTest::newRow("English remainder alert")
            << 2 << u"chboxAlertLimit"_s << u"Warning message when"_s + b14 + u"Mbytes remain"_s;
        QTest::newRow("German autostart")
            << 1 << u"chboxAutoStart"_s << u"Solwen Volumenzähler beim Start von Windows automatisch ausführen."_s;
        QTest::newRow("English autostart")
            << 2 << u"chboxAutoStart"_s << u"Automatically launch the Solwen volume counter when Windows starts"_s;
    }
    void captions() {
        QFETCH(int, language);
        QFETCH(QString, control);
        Scene scene;
        scene.start();
        scene.language.setActiveLanguage(language);
        QTEST(scene.child<QCheckBox>(control)->text(), "caption");
    }

    // The user's choice of a language switches at once, moves the number controls and stores
    // nothing; the program saves it later.
    void userChoosesALanguage() {
        Scene scene;
        scene.start();
        scene.showActive(kv::OptionsPage::Settings);
        scene.forgetSaved();
        auto* box = scene.child<QComboBox>(u"cboxLanguage"_s);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentIndex(), 1);
        QCOMPARE(scene.language.activeLanguage(), 2);
        QCOMPARE(scene.settings().FLanguage, 2);
        QCOMPARE(scene.window->windowTitle(), kv::ProductNames(2));
        QCOMPARE(scene.child<QWidget>(u"editMonthLimit"_s)->x(), 204);
        QCOMPARE(scene.child<QToolButton>(u"btnOptions"_s)->text(), u"Settings"_s);
        QVERIFY(!scene.saved());
    }

    // The offline text follows a change of language, as the captions around it do; the
    // program goes offline before its stored language is applied.
    void offlineTextFollowsTheLanguage() {
        Scene scene;
        scene.start();
        auto* session = scene.child<kv::TKVLCD_7x5DotMatrix>(u"lcdSessionVolume"_s);
        scene.window->SetDisplaysActive(false, false);
        QCOMPARE(session->text(), u"Keine Verbindung"_s);
        scene.language.setActiveLanguage(2);
        QCOMPARE(session->text(), u"Offline"_s);
        scene.language.setActiveLanguage(3);
        QCOMPARE(session->text(), u"Inactif"_s);
        // Back online, a change of language leaves the session's figure alone.
        scene.window->SetDisplaysActive(true, false);
        kv::VolumePageReadouts readouts;
        readouts.session.sessionVolume = u"120.3MB"_s;
        scene.window->showVolumePage(readouts);
        scene.language.setActiveLanguage(2);
        QCOMPARE(session->text(), u"120.3MB"_s);
    }

    // Off twice in a row keeps the offline text itself, which the next on shows, still lit,
    // until the next session text arrives; everything else goes dark and comes back.
    void displaysOffTwiceThenOn() {
        Scene scene;
        scene.start();
        kv::VolumePageReadouts readouts;
        readouts.session.sessionVolume = u"120.3MB"_s;
        readouts.weekVolume = u"842.5MB"_s;
        readouts.leftActive = true;
        readouts.leftVolume = u"234.3MB"_s;
        scene.window->showVolumePage(readouts);
        auto* session = scene.child<kv::TKVLCD_7x5DotMatrix>(u"lcdSessionVolume"_s);
        auto* week = scene.child<kv::TKVLCD_7x5DotMatrix>(u"lcdWeekVolume"_s);
        auto* caption = scene.child<kv::TKVLCD>(u"lcdTextBytesSession"_s);
        auto* alarm = scene.child<QLabel>(u"imgAlarm"_s);
        scene.window->SetDisplaysActive(true, false);
        const QImage noAlert = alarm->pixmap().toImage();
        scene.window->SetDisplaysActive(true, true);
        const QImage alertsSet = alarm->pixmap().toImage();
        QVERIFY(noAlert != alertsSet);

        scene.window->SetDisplaysActive(false, true);
        QCOMPARE(session->text(), u"Keine Verbindung"_s);
        QVERIFY(session->active());
        QVERIFY(!week->active());
        QVERIFY(!caption->active());
        QCOMPARE(alarm->pixmap().toImage(), noAlert); // the alarm shows only while on
        scene.window->SetDisplaysActive(false, false);
        scene.window->SetDisplaysActive(true, false);
        QCOMPARE(session->text(), u"Keine Verbindung"_s);
        QVERIFY(session->active());
        QVERIFY(week->active());
        QVERIFY(caption->active());
        QCOMPARE(week->text(), u"842.5MB"_s);

        scene.window->showVolumePage(readouts);
        QCOMPARE(session->text(), u"120.3MB"_s);
        readouts.leftActive = false;
        scene.window->showVolumePage(readouts);
        QVERIFY(!scene.child<kv::TKVLCD>(u"lcdLeftVolume"_s)->active());
        QVERIFY(!scene.child<kv::TKVLCD>(u"lcdTextLeftMonth"_s)->active());
    }

    // Exactly one tool button is down; a click selects its page, and opening the window on a
    // page puts that page's button down.
    void toolButtonsAndPages() {
        Scene scene;
        scene.start();
        auto* pages = scene.child<QStackedWidget>(u"pagecontrolMain"_s);
        const QStringList names{u"btnSupport"_s, u"btnBrimlet"_s, u"btnProtocol"_s, u"btnOptions"_s, u"btnHelp"_s};
        const auto down = [&] {
            QStringList checked;
            for (const QString& name : names)
                if (scene.child<QToolButton>(name)->isChecked())
                    checked << name;
            return checked;
        };
        QCOMPARE(down(), QStringList{u"btnSupport"_s});
        QCOMPARE(pages->currentIndex(), int(kv::OptionsPage::Settings));
        QVERIFY(!scene.window->isShowing());

        scene.window->showPage(kv::OptionsPage::Volume);
        QVERIFY(scene.window->isShowing());
        QCOMPARE(pages->currentWidget()->objectName(), u"tabBrimlet"_s);
        QCOMPARE(down(), QStringList{u"btnBrimlet"_s});

        for (int page = 0; page < names.size(); ++page) {
            QTest::mouseClick(scene.child<QToolButton>(names.at(page)), Qt::LeftButton);
            QCOMPARE(pages->currentIndex(), page);
            QCOMPARE(down(), QStringList{names.at(page)});
        }
        QTest::mouseClick(scene.child<QToolButton>(u"btnHelp"_s), Qt::LeftButton); // a down button stays down
        QCOMPARE(down(), QStringList{u"btnHelp"_s});

        scene.window->close();
        QVERIFY(!scene.window->isShowing());
        QVERIFY(scene.window->isEnabled()); // only hidden, ready to be opened again
        scene.window->showPage(kv::OptionsPage::Reports);
        QCOMPARE(down(), QStringList{u"btnProtocol"_s});
    }

    // A typed number is taken when the edit is left, by Tab as well as by closing the window.
    void leavingANumberEditStoresIt_data() {
        QTest::addColumn<bool>("byClosing");
        QTest::newRow("tab") << false;
        QTest::newRow("closing the window") << true;
    }
    void leavingANumberEditStoresIt() {
        QFETCH(bool, byClosing);
        Scene scene;
        scene.setInt(Hive::LocalMachine, u"Download Month"_s, 1);
        scene.setInt(Hive::LocalMachine, u"Download Month Volume"_s, 500);
        scene.start();
        scene.showActive(kv::OptionsPage::Settings);
        scene.forgetSaved();
        auto* edit = scene.child<kv::NumberEdit>(u"editMonthLimit"_s);
        edit->setFocus();
        QVERIFY(edit->hasFocus());
        edit->selectAll();
        type(edit, u"800"_s);
        QCOMPARE(scene.settings().FDownloadMonthVolume, 500);

        if (byClosing)
            scene.window->close();
        else
            QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(scene.settings().FDownloadMonthVolume, 800);
        QVERIFY(scene.saved());
        QCOMPARE(scene.window->isShowing(), !byClosing);
    }

    // The extended status box acts on the status window only while this window shows.
    void extendedStatusFollowsTheWindow() {
        Scene scene;
        scene.start();
        scene.status.showing = true;
        scene.controls().setExtendedStatusChecked(false); // hidden window: the load's path
        QVERIFY(scene.status.showing);

        scene.showActive(kv::OptionsPage::Settings);
        scene.status.showing = false;
        QTest::mouseClick(scene.child<QCheckBox>(u"chboxExtendedStatus"_s), Qt::LeftButton);
        QVERIFY(scene.settings().FExtendedStatuswindow);
        QVERIFY(scene.status.showing);
    }

    void prepareWindow_data() {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("versioned");
        QTest::newRow("administrator") << true << true;
        QTest::newRow("ordinary user, program without version") << false << false;
    }
    void prepareWindow() {
        QFETCH(bool, writable);
        QFETCH(bool, versioned);
        Scene scene;
        QString program = QCoreApplication::applicationFilePath();
        if (!versioned) {
            program = scene.dir.filePath(u"brimlet"_s);
            QFile file(program);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n");
        }
        scene.fake.folders().setProgramPath(program);
        scene.setInt(Hive::CurrentUser, u"Language"_s, 2);
        scene.start(writable);
        QVERIFY(scene.child<QToolButton>(u"btnSupport"_s)
                    ->icon()
                    .isNull()); // its glyph comes with the window's preparation

        scene.window->PrepareWindow();
        QCOMPARE(scene.child<QWidget>(u"btnChangeInterface"_s)->isEnabled(), writable);
        const QString version = kv::GetFileVersionString(program);
        QCOMPARE(version.isEmpty(), !versioned);
        QCOMPARE(scene.child<QLabel>(u"lblVersion"_s)->text(), u"Version: V"_s + version);
        scene.window->showPage(kv::OptionsPage::Settings); // the banner is decoded when first shown
        QCOMPARE(scene.child<QLabel>(u"imgBrand"_s)->pixmap().size(), QSize(131, 388));
        QVERIFY(!scene.child<QToolButton>(u"btnSupport"_s)->icon().isNull());
        QCOMPARE(scene.language.activeLanguage(), 2);
        QCOMPARE(scene.window->windowTitle(), u"Solwen volume counter"_s);
        QCOMPARE(scene.child<QToolButton>(u"btnBrimlet"_s)->text(), u"Volume"_s);
        QCOMPARE(scene.child<QWidget>(u"editAlertLimitVolume"_s)->x(), 177);
        QCOMPARE(scene.child<QWidget>(u"splitterMain"_s)->size(),
                 QSize(kv::T_options::ClientWidth, kv::T_options::ClientHeight));
    }
};

QTEST_MAIN(TestOptionsWindow)
#include "tst_optionswindow.moc"
