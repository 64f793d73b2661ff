#pragma once

#include "platform/CodeSignatureCheck.h"

namespace kv::platform {

// Checks a signature appended in the kernel's module-signature layout with OpenSSL CMS.
//
// The file is first copied into a sealed memory file (memfd: no other process can open
// it, and the seals forbid every later write, also through our own descriptors); the
// signature is cut off the copy and checked against what stays, and the copy is what
// VerifiedProgram starts. So the check and the start see the same bytes, whatever happens
// to the file at its path in between.
//
// Trusted signers are the PEM certificates in $KV_SYSROOT/etc/kv/trusted-signers/ (files
// ending in .pem or .crt, several certificates per file allowed). Each is a trust anchor by
// itself: the signer is trusted when it is one of them or is issued by one of them. The
// signer's certificate may travel in the signature or, as the kernel's sign-file leaves
// it out by default, be found among the trusted ones. Every certificate of the chain must
// be valid now: without a time-stamping service a signature cannot prove when it was
// made, so a certificate past its end (or not yet valid) no longer vouches for anything.
// Revocation is not checked: no revocation list is published for these signers.
class OpenSslCodeSignatureCheck final : public CodeSignatureCheck {
public:
    // trustedFolder: empty for the machine's folder below KV_SYSROOT.
    explicit OpenSslCodeSignatureCheck(QString trustedFolder = {});

    Result<VerifiedProgram> verify(const QString& path) override;

    // The folder the trusted signers are read from.
    static QString machineTrustedFolder();

private:
    QString m_trustedFolder;
};

} // namespace kv::platform
