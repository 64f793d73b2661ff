/*
 * Starts from a record marked valid, extended part included, with fixed identity and version
 * values that setRecord replaces.
 */
#include "platform/fake/FakeSystemInfo.h"

namespace kv::fake {

FakeSystemInfo::FakeSystemInfo() {
    m_record.valid = true;
    m_record.extendedValid = true;
    m_record.platformId = platform::OsVersionRecord::WinNT;
    m_record.major = 6;
    m_record.minor = 0;
    m_record.build = 6002;
    m_record.productType = platform::OsVersionRecord::Workstation;
    m_record.edition = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
}

} // namespace kv::fake
