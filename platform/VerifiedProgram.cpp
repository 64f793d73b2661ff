#include "platform/VerifiedProgram.h"

#include <unistd.h>
#include <utility>

namespace kv::platform {

VerifiedProgram::VerifiedProgram(QString path, int descriptor, QString signer)
    : m_path(std::move(path))
    , m_descriptor(descriptor)
    , m_signer(std::move(signer)) {
}

VerifiedProgram::~VerifiedProgram() {
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

VerifiedProgram::VerifiedProgram(VerifiedProgram&& other) noexcept
    : m_path(std::move(other.m_path))
    , m_descriptor(std::exchange(other.m_descriptor, -1))
    , m_signer(std::move(other.m_signer)) {
}

VerifiedProgram& VerifiedProgram::operator=(VerifiedProgram&& other) noexcept {
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_path = std::move(other.m_path);
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_signer = std::move(other.m_signer);
    }
    return *this;
}

} // namespace kv::platform
