// kvsign: signs a file for the updater the way a maker does before publishing it. The
// signature (CMS, detached, over the file's bytes) is appended in the kernel's
// module-signature layout, which is what the updater checks before it runs a program.
#include "platform/linux/ModuleSignatureTrailer.h"
#include "tools/kvsign/PemFiles.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <memory>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <vector>

using kv::platform::ModuleSignatureTrailer;
using kv::signing::BioPtr;
using kv::signing::Freer;

namespace {

using CmsPtr = std::unique_ptr<CMS_ContentInfo, Freer<CMS_ContentInfo_free>>;

// Prints the message, then whatever OpenSSL has queued in its error list, and always returns 1.
// Bad arguments exit with 2 through showHelp instead.
int fail(const QString& message) {
    std::fprintf(stderr, "kvsign: %s\n", qPrintable(message));
    ERR_print_errors_fp(stderr);
    return 1;
}

// A file counts as signed when its last ModuleSignatureTrailer::size bytes decode as a trailer.
// Files that are shorter, or cannot be opened, count as unsigned.
bool alreadySigned(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < ModuleSignatureTrailer::size)
        return false;
    file.seek(file.size() - ModuleSignatureTrailer::size);
    return ModuleSignatureTrailer::decode(file.read(ModuleSignatureTrailer::size)).ok();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Appends a code signature that the updater accepts."));
    parser.addHelpOption();
    const QCommandLineOption keyOption(QStringLiteral("key"), QStringLiteral("Signing key (PEM)."),
                                       QStringLiteral("file"));
    const QCommandLineOption certOption(QStringLiteral("cert"), QStringLiteral("The key's certificate (PEM)."),
                                        QStringLiteral("file"));
    const QCommandLineOption noCertOption(
        QStringLiteral("no-cert"),
        QStringLiteral("Leave the certificate out; the checker must hold it among its trusted signers."));
    const QCommandLineOption keyIdOption(QStringLiteral("key-id"),
                                         QStringLiteral("Name the signer by key identifier, not issuer and serial."));
    parser.addOptions({keyOption, certOption, noCertOption, keyIdOption});
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The file to sign."));
    parser.addPositionalArgument(QStringLiteral("signed"), QStringLiteral("Where to write it (default: in place)."),
                                 QStringLiteral("[signed]"));
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    // --cert is required even with --no-cert, because CMS_sign takes the certificate to name the
    // signer.
    if (files.isEmpty() || files.size() > 2 || !parser.isSet(keyOption) || !parser.isSet(certOption))
        parser.showHelp(2);
    const QString input = files.at(0);
    // Without a second positional argument, the output is the input, so the file is signed in
    // place.
    const QString output = files.value(1, input);

    // Checked before any key is read, so a signed file never gets a second signature appended.
    if (alreadySigned(input))
        return fail(QStringLiteral("%1 is signed already").arg(input));

    const kv::signing::KeyPtr key = kv::signing::readPemKey(parser.value(keyOption));
    if (!key)
        return fail(QStringLiteral("no key in %1").arg(parser.value(keyOption)));
    const kv::signing::CertPtr cert = kv::signing::readPemCertificate(parser.value(certOption));
    if (!cert)
        return fail(QStringLiteral("no certificate in %1").arg(parser.value(certOption)));

    BioPtr content(BIO_new_file(QFile::encodeName(input).constData(), "rb"));
    if (!content)
        return fail(QStringLiteral("%1 cannot be read").arg(input));
    // CMS_DETACHED keeps the content out of the signature, which then covers the bytes that stay
    // in front of it. CMS_BINARY signs those bytes without line-ending translation. CMS_NOSMIMECAP
    // leaves out the S/MIME capabilities attribute.
    unsigned int flags = CMS_DETACHED | CMS_BINARY | CMS_NOSMIMECAP;
    if (parser.isSet(noCertOption))
        flags |= CMS_NOCERTS;
    if (parser.isSet(keyIdOption))
        flags |= CMS_USE_KEYID;
    CmsPtr cms(CMS_sign(cert.get(), key.get(), nullptr, content.get(), flags));
    if (!cms)
        return fail(QStringLiteral("signing failed"));
    // The first call, with a null output, only measures the encoding. The second writes into the
    // buffer and advances the cursor.
    const int length = i2d_CMS_ContentInfo(cms.get(), nullptr);
    if (length <= 0)
        return fail(QStringLiteral("the signature cannot be encoded"));
    QByteArray signature(length, '\0');
    auto* cursor = reinterpret_cast<unsigned char*>(signature.data());
    i2d_CMS_ContentInfo(cms.get(), &cursor);

    // The input is copied again from its start through a separate file, in 1 << 20 = 1048576-byte
    // chunks, until read returns 0 or less.
    QFile source(input);
    if (!source.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1 cannot be read").arg(input));
    // QSaveFile writes to a temporary file and replaces the output only on commit, so a failure
    // leaves an existing output, or the input signed in place, untouched.
    QSaveFile target(output);
    if (!target.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("%1 cannot be written").arg(output));
    std::vector<char> buffer(1 << 20);
    for (qint64 got; (got = source.read(buffer.data(), static_cast<qint64>(buffer.size()))) > 0;)
        target.write(buffer.data(), got);
    target.write(signature);
    // Layout: file bytes, then the signature, then the trailer carrying the signature's length as
    // a 32-bit number.
    target.write(ModuleSignatureTrailer::encode(static_cast<quint32>(signature.size())));
    // A signed program must stay a program.
    target.setPermissions(source.permissions());
    // commit() also fails when an earlier write to the QSaveFile failed.
    if (!target.commit())
        return fail(QStringLiteral("%1 cannot be written").arg(output));
    return 0;
}
