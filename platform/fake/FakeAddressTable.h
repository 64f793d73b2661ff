#pragma once

#include "platform/AddressTable.h"

namespace kv::fake {

// An address table that holds whatever rows the test puts in it (keep them sorted, as the
// real table is).
class FakeAddressTable final : public platform::AddressTable {
public:
    bool read(std::vector<platform::AddressRow>& out) override {
        ++reads;
        if (fails) {
            out.clear();
            return false;
        }
        out = rows;
        return true;
    }

    static platform::AddressRow row(std::uint32_t index, std::uint8_t a, std::uint8_t b, std::uint8_t c,
                                    std::uint8_t d) {
        platform::AddressRow r;
        r.index = index;
        r.address = {a, b, c, d};
        r.mask = {255, 255, 255, 0};
        return r;
    }

    std::vector<platform::AddressRow> rows;
    bool fails = false;
    int reads = 0;
};

} // namespace kv::fake
