/*
 * Builds posix_spawn attributes that start the child with an empty signal mask and every signal at
 * its default action, adding whatever flags the caller passes; the destructor releases them.
 */
#include "platform/linux/SpawnAttributes.h"

#include <csignal>

namespace kv::platform {

SpawnAttributes::SpawnAttributes(short extraFlags) {
    posix_spawnattr_init(&m_attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&m_attributes, &none);
    posix_spawnattr_setsigdefault(&m_attributes, &all);
    posix_spawnattr_setflags(&m_attributes,
                             static_cast<short>(POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | extraFlags));
}

SpawnAttributes::~SpawnAttributes() {
    posix_spawnattr_destroy(&m_attributes);
}

} // namespace kv::platform
