#pragma once

namespace kv {

// How long the session store waits for a database that another instance holds.
struct SessionStoreOptions {
    // The store's lock retries, 15 times 100 ms apart, as SQLite's busy timeout.
    int busyTimeoutMs = 1500;
    // How many busy timeouts the start waits before it goes on with the table unverified.
    int startAttempts = 10;
};

} // namespace kv
