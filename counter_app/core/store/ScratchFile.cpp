#include "counter_app/core/store/ScratchFile.h"

#include "counter_app/core/store/SessionFiles.h"

namespace kv {

ScratchFile::~ScratchFile() {
    // Removed while still locked, so no other instance ever sees it unlocked.
    if (!m_placed)
        SessionFiles::removeWithCompanions(m_path);
}

} // namespace kv
