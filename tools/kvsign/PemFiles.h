#pragma once

#include <QString>

#include <memory>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

// What kvsign and the tests' signing fixture hold of OpenSSL, each object freed by its own
// function when its owner goes, and the keys and certificates they read from PEM files.
namespace kv::signing {

template <auto Free> struct Freer {
    template <typename T> void operator()(T* p) const { Free(p); }
};
using BioPtr = std::unique_ptr<BIO, Freer<BIO_free_all>>;
using KeyPtr = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Freer<X509_free>>;

// The private key in a PEM file; null when the file cannot be read or holds none.
KeyPtr readPemKey(const QString& file);
// The certificate in a PEM file; null when the file cannot be read or holds none.
CertPtr readPemCertificate(const QString& file);

} // namespace kv::signing
