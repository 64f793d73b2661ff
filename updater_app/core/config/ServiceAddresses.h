#pragma once

#include <QString>

namespace kv {

// The three addresses the configuration document gives the updater. Each connection
// attempt and each proxy works on its own copy, so a configuration fetched anew on one
// thread never changes an address another thread is using.
struct ServiceAddresses {
    QString defWSDL; // the service description through which the client binds
    QString defURL;  // the service's endpoint address; kept, no binding uses it
    QString defHTTP; // base address of the downloads: a file's address is defHTTP + its name

    friend bool operator==(const ServiceAddresses&, const ServiceAddresses&) = default;
};

} // namespace kv
