/*
 * Creates P-256 keys and X.509 version 3 certificates in memory with OpenSSL, writes each key and
 * certificate to numbered PEM files in the fixture's folder, and runs the kvsign program to sign a
 * file with one of those pairs. makeIdentity reads an issuer's PEM files when the spec names one,
 * so an issuer must be made before the identities it signs. A certificate with no issuer is signed
 * with its own key. An impersonating spec copies another certificate's subject, serial and subject
 * key identifier but keeps its own fresh key. The counter m_count gives each identity its own file
 * names.
 */
#include "SigningFixture.h"

#include "tools/kvsign/PemFiles.h"

#include <QFile>
#include <QProcess>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <utility>

using kv::signing::BioPtr;
using kv::signing::CertPtr;
using kv::signing::Freer;
using kv::signing::KeyPtr;

namespace {

using ContextPtr = std::unique_ptr<EVP_PKEY_CTX, Freer<EVP_PKEY_CTX_free>>;

// Any failing step ends the test run through qFatal, so callers always get a key.
KeyPtr newKey() {
    ContextPtr context(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* key = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_group_name(context.get(), "P-256") != 1 || EVP_PKEY_generate(context.get(), &key) != 1)
        qFatal("no key");
    return KeyPtr(key);
}

// The context names both certificates, which lets a value such as "hash" be worked out from the
// subject's public key. The extension is appended with -1 and then freed, because X509_add_ext
// stores a copy.
void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        qFatal("bad extension %s", value);
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

} // namespace

SigningFixture::SigningFixture(QString folder)
    : m_folder(std::move(folder)) {
}
SigningFixture::~SigningFixture() = default;

SigningFixture::Identity SigningFixture::makeIdentity(const QString& name, const CertificateSpec& spec) {
    KeyPtr key = newKey();
    CertPtr cert(X509_new());
    X509_set_version(cert.get(), X509_VERSION_3);
    X509_NAME* subject = X509_get_subject_name(cert.get());
    // A twin exists only when the spec impersonates someone and that certificate's PEM could be
    // read. Otherwise the certificate gets its own common name and the spec's serial.
    CertPtr twin = spec.impersonate ? kv::signing::readPemCertificate(spec.impersonate->cert) : nullptr;
    if (twin) {
        X509_set_subject_name(cert.get(), X509_get_subject_name(twin.get()));
        X509_set_serialNumber(cert.get(), X509_get_serialNumber(twin.get()));
    } else {
        X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(name.toUtf8().constData()), -1, -1, 0);
        ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), spec.serial);
    }
    // Days become seconds: the defaults -1 and 365 put notBefore 86400 s in the past and notAfter
    // 31536000 s ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), spec.validFromDays * 86400);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), spec.validToDays * 86400);
    X509_set_pubkey(cert.get(), key.get());

    CertPtr issuerCert = spec.issuer ? kv::signing::readPemCertificate(spec.issuer->cert) : nullptr;
    KeyPtr issuerKey = spec.issuer ? kv::signing::readPemKey(spec.issuer->key) : nullptr;
    // With no issuer the certificate signs itself, so its issuer name becomes its own subject.
    X509* signingCert = issuerCert ? issuerCert.get() : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signingCert));
    // Authorities get a critical CA:TRUE and certificate-signing usage. Other certificates get
    // only digitalSignature, plus codeSigning in the extended usage.
    addExtension(cert.get(), signingCert, NID_basic_constraints, spec.authority ? "critical,CA:TRUE" : "CA:FALSE");
    addExtension(cert.get(), signingCert, NID_key_usage,
                 spec.authority ? "critical,keyCertSign,cRLSign,digitalSignature" : "critical,digitalSignature");
    if (!spec.authority)
        addExtension(cert.get(), signingCert, NID_ext_key_usage, "codeSigning");
    // The twin's raw key identifier is copied with flag 0, which adds it only if absent. This is
    // why --key-id points at the impersonated signer even though the key differs.
    if (twin) {
        const ASN1_OCTET_STRING* id = X509_get0_subject_key_id(twin.get());
        X509_add1_ext_i2d(cert.get(), NID_subject_key_identifier, const_cast<ASN1_OCTET_STRING*>(id), 0, 0);
    } else {
        addExtension(cert.get(), signingCert, NID_subject_key_identifier, "hash");
    }
    // Signed with SHA-256 by the issuer's key when one was read, else by the new key itself.
    X509_sign(cert.get(), issuerKey ? issuerKey.get() : key.get(), EVP_sha256());

    // The counter is raised before naming, so the first identity gets key1.pem and cert1.pem.
    ++m_count;
    Identity identity{m_folder + QStringLiteral("/key%1.pem").arg(m_count),
                      m_folder + QStringLiteral("/cert%1.pem").arg(m_count)};
    BioPtr keyOut(BIO_new_file(QFile::encodeName(identity.key).constData(), "w"));
    // The private key is written without a cipher, so kvsign can read it with no passphrase.
    PEM_write_bio_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    BioPtr certOut(BIO_new_file(QFile::encodeName(identity.cert).constData(), "w"));
    PEM_write_bio_X509(certOut.get(), cert.get());
    return identity;
}

bool SigningFixture::sign(const Identity& signer, const QString& file, const QString& output,
                          const QStringList& options) {
    QProcess kvsign;
    // kvsign's error output reaches the test log directly; its standard output is captured and not
    // read.
    kvsign.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    kvsign.start(QStringLiteral(KVSIGN_PATH),
                 QStringList{QStringLiteral("--key"), signer.key, QStringLiteral("--cert"), signer.cert} + options +
                     QStringList{file, output});
    // Success needs kvsign to finish within 30 s, exit normally and return 0. A timeout, a crash
    // or any other exit code counts as failure.
    return kvsign.waitForFinished(30000) && kvsign.exitStatus() == QProcess::NormalExit && kvsign.exitCode() == 0;
}
