#pragma once

#include "platform/InterfaceTable.h"

namespace kv::fake {

// An interface table that holds whatever rows the test puts in it.
class FakeInterfaceTable final : public platform::InterfaceTable {
public:
    bool read(std::vector<platform::InterfaceRow>& out) override {
        ++reads;
        if (fails) {
            out.clear();
            return false;
        }
        out = rows; // reuses out's storage; descriptions are shared, not copied
        return true;
    }

    std::vector<platform::InterfaceRow> rows;
    bool fails = false;
    int reads = 0;
};

} // namespace kv::fake
