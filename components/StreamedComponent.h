#pragma once

#include "platform/Result.h"

class QIODevice;

namespace kv {

// A component that can write itself as a binary component stream ("TPF0"), the form in
// which components travel to other programs.
class StreamedComponent {
public:
    virtual ~StreamedComponent() = default;
    virtual Result<void> writeComponent(QIODevice& stream) const = 0;
};

} // namespace kv
