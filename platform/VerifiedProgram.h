#pragma once

#include "platform/UniqueFd.h"

#include <QString>

namespace kv::platform {

// A program whose code signature has been checked, held as an open, sealed copy of
// exactly the bytes that were checked. Starting it runs that copy, so whatever happens
// at its path after the check (another process replacing or rewriting the file) cannot
// change what runs. The path stays the program's name and gives its working folder.
class VerifiedProgram final {
public:
    // An invalid descriptor where a test double stands in for the check.
    VerifiedProgram(QString path, UniqueFd descriptor, QString signer);
    ~VerifiedProgram() = default;
    VerifiedProgram(VerifiedProgram&& other) noexcept = default;
    VerifiedProgram& operator=(VerifiedProgram&& other) noexcept = default;
    VerifiedProgram(const VerifiedProgram&) = delete;
    VerifiedProgram& operator=(const VerifiedProgram&) = delete;

    const QString& path() const { return m_path; }
    // Read-only descriptor of the sealed copy; -1 when there is none.
    int descriptor() const { return m_descriptor.get(); }
    // The signing certificate's subject, for the log.
    const QString& signer() const { return m_signer; }

private:
    QString m_path;
    UniqueFd m_descriptor;
    QString m_signer;
};

} // namespace kv::platform
