#pragma once

#include "components/FixedFileVersion.h"

#include <optional>

namespace kv {

class BinaryFile;

// The file version of a Windows program (PE32 or PE32+), as its version resource's fixed
// information holds it: resource type 16, its first name and first language, the
// VS_VERSIONINFO block and the fixed information behind its key. Downloads handed to the
// updater may be such programs. Nothing when the image has no version resource or is malformed.
std::optional<FixedFileVersion> readPeVersionResource(BinaryFile& file);

} // namespace kv
