#pragma once

#include "platform/CodeSignatureCheck.h"

#include <QSet>
#include <QStringList>

namespace kv::fake {

// Trusts exactly the paths the test names; every other file is refused as unsigned.
class FakeCodeSignatureCheck final : public platform::CodeSignatureCheck {
public:
    Result<platform::VerifiedProgram> verify(const QString& path) override {
        m_checked.append(path);
        if (!m_trusted.contains(path))
            return Error::accessDenied(QStringLiteral("%1: the signature does not verify").arg(path));
        return platform::VerifiedProgram(path, platform::UniqueFd(), QStringLiteral("CN=fake signer"));
    }

    void trust(const QString& path) { m_trusted.insert(path); }
    const QStringList& checked() const { return m_checked; }

private:
    QSet<QString> m_trusted;
    QStringList m_checked;
};

} // namespace kv::fake
