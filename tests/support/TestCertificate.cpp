#include "TestCertificate.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace kv::test {

std::optional<TestCertificate> TestCertificate::create(const QString& folder) {
    const QString openssl = QStandardPaths::findExecutable(u"openssl"_s);
    if (openssl.isEmpty())
        return std::nullopt;
    TestCertificate made{folder + u"/server-cert.pem"_s, folder + u"/server-key.pem"_s};
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(openssl,
                  {u"req"_s, u"-x509"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s, u"ec_paramgen_curve:prime256v1"_s,
                   u"-nodes"_s, u"-days"_s, u"2"_s, u"-subj"_s, u"/CN=127.0.0.1"_s, u"-addext"_s,
                   u"subjectAltName=IP:127.0.0.1"_s, u"-keyout"_s, made.keyFile, u"-out"_s, made.certificateFile});
    // Waits up to 30 seconds; a timeout, a crash or a non-zero exit all give nullopt, and the
    // merged output is discarded.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    if (!QFileInfo::exists(made.certificateFile) || !QFileInfo::exists(made.keyFile))
        return std::nullopt;
    return made;
}

} // namespace kv::test
