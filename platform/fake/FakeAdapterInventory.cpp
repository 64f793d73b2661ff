/*
 * Counts every query, failing ones included, and answers from the list that matches the class.
 */
#include "platform/fake/FakeAdapterInventory.h"

namespace kv::fake {

Result<QList<platform::AdapterInstance>> FakeAdapterInventory::instances(AdapterClass adapterClass) {
    ++queries;
    // Any other class reads the configurations.
    const bool adapterClassAsked = adapterClass == AdapterClass::Win32_NetworkAdapter;
    if (adapterClassAsked ? adapterQueryFails : configurationQueryFails)
        return Error::failed(failureMessage);
    return adapterClassAsked ? adapters : configurations;
}

} // namespace kv::fake
