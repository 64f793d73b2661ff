#pragma once

#include <QString>

namespace kv::platform {

// A program whose code signature has been checked, held as an open, sealed copy of
// exactly the bytes that were checked. Starting it runs that copy, so whatever happens
// at its path after the check (another process replacing or rewriting the file) cannot
// change what runs. The path stays the program's name and gives its working folder.
class VerifiedProgram final {
public:
    // Takes ownership of descriptor (-1 where a test double stands in for the check).
    VerifiedProgram(QString path, int descriptor, QString signer);
    ~VerifiedProgram();
    VerifiedProgram(VerifiedProgram&& other) noexcept;
    VerifiedProgram& operator=(VerifiedProgram&& other) noexcept;
    VerifiedProgram(const VerifiedProgram&) = delete;
    VerifiedProgram& operator=(const VerifiedProgram&) = delete;

    const QString& path() const { return m_path; }
    // Read-only descriptor of the sealed copy; -1 when there is none.
    int descriptor() const { return m_descriptor; }
    // The signing certificate's subject, for the log.
    const QString& signer() const { return m_signer; }

private:
    QString m_path;
    int m_descriptor = -1;
    QString m_signer;
};

} // namespace kv::platform
