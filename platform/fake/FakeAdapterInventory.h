#pragma once

#include "platform/AdapterInventory.h"

namespace kv::fake {

// The adapters and configurations the test puts in, listed in that order. A query can be
// made to fail; a property fails or is null through AdapterInstance itself.
class FakeAdapterInventory final : public platform::AdapterInventory {
public:
    Result<QList<platform::AdapterInstance>> instances(AdapterClass adapterClass) override;

    QList<platform::AdapterInstance> adapters;
    QList<platform::AdapterInstance> configurations;
    bool adapterQueryFails = false;
    bool configurationQueryFails = false;
    QString failureMessage = QStringLiteral("The inventory service is not running");
    int queries = 0;
};

} // namespace kv::fake
