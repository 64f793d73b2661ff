// The install page in a stand-in of the wizard form, for looking at it: three applications
// whose one module each is downloaded for real from an update server, with the machine's
// message boxes. Not a test; run it under a display next to tools/update-server.
//
//   install_page_demo DOWNLOAD_BASE FILE_NAME FOLDER
//
// DOWNLOAD_BASE is the server's defHTTP ("http://127.0.0.1:PORT/files/"), FILE_NAME the name
// GetFileNameByID would give ("app/big.bin"), FOLDER where the applications live.
#include "platform/Registry.h"
#include "platform/fake/FakePlatform.h"
#include "platform/linux/CurlHttpClientFactory.h"
#include "platform/linux/SystemClock.h"
#include "platform/widgets/WidgetDialogs.h"
#include "updater_app/core/DirectMachineStateWriter.h"
#include "updater_app/core/Ikvupdater.h"
#include "updater_app/core/T_dm.h"
#include "updater_app/gui/T_frame_summary.h"
#include "updater_app/gui/T_frame_update.h"
#include "updater_app/gui/WizardPageHost.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

using namespace kv;
using namespace kv::updater;

namespace {

class DemoHost final : public WizardPageHost {
public:
    DemoHost(platform::Platform& platform, T_dm& dm, MachineStateWriter& writer)
        : m_platform(platform)
        , m_dm(dm)
        , m_writer(writer) {
        m_window.setWindowTitle(QStringLiteral("Update"));
        // The window is fixed at 442 by 317; every other widget's geometry below is in this
        // window's coordinates and fits inside it.
        m_window.setFixedSize(442, 317);
        // The panel, buttons and action are children of m_window, so they are deleted with it.
        // Each page placed later fills this 332 by 270 panel, which leaves a 110-pixel strip free
        // on the left.
        m_panMain = new QWidget(&m_window);
        m_panMain->setGeometry(110, 0, 332, 270);
        m_continue = new QPushButton(QStringLiteral("Weiter >"), &m_window);
        m_continue->setGeometry(277, 282, 75, 23);
        m_abort = new QPushButton(QStringLiteral("Abbrechen"), &m_window);
        m_abort->setGeometry(356, 282, 75, 23);
        // The action belongs to no menu, so nothing shows it. It exists so that menuSprache()
        // hands pages a non-null action.
        m_menuSprache = new QAction(&m_window);
    }

    platform::Platform& platform() const override { return m_platform; }
    T_dm& dm() const override { return m_dm; }
    LanguageDispatcher& dispatcher() const override { return m_dm.siLangDispatcher(); }
    MachineStateWriter& writer() const override { return m_writer; }
    QWidget* panMain() const override { return m_panMain; }
    QPushButton* bbtnContinue() const override { return m_continue; }
    QPushButton* bbtnAbort() const override { return m_abort; }
    QAction* menuSprache() const override { return m_menuSprache; }
    // First every clicked connection on the button is cut, so only the handler of the page bound
    // last runs. Passing the page as the context object drops the connection when that page is
    // destroyed.
    void bindContinue(QObject* page, std::function<void()> handler) override {
        QObject::disconnect(m_continue, &QPushButton::clicked, nullptr, nullptr);
        QObject::connect(m_continue, &QPushButton::clicked, page, std::move(handler));
    }
    void bindAbort(QObject* page, std::function<void()> handler) override {
        QObject::disconnect(m_abort, &QPushButton::clicked, nullptr, nullptr);
        QObject::connect(m_abort, &QPushButton::clicked, page, std::move(handler));
    }
    // Earlier pages stay as children of panMain. raise() puts the new page on top of them, and
    // setGeometry makes it cover the whole panel.
    void placePage(QWidget* page) override {
        page->setGeometry(m_panMain->rect());
        page->show();
        page->raise();
    }
    // The flag is set before close() so closeRequested() is already true while the close is
    // handled. Closing the only window also ends app.exec(), because QApplication quits when its
    // last window closes.
    void closeWizard() override {
        m_closed = true;
        m_window.close();
    }
    bool closeRequested() const override { return m_closed; }
    // There is no selection page here: it reports success and shows nothing.
    Result<void> ShowSelection() override { return {}; }
    // Each call creates a new summary page owned by panMain and places it over the update page.
    // The returned reference lives as long as the panel does.
    T_frame_summary& ShowSummary(const QString& text, bool restartNeeded) override {
        auto* summary = new T_frame_summary(*this, m_panMain);
        summary->RestartNeeded = restartNeeded;
        placePage(summary);
        summary->ShowSummary(text);
        return *summary;
    }

