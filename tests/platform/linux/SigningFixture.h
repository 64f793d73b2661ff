#pragma once

#include <QStringList>

#include <memory>

// Keys and certificates made at test time with OpenSSL, written as PEM files, and files
// signed with them through the kvsign tool, as a maker would sign them.
class SigningFixture final {
    Q_DISABLE_COPY_MOVE(SigningFixture)

public:
    struct Identity {
        QString key;  // PEM file of the private key
        QString cert; // PEM file of its certificate
    };

    struct CertificateSpec {
        long serial = 1;
        long validFromDays = -1; // relative to now
        long validToDays = 365;
        const Identity* issuer = nullptr; // self-signed when none
        bool authority = false;           // may issue certificates
        // Borrow this certificate's subject, serial and key identifier (with another key):
        // a forgery that names a trusted signer.
        const Identity* impersonate = nullptr;
    };

    explicit SigningFixture(QString folder);
    ~SigningFixture();

    // A new key and a certificate for it, with this common name.
    Identity makeIdentity(const QString& name, const CertificateSpec& spec);
    // Runs kvsign; true when it succeeded.
    static bool sign(const Identity& signer, const QString& file, const QString& output,
                     const QStringList& options = {});

private:
    QString m_folder;
    int m_count = 0;
};
