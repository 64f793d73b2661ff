#pragma once

#include <QString>

#include <optional>

namespace kv::test {

// A self-signed certificate for 127.0.0.1 with its key, made by the openssl program at test
// time so that no key lies in the source tree. The certificate is its own authority: a client
// that trusts it (given as its CA file) accepts the server, any other client refuses it.
struct TestCertificate {
    QString certificateFile; // PEM
    QString keyFile;         // PEM, not encrypted

    // Made in folder; nullopt when the openssl program is missing or fails.
    static std::optional<TestCertificate> create(const QString& folder);
};

} // namespace kv::test
