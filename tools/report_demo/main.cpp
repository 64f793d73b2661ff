// Shows the options window on its report page over a year of made-up session blocks, from
// January 2009 to the second week of 2010, in a temporary database that goes with the demo.
// Usage: report_demo [--language 1..4] [--view 0..3]

#include "components/i18n/LanguageDispatcher.h"
#include "counter_app/core/store/SessionStore.h"
#include "counter_app/core/store/SessionTable.h"
#include "counter_app/core/store/SqliteDatabase.h"
#include "counter_app/core/text/ByteFormatter.h"
#include "counter_app/gui/options/T_options.h"
#include "counter_app/gui/pictures/ProgramPictures.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/counter/StderrLog.h"
#include "tools/demo_languages/DemoLanguages.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QTemporaryDir>

namespace {

// One to four blocks a day, of a few to a few hundred megabytes, the same on every run.
void fill(const QString& path) {
    // The database's folder is created first, along with any missing parents, before the database
    // is opened for creation.
    QDir().mkpath(QFileInfo(path).absolutePath());
    kv::SqliteDatabase db;
    // If the open or the table creation fails, fill returns without writing, and the report then
    // shows no made-up blocks.
    if (!db.open(path, kv::SqliteDatabase::OpenMode::Create, 1000) || !kv::SessionTable(db).create())
        return;
    // Each write is a transaction of its own; unsynced, a year of them takes a moment only.
    (void)db.exec("PRAGMA synchronous=OFF");
    // A fixed seed and a linear congruential step produce the same sequence on every run.
    quint32 seed = 20090105;
    const auto next = [&seed](quint32 range) {
        // quint32 arithmetic wraps modulo 2^32, which the step relies on. The low 8 bits are
        // dropped before the modulo, so next(4) yields 0 to 3.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    qint64 id = 0;
    // The last day the loop fills is the same day the fake clock is set to in main.
    for (QDate day(2009, 1, 5); day <= QDate(2010, 1, 10); day = day.addDays(1)) {
        // 1 + next(4) gives 1 to 4 blocks each day.
        const quint32 blocks = 1 + next(4);
        for (quint32 b = 0; b < blocks; ++b) {
            kv::SessionBlock block;
            // id and sessionId rise together from 1, so each block forms a session of its own.
            block.id = block.sessionId = ++id;
            // Block b starts at hour 7 + 4b plus 0 to 2. So the fourth block (b = 3) starts
            // between 19:00 and 21:59:59, and no start crosses midnight.
            block.start = QDateTime(day, QTime(int(7 + b * 4 + next(3)), int(next(60)), int(next(60))));
            // Each block lasts 600 to 7799 seconds, that is from 10 minutes to just under 2 hours
            // 10 minutes.
            block.end = block.start.addSecs(600 + next(7200));
            // Each value is whole mebibytes plus a remainder below one mebibyte. inBytes therefore
            // lies between 2 MiB and just under 382 MiB, and outBytes between 1 MiB and just under
            // 41 MiB.
            block.inBytes = qint64(2 + next(380)) * 1048576 + next(1048576);
            block.outBytes = qint64(1 + next(40)) * 1048576 + next(1048576);
            (void)kv::SessionTable(db).write(block);
        }
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption languageOption(QStringLiteral("language"), QStringLiteral("1 German ... 4 Italian"),
                                            QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption viewOption(QStringLiteral("view"), QStringLiteral("0 day, 1 week, 2 month, 3 year"),
                                        QStringLiteral("n"), QStringLiteral("1"));
    parser.addOptions({languageOption, viewOption});
    parser.addHelpOption();
    parser.process(app);

    kv::LanguageDispatcher dispatcher(kv::demoLanguages({"options", "report"}));
    // Language 1 stays active while the window is built; the chosen language is applied only after
    // PrepareWindow, as in the shared demo setup.
    dispatcher.setActiveLanguage(1);

    // By default QTemporaryDir removes itself and everything in it, the database included, when
    // dir goes out of scope at the end of main.
    QTemporaryDir dir;
    kv::fake::FakePlatform fakes;
    fakes.folders().setRoot(dir.path());
    fakes.folders().setProgramPath(QCoreApplication::applicationFilePath());
    // The fake clock stands on the last day that fill writes, so the made-up blocks run up to the
    // demo's notion of today.
    fakes.clock().set(QDateTime(QDate(2010, 1, 10), QTime(20, 0)));
    // fill writes the file where the store will look for it: both take the folder from
    // databaseFolder with the same fake folders and the same OS version class. This must happen
    // before OpenStore.
    fill(kv::SessionStore::databaseFolder(fakes.folders(), kv::OSVersionClass::Version6) +
         QStringLiteral("/sessions.dat"));
    kv::test::StderrLog log;
    kv::SessionStore store(fakes.platform(), log, kv::OSVersionClass::Version6);
    store.OpenStore();

    kv::T_options options(fakes.platform(), dispatcher, true);
    options.setAlarmImages(QPixmap::fromImage(kv::ProgramPictures::alarm(0)),
                           QPixmap::fromImage(kv::ProgramPictures::alarm(1)));
    kv::OptionsWindowView& view = options;
    // The stored sessions and the counter's byte units are handed to the window before
    // PrepareWindow runs.
    view.showStoredSessions(store, kv::ByteFormatter::counterUnits());
    options.PrepareWindow();
    dispatcher.setActiveLanguage(parser.value(languageOption).toInt());
    options.showPage(kv::OptionsPage::Reports);
    // The view combo box is looked up by its object name. If no such box exists, the --view value
    // is ignored.
    if (auto* views = options.findChild<QComboBox*>(QStringLiteral("coboxView")))
        views->setCurrentIndex(parser.value(viewOption).toInt());
    return QApplication::exec();
}
