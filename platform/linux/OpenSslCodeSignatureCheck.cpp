#include "platform/linux/OpenSslCodeSignatureCheck.h"

#include "platform/AtomicFile.h"
#include "platform/SysPaths.h"
#include "platform/UniqueFd.h"
#include "platform/linux/ModuleSignatureTrailer.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kv::platform {

namespace {

// A signature is a few kilobytes; anything far larger is not one, and must not make us
// allocate what its length field claims.
constexpr quint32 maxSignatureBytes = 1u << 20;
constexpr std::size_t copyChunk = std::size_t{1} << 20;

template <auto Free> struct Freer {
    template <typename T> void operator()(T* p) const { Free(p); }
};
using BioPtr = std::unique_ptr<BIO, Freer<BIO_free_all>>;
using CmsPtr = std::unique_ptr<CMS_ContentInfo, Freer<CMS_ContentInfo_free>>;
using StorePtr = std::unique_ptr<X509_STORE, Freer<X509_STORE_free>>;

void freeCertificates(STACK_OF(X509) * certificates) {
    sk_X509_pop_free(certificates, X509_free);
}
using CertificatesPtr = std::unique_ptr<STACK_OF(X509), Freer<freeCertificates>>;

// OpenSSL's queued reasons, oldest first, and an empty queue for the next call.
QString opensslErrors() {
    QStringList reasons;
    while (const unsigned long code = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        reasons.append(QString::fromLatin1(text));
    }
    return reasons.join(QStringLiteral("; "));
}

CertificatesPtr loadTrustedSigners(const QString& folder) {
    CertificatesPtr certificates(sk_X509_new_null());
    const QDir dir(folder);
    const QStringList files =
        dir.entryList({QStringLiteral("*.pem"), QStringLiteral("*.crt")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        BioPtr bio(BIO_new_file(QFile::encodeName(dir.filePath(file)).constData(), "r"));
        if (!bio)
            continue;
        while (X509* certificate = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr))
            sk_X509_push(certificates.get(), certificate);
    }
    // The end of each file shows up as a "no start line" error: not a failure.
    ERR_clear_error();
    return certificates;
}

Result<void> readAllAt(int fd, char* buffer, std::size_t length, off_t offset) {
    while (length > 0) {
        const ssize_t n = ::pread(fd, buffer, length, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Error::io(QStringLiteral("the program's copy cannot be read"));
        buffer += n;
        length -= static_cast<std::size_t>(n);
        offset += n;
    }
    return {};
}

// Copies everything the source gives into target; the number of bytes.
Result<qint64> copyAll(int source, int target, const QString& path) {
    std::vector<char> buffer(copyChunk);
    qint64 total = 0;
    for (;;) {
        const ssize_t got = ::read(source, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return systemError(errno, path);
        if (got == 0)
            return total;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(target, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return systemError(errno, QStringLiteral("copy of %1").arg(path));
            done += put;
        }
        total += got;
    }
}

QString subjectOf(X509* certificate) {
    char* text = X509_NAME_oneline(X509_get_subject_name(certificate), nullptr, 0);
    const QString subject = QString::fromUtf8(text);
    OPENSSL_free(text);
    return subject;
}

} // namespace

OpenSslCodeSignatureCheck::OpenSslCodeSignatureCheck(QString trustedFolder)
    : m_trustedFolder(trustedFolder.isEmpty() ? machineTrustedFolder() : std::move(trustedFolder)) {
}

QString OpenSslCodeSignatureCheck::machineTrustedFolder() {
    return sysPath(QStringLiteral("/etc/kv/trusted-signers"));
}

Result<VerifiedProgram> OpenSslCodeSignatureCheck::verify(const QString& path) {
    UniqueFd source(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!source.valid())
        return systemError(errno, path);
    struct stat status {};
    if (::fstat(source.get(), &status) != 0)
        return systemError(errno, path);
    if (!S_ISREG(status.st_mode))
        return Error::badFormat(QStringLiteral("%1 is not a file").arg(path));

    // The private copy: from here on only these bytes count.
    UniqueFd copy(::memfd_create("kv-verified-program", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!copy.valid())
        return systemError(errno, QStringLiteral("copy of %1").arg(path));
    const auto copied = copyAll(source.get(), copy.get(), path);
    if (!copied)
        return copied.error();
    source.reset();
    const qint64 size = *copied;

    if (size < ModuleSignatureTrailer::size)
        return Error::badFormat(QStringLiteral("%1 carries no signature").arg(path));
    QByteArray tail(ModuleSignatureTrailer::size, '\0');
    if (auto read = readAllAt(copy.get(), tail.data(), static_cast<std::size_t>(tail.size()),
                              static_cast<off_t>(size - ModuleSignatureTrailer::size));
        !read)
        return read.error();
    const auto signatureLength = ModuleSignatureTrailer::decode(tail);
    if (!signatureLength)
        return Error::badFormat(QStringLiteral("%1: %2").arg(path, signatureLength.error().message));
    if (*signatureLength == 0 || *signatureLength > maxSignatureBytes ||
        qint64{*signatureLength} > size - ModuleSignatureTrailer::size)
        return Error::badFormat(QStringLiteral("%1: the signature is truncated or damaged").arg(path));
    const qint64 contentLength = size - ModuleSignatureTrailer::size - *signatureLength;
    QByteArray signature(static_cast<qsizetype>(*signatureLength), '\0');
    if (auto read = readAllAt(copy.get(), signature.data(), *signatureLength, static_cast<off_t>(contentLength)); !read)
        return read.error();

    // Cut the signature off and seal the copy: no write, growth or shrinking by anyone,
    // and no undoing of the seals. What is checked below is what will run.
    if (::ftruncate(copy.get(), static_cast<off_t>(contentLength)) != 0 ||
        ::fcntl(copy.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0)
        return systemError(errno, QStringLiteral("copy of %1").arg(path));
    // A program cannot be started while any descriptor holds it open for writing, so the
    // writable one is traded for a read-only one of the same memory file.
    const QByteArray reopen = "/proc/self/fd/" + QByteArray::number(copy.get());
    UniqueFd readOnly(::open(reopen.constData(), O_RDONLY | O_CLOEXEC));
    if (!readOnly.valid())
        return systemError(errno, QStringLiteral("copy of %1").arg(path));
    copy.reset();

    ERR_clear_error();
    BioPtr signatureBio(BIO_new_mem_buf(signature.constData(), static_cast<int>(signature.size())));
    CmsPtr cms(d2i_CMS_bio(signatureBio.get(), nullptr));
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed)
        return Error::accessDenied(QStringLiteral("%1: the signature is damaged %2").arg(path, opensslErrors()));

    const CertificatesPtr trusted = loadTrustedSigners(m_trustedFolder);
    if (sk_X509_num(trusted.get()) == 0)
        return Error::accessDenied(QStringLiteral("%1: no trusted signers in %2").arg(path, m_trustedFolder));
    StorePtr store(X509_STORE_new());
    for (int i = 0; i < sk_X509_num(trusted.get()); ++i)
        X509_STORE_add_cert(store.get(), sk_X509_value(trusted.get(), i));
    X509_VERIFY_PARAM* parameters = X509_STORE_get0_param(store.get());
    // Every trusted certificate is an anchor of its own, also one that is not self-signed.
    X509_VERIFY_PARAM_set_flags(parameters, X509_V_FLAG_PARTIAL_CHAIN);
    // CMS would ask for e-mail protection; makers' certificates are for code signing.
    X509_VERIFY_PARAM_set_purpose(parameters, X509_PURPOSE_ANY);

    BioPtr content(BIO_new_fd(readOnly.get(), BIO_NOCLOSE));
    if (CMS_verify(cms.get(), trusted.get(), store.get(), content.get(), nullptr, CMS_DETACHED | CMS_BINARY) != 1)
        return Error::accessDenied(QStringLiteral("%1: the signature does not verify: %2").arg(path, opensslErrors()));
    content.reset();
    ::lseek(readOnly.get(), 0, SEEK_SET);

    QString signer;
    if (STACK_OF(X509)* signers = CMS_get0_signers(cms.get())) {
        if (sk_X509_num(signers) > 0)
            signer = subjectOf(sk_X509_value(signers, 0));
        sk_X509_free(signers);
    }
    return VerifiedProgram(path, std::move(readOnly), signer);
}

} // namespace kv::platform
