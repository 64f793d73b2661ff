// The update service's documents as the updater reads them, the largest one its bounds accept
// and those of a server that answers badly on purpose: a SOAP answer through the proxy (the
// fetch, the answer, its references, the update information in it) and a configuration
// through the privileged helper's refresh. The same program builds against older trees of the
// updater, so a figure can be compared with the one before the bounds.
//
//   document_bounds_bench [SECONDS [REPEAT]]   every case REPEAT times (default 5), each run
//                                              stopped after SECONDS (default 120)
//
// Each case runs in a child process of its own under a 4 GiB address-space limit. The document
// is made first; then the peak resident size is reset, the read is timed and the new peak taken,
// so both figures are those of the read alone. One line per case: name, size, the median
// seconds, the highest peak in MiB and the outcome.
#include "platform/fake/FakeHttpClientFactory.h"
#include "platform/fake/FakeKnownFolders.h"
#include "platform/fake/FakePlatform.h"
#include "platform/registry/Hive.h"
#include "platform/registry/Registry.h"
#include "tests/support/hostile/HostileAnswers.h"
#include "updater_app/core/machine/DirectMachineStateWriter.h"
#include "updater_app/core/service/UpdaterService.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kv;
using namespace kv::updater;
using namespace Qt::StringLiterals;

