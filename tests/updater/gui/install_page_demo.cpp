// The install page in a stand-in of the wizard form, for looking at it: three applications
// whose one module each is downloaded for real from an update server, with the machine's
// message boxes. Not a test; run it under a display next to tools/update-server.
//
//   install_page_demo DOWNLOAD_BASE FILE_NAME FOLDER [LANGUAGE]
//
// DOWNLOAD_BASE is the server's defHTTP ("http://127.0.0.1:PORT/files/"), FILE_NAME the name
// GetFileNameByID would give ("app/big.bin"), FOLDER where the applications live, LANGUAGE the
// wizard's language (1 German ... 5 Slovenian; German when left out).
#include "platform/fake/FakePlatform.h"
#include "platform/linux/CurlHttpClientFactory.h"
#include "platform/linux/SystemClock.h"
#include "platform/registry/Registry.h"
#include "platform/widgets/WidgetDialogs.h"
#include "tests/updater/doubles/StandInWizardHost.h"
#include "updater_app/core/machine/DirectMachineStateWriter.h"
#include "updater_app/core/machine/T_dm.h"
#include "updater_app/core/service/Ikvupdater.h"
#include "updater_app/gui/pages/T_frame_update.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QTimer>

using namespace kv;
using namespace kv::updater;

namespace {

// A service that answers every file id with the one name given on the command line, so each
// application's module downloads the same file; the other calls return fixed values.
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

// One application's update document, split into the lines UpdateInfoLists holds: application n
// with title, one required group and one module whose fid is n and whose filesize is 0. %program%
// carries no number, so arg leaves it in place.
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
    // arguments() includes the program name, so 4 or 5 entries means three or four arguments; a
    // wrong count exits with 2.
    if (args.size() != 4 && args.size() != 5) {
        QTextStream(stderr) << "usage: install_page_demo DOWNLOAD_BASE FILE_NAME FOLDER [LANGUAGE]\n";
        return 2;
    }
    // The fake platform, with its dialogs, HTTP client and clock swapped for widget, curl and
    // system ones.
    fake::FakePlatform fake;
    platform::Platform& platform = fake.platform();
    platform.setDialogs(std::make_unique<platform::WidgetDialogs>());
    platform.setHttp(std::make_unique<platform::CurlHttpClientFactory>());
    platform.setClock(std::make_unique<platform::SystemClock>());
    DirectMachineStateWriter writer(platform, QStringLiteral("/nonexistent"));
    T_dm dm(platform, writer);
    // The fifth entry picks the language; toInt gives 0 for text that is not a number.
    dm.siLangDispatcher().setActiveLanguage(args.size() == 5 ? args.at(4).toInt() : int(T_dm::German));
    dm.addresses().defHTTP = args.at(1);
    dm.setService(std::make_shared<OneFileService>(args.at(2)));

    const QStringList titles = {QStringLiteral("Solwen brimlet"), QStringLiteral("kvliveupdate"),
                                QStringLiteral("Solwen reader")};
    qint64 total = 0;
    for (int n = 1; n <= 3; ++n) {
        const QString folder = args.at(3) + QStringLiteral("/app%1").arg(n);
        QDir().mkpath(folder);
        platform::Registry registry(platform, platform::Hive::LocalMachine);
        // Each application gets a key named after the clsid in its document, holding its folder
        // with a trailing slash; a failed open or write ends the demo with 1.
        if (!registry.openKey(QStringLiteral("\\SOFTWARE\\Tervane\\kvupdate\\{DEMO-%1}").arg(n), true) ||
            !registry.writeString(QStringLiteral("apppath"), folder + u'/'))
            return 1;
        dm.UpdateInfoLists().append(document(n, titles.at(n - 1)));
        // Each application adds 1 << 30 = 1073741824 bytes, 3 GiB for the three, as the total the
        // progress display divides by; the documents themselves state filesize 0.
        total += qint64{1} << 30;
    }

    StandInWizardHost host(platform, dm, writer);
    auto* page = new T_frame_update(host, host.panMain());
    host.placePage(page);
    host.window().show();
    // The run starts 200 ms into the event loop so the window is shown first; the lambda's
    // references to main's locals stay valid because main returns only after exec does.
    QTimer::singleShot(200, page, [&] {
        const Result<void> run = page->RunUpdate(total);
        QTextStream(stdout) << (run ? QStringLiteral("run ended")
                                    : QStringLiteral("run failed: ") + run.error().message)
                            << Qt::endl;
    });
    return app.exec();
}
