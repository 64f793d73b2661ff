#pragma once

namespace kv::platform::curlglobal {

// libcurl's process-wide set-up (TLS library, resolver), done once by whichever thread makes
// the first client and kept until the process ends. False when it failed; every transfer
// then reports that instead of running on a half-initialised library.
bool ensureInitialised();

} // namespace kv::platform::curlglobal