    QWidget& window() { return m_window; }

private:
    platform::Platform& m_platform;
    T_dm& m_dm;
    MachineStateWriter& m_writer;
    QWidget m_window;
    QWidget* m_panMain = nullptr;
    QPushButton* m_continue = nullptr;
    QPushButton* m_abort = nullptr;
    QAction* m_menuSprache = nullptr;
    bool m_closed = false;
};

// It answers every request without a server. GetFileNameByID ignores the id, so every module of
// every application downloads the one FILE_NAME given on the command line.
class OneFileService final : public Ikvupdater {
public:
    explicit OneFileService(QString name)
        : m_name(std::move(name)) {}
    Result<QString> GetVersionInfo() override { return QStringLiteral("demo"); }
    Result<QString> GetFileNameByID(qint32) override { return m_name; }
    Result<QStringList> GetUpdateInfo(const QStringList&, bool) override { return QStringList(); }
    Result<void> SetClientData(const QStringList&) override { return {}; }

private:
    QString m_name;
};

// Builds the description of application n as lines of text. QString::arg fills every %1 with n
// (aid, clsid, version and group clsid, fid) and then %2 with the title. "%program%" has no
// number, so it is kept as written. The module's moduleaction names the same {V n} version as the
// application's only version.
QStringList document(int n, const QString& title) {
    return QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<application aid="%1"><title>%2</title><clsid>{DEMO-%1}</clsid>
  <versions><version><clsid>{V%1}</clsid></version></versions>
  <groups><group gid="1"><title>Program</title><description>Program</description><clsid>{G%1}</clsid>
    <required>1</required><modules><module><dest_folder>%program%</dest_folder><filename>module.bin</filename>
      <moduleaction version="{V%1}"><updatemode>1</updatemode><fid>%1</fid><filesize>0</filesize></moduleaction>
    </module></modules></group></groups>
  <update>1</update></application>)")
        .arg(n)
        .arg(title)
        .split(u'\n');
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // arguments() includes the program's own name, so four entries means exactly three operands.
    if (args.size() != 4) {
        QTextStream(stderr) << "usage: install_page_demo DOWNLOAD_BASE FILE_NAME FOLDER\n";
        return 2;
    }
    // The fake platform is kept, but real dialogs, real HTTP through curl and the real clock are
    // put in, so downloads and message boxes behave as on a machine.
    fake::FakePlatform fake;
    platform::Platform& platform = fake.platform();
    platform.setDialogs(std::make_unique<platform::WidgetDialogs>());
    platform.setHttp(std::make_unique<platform::CurlHttpClientFactory>());
    platform.setClock(std::make_unique<platform::SystemClock>());
    // The writer gets a root that does not exist; the pages' machine writes go through it.
    DirectMachineStateWriter writer(platform, QStringLiteral("/nonexistent"));
    T_dm dm(platform, writer);
    dm.siLangDispatcher().setActiveLanguage(T_dm::German);
    // Downloads are fetched under this base, so it has to end with a slash, as in the usage
    // example.
    dm.addresses().defHTTP = args.at(1);
    dm.setService(std::make_shared<OneFileService>(args.at(2)));

    const QStringList titles = {QStringLiteral("Solwen brimlet"), QStringLiteral("kvliveupdate"),
                                QStringLiteral("Solwen reader")};
    qint64 total = 0;
    for (int n = 1; n <= 3; ++n) {
        // For example, FOLDER "/tmp/apps" gives /tmp/apps/app1 through /tmp/apps/app3. Each folder
        // is registered under its {DEMO-n} key with a trailing slash, the same clsid that
        // document(n) declares.
        const QString folder = args.at(3) + QStringLiteral("/app%1").arg(n);
        QDir().mkpath(folder);
        platform::Registry registry(platform, platform::Hive::LocalMachine);
        // If the key cannot be opened or created, or the value cannot be written, the demo ends
        // with exit code 1 before any window shows.
        if (!registry.openKey(QStringLiteral("\\SOFTWARE\\Tervane\\kvupdate\\{DEMO-%1}").arg(n), true) ||
            !registry.writeString(QStringLiteral("apppath"), folder + u'/'))
            return 1;
        dm.UpdateInfoLists().append(document(n, titles.at(n - 1)));
        // Each application counts 1 << 30 = 1073741824 bytes, so the three give 3221225472. That
        // sum is past the largest 32-bit int, which is why the total is a qint64.
        total += qint64{1} << 30;
    }

    DemoHost host(platform, dm, writer);
    // The page is parented to panMain, so the window's teardown deletes it.
    auto* page = new T_frame_update(host, host.panMain());
    host.placePage(page);
    host.window().show();
    // The run starts 200 ms after the event loop does, so the window is already on screen. The
    // lambda captures main's locals by reference, which holds because app.exec() only returns when
    // main is ending. With the page as context, the call is dropped if the page is gone first.
    QTimer::singleShot(200, page, [&] {
        const Result<void> run = page->RunUpdate(total);
        QTextStream(stdout) << (run ? QStringLiteral("run ended")
                                    : QStringLiteral("run failed: ") + run.error().message)
                            << Qt::endl;
    });
    return app.exec();
}
