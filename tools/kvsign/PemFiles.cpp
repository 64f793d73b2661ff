/*
 * Opens the PEM file through a BIO that BioPtr frees on return, reads the first private key or
 * certificate with no passphrase given, and returns null if either the opening or the reading
 * fails.
 */
#include "tools/kvsign/PemFiles.h"

#include <QFile>

#include <openssl/pem.h>

namespace kv::signing {

KeyPtr readPemKey(const QString& file) {
    const BioPtr bio(BIO_new_file(QFile::encodeName(file).constData(), "r"));
    return KeyPtr(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

CertPtr readPemCertificate(const QString& file) {
    const BioPtr bio(BIO_new_file(QFile::encodeName(file).constData(), "r"));
    return CertPtr(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

} // namespace kv::signing
