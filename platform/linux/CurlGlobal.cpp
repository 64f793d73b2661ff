#include "platform/linux/CurlGlobal.h"

#include <curl/curl.h>

namespace kv::platform::curlglobal {

namespace {

// A function-local static is constructed exactly once even when several threads make their
// first client at the same moment; its destructor runs at exit, after every client is gone.
class Library final {
public:
    Library()
        : m_ok(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {}
    ~Library() {
        if (m_ok)
            curl_global_cleanup();
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool ok() const { return m_ok; }

private:
    bool m_ok;
};

} // namespace

bool ensureInitialised() {
    static const Library library;
    return library.ok();
}

} // namespace kv::platform::curlglobal