namespace {

const QString endpoint = u"http://svc.test/soap/Ikvupdater"_s;
const QString configAddress = u"http://cfg.test/kvupdate.xml"_s;

using namespace kv::test::hostile;

// Update information of one application with as many modules as fit below `bytes`: the
// largest answer the default bounds (1 MiB) let through.
QByteArray largestAccepted(qsizetype bytes) {
    QStringList lines{u"<application aid=\"2\"><title>Solwen brimlet</title><clsid>{9D3B6A10-5E2F-4C7A-8B19-"
                      "3F6E0A2D5C84}</clsid><versions><version><clsid>{C4F19A63-2E8B-4D05-9A7C-E1B35D6F8024}"
                      "</clsid></version></versions><groups><group gid=\"1\"><title>Program</title><modules>"_s};
    const QString closing = u"</modules></group></groups></application>"_s;
    qsizetype size = answer(items(lines + QStringList{closing})).size();
    for (int i = 0;; ++i) {
        const QString module = u"<module><dest_folder>%program%\\bin</dest_folder><filename>file%1.so</filename>"
                               "<moduleaction version=\"{C4F19A63-2E8B-4D05-9A7C-E1B35D6F8024}\"><updatemode>1"
                               "</updatemode><fid>%2</fid><filesize>123456</filesize></moduleaction></module>"_s.arg(i)
                                   .arg(i + 1);
        size += items({module}).size() - items({}).size();
        if (size > bytes)
            break;
        lines.append(module);
    }
    return answer(items(lines + QStringList{closing}));
}

QByteArray nestedAnswer(int depth) {
    return answer("<return>" + nested("<a>", "</a>", depth) + "</return>");
}

QByteArray nestedConfiguration(int depth) {
    return "<kvupdate>" + QByteArray("<x>").repeated(depth) + QByteArray("</x>").repeated(depth) +
           "<defWSDL>http://svc.test/wsdl</defWSDL></kvupdate>";
}

void resetPeak() {
    QFile refs(u"/proc/self/clear_refs"_s);
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

long peakKiB() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

QString outcomeOf(const Result<QStringList>& read) {
    return read ? u"read, %1 lines"_s.arg(read->size()) : u"refused: "_s + read.error().message.left(110);
}

// A SOAP answer to GetUpdateInfo, read through the proxy bound to the endpoint.
QString readAnswer(const QByteArray& body, double& seconds, long& peak) {
    fake::FakeHttpClientFactory http;
    http.answer(endpoint, fake::FakeHttpClientFactory::Answer::ok(body));
    const auto service = GetUpdaterService(http, {QString(), endpoint, QString()}, false);
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    const Result<QStringList> read = service->GetUpdateInfo({u"{A}@x"_s, QString()}, false);
    seconds = double(timer.nsecsElapsed()) / 1e9;
    peak = peakKiB();
    return outcomeOf(read);
}

// A configuration, fetched and checked as the privileged helper's refresh-config does.
QString readConfiguration(const QByteArray& body, double& seconds, long& peak) {
    QTemporaryDir dir;
    fake::FakePlatform fake;
    fake.folders().setProgramPath(dir.filePath(u"kvupdate"_s));
    platform::Registry machine(fake.platform(), platform::Hive::LocalMachine);
    if (!machine.openKey(u"\\SOFTWARE\\Tervane\\kvupdate\\"_s, true) ||
        !machine.writeString(u"httpcfgfile"_s, configAddress))
        return u"no registry"_s;
    fake.http().answer(configAddress, fake::FakeHttpClientFactory::Answer::ok(body));
    DirectMachineStateWriter writer(fake.platform(), dir.path() + u'/');
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    const Result<void> refreshed = writer.refreshConfigCopy(MachineStateWriter::ConfigAddress::Configured);
    seconds = double(timer.nsecsElapsed()) / 1e9;
    peak = peakKiB();
    return refreshed ? u"stored"_s : u"refused: "_s + refreshed.error().message.left(110);
}

struct Case {
    const char* name;
    std::function<QByteArray()> make;
    bool configuration = false;
};

// clang-format off
const Case cases[] = {
    {"largest accepted answer (1 MiB, 3,070 modules)", [] { return largestAccepted(1024 * 1024); }},
    {"1 MB of one-letter items (71,000)", [] { return oneLetterItems(1000 * 1000); }},
    {"15,000 items by reference (0.9 MB)", [] { return byReference(15000); }},
    {"40,000 items by reference (2.5 MB)", [] { return byReference(40000); }},
    {"42,726 items that share one text of 450,000 characters (1 MB)", [] { return sharedText(42726, 450000); }},
    {"answer nested 40,000 deep (280 KB)", [] { return nestedAnswer(40000); }},
    {"entity of 4,000 characters used 150,000 times (0.75 MB)", [] { return repeatedEntity(150000); }},
    {"entity of 4,000 characters used 400,000 times (2 MB)", [] { return repeatedEntity(400000); }},
    {"element with 50,000 attributes (490 KB)", [] { return attributes(50000); }},
    {"answer of 64 MiB", [] { return oneLetterItems(64 * 1024 * 1024); }},
    {"configuration nested 40,000 deep (280 KB)", [] { return nestedConfiguration(40000); }, true},
};
// clang-format on

void runCase(const Case& c, int writeEnd) {
    const QByteArray body = c.make();
    double seconds = 0;
    long peak = 0;
    const QString outcome = c.configuration ? readConfiguration(body, seconds, peak) : readAnswer(body, seconds, peak);
    const QByteArray line =
        u"%1\t%2\t%3\t%4"_s.arg(body.size()).arg(seconds, 0, 'f', 3).arg(peak).arg(outcome).toUtf8();
    if (::write(writeEnd, line.constData(), size_t(line.size())) < 0)
        ::_exit(2);
}

// One run of a case in a child process: "bytes, seconds, peak KiB, outcome", or why it ended.
struct Run {
    QList<QByteArray> fields; // empty when the child did not report
    QString why;
    long childPeakKiB = 0;
};

Run runInChild(const Case& c, int limitSeconds) {
    Run run;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        run.why = u"no pipe"_s;
        return run;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        rlimit space{4ull << 30, 4ull << 30};
        ::setrlimit(RLIMIT_AS, &space);
        ::alarm(unsigned(limitSeconds));
        runCase(c, pipeEnds[1]);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    QByteArray said;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        said.append(buffer, n);
    ::close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    run.childPeakKiB = usage.ru_maxrss;
    const QList<QByteArray> fields = said.split('\t');
    if (!WIFSIGNALED(status) && fields.size() >= 4) {
        run.fields = fields;
        return run;
    }
    const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.why = signal == SIGALRM
                  ? u"not done after %1 s"_s.arg(limitSeconds)
                  : u"crashed (signal %1, %2)"_s.arg(signal).arg(QString::fromLocal8Bit(strsignal(signal)));
    return run;
}

} // namespace

int main(int argc, char* argv[]) {
    const int limitSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 120;
    const int repeat = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QTextStream out(stdout);
    out << "case\tbytes\tseconds (median of " << repeat << ")\tpeak MiB\toutcome\n";
    out.flush();
    for (const Case& c : cases) {
        QList<double> seconds;
        long peakKiB = 0;
        Run last;
        for (int i = 0; i < repeat; ++i) {
            last = runInChild(c, limitSeconds);
            if (last.fields.isEmpty())
                break;
            seconds.append(last.fields.at(1).toDouble());
            peakKiB = std::max(peakKiB, last.fields.at(2).toLong());
        }
        if (last.fields.isEmpty()) {
            out << c.name << "\t-\t-\t" << last.childPeakKiB / 1024 << " (whole child)\t" << last.why << '\n';
        } else {
            std::sort(seconds.begin(), seconds.end());
            out << c.name << '\t' << last.fields.at(0) << '\t'
                << QString::number(seconds.at(seconds.size() / 2), 'f', 3) << '\t' << peakKiB / 1024 << '\t'
                << QString::fromUtf8(last.fields.mid(3).join('\t')) << '\n';
        }
        out.flush();
    }
    return 0;
}
