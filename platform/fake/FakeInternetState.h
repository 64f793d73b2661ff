#pragma once

#include "platform/InternetState.h"

namespace kv::fake {

// The connection state as the test sets it: online over a LAN until told otherwise.
class FakeInternetState final : public platform::InternetState {
public:
    bool query(Flags& result) override {
        ++queries;
        result = flags;
        return reports;
    }

    void setOnline(bool online) { flags = online ? Flags(Configured | Lan) : Flags(Configured | Offline); }

    bool reports = true; // false: the system could not tell
    Flags flags = Flags(Configured | Lan);
    int queries = 0;
};

} // namespace kv::fake
