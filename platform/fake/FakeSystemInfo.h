#pragma once

#include "platform/SystemInfo.h"

namespace kv::fake {

// Reports whatever version record the test sets; by default the one of this platform.
class FakeSystemInfo final : public platform::SystemInfo {
public:
    FakeSystemInfo();
    platform::OsVersionRecord versionRecord() const override { return m_record; }
    void setRecord(const platform::OsVersionRecord& record) { m_record = record; }

private:
    platform::OsVersionRecord m_record;
};

} // namespace kv::fake
