#pragma once

#include "platform/Clock.h"

namespace kv::platform {

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace kv::platform
