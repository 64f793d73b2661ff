#pragma once

#include "platform/Result.h"
#include "platform/registry/Hive.h"
#include "platform/registry/RegistryHive.h"

#include <QStringList>

#include <functional>

namespace kv::platform {

// Where the two hives live. Several processes share them, so the unit of work is the
// whole hive: a reader gets a consistent snapshot, a writer changes a fresh copy of the
// current content and the store puts it in place as one step, with no other writer in
// between, so concurrent writers of different values lose nothing.
class RegistryStore {
public:
    // Changes the hive in place; an error leaves the stored hive as it was. It runs while
    // the hive is held exclusively, so it must not use the store itself.
    using Change = std::function<Result<void>(RegistryHive&)>;

    virtual ~RegistryStore() = default;

    // The hive as it is now; a hive that was never written is empty.
    virtual Result<RegistryHive> read(Hive hive) const = 0;
    // Reads the current hive, applies the change and stores the result, all under one
    // exclusive hold of the hive. AccessDenied when this process may not write it.
    virtual Result<void> modify(Hive hive, const Change& change) = 0;
    // Whether this process may write the hive at all (an ordinary user may not write
    // the machine-wide one).
    virtual bool mayWrite(Hive hive) const = 0;
    // What the writes since the last call put right, one line each for the caller's log: a
    // hive stored with a line that could not be read is read as far as it can be, and a write
    // keeps the damaged copy aside under a new name and stores the hive anew, so that this
    // write and the later ones succeed. A store that keeps no files has nothing to tell.
    virtual QStringList takeRepairs() { return {}; }
};

} // namespace kv::platform
