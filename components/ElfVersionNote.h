#pragma once

#include "components/FixedFileVersion.h"

#include <optional>

namespace kv {

class BinaryFile;

// The version note that the build stamps into every executable of ours: owner "KVVersion",
// type 1, two 32-bit words in the file's byte order (the fixed file version's two words).
// Found through the section headers, and through the PT_NOTE segments where the section
// headers were stripped. ELF of either word size and byte order; nothing when absent or malformed.
std::optional<FixedFileVersion> readElfVersionNote(BinaryFile& file);

} // namespace kv
