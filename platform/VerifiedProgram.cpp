/*
 * Takes ownership of the path, the checked copy's descriptor and the signer by moving each in.
 */
#include "platform/VerifiedProgram.h"

#include <utility>

namespace kv::platform {

VerifiedProgram::VerifiedProgram(QString path, UniqueFd descriptor, QString signer)
    : m_path(std::move(path))
    , m_descriptor(std::move(descriptor))
    , m_signer(std::move(signer)) {
}

} // namespace kv::platform
