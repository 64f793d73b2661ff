#pragma once

#include "platform/UniqueFd.h"

#include <QByteArrayView>
#include <QtGlobal>

#include <cstddef>

namespace kv::platform {

// Shared-memory blocks as memory files (memfd): one descriptor per block, which can be
// duplicated, handed to another process and mapped there.
namespace MemoryBlock {

// A new zero-filled block of `size` bytes; invalid on failure.
UniqueFd create(quint32 size);
// Another descriptor of the same block; invalid on failure.
UniqueFd duplicate(int block);
// A block travels sealed against resizing: a receiver may then map it without fearing
// that the sender truncates it under the receiver's reads.
bool seal(int block);

// A read-write view of the whole block, its length in `length`; null on failure.
uchar* mapWritable(int block, std::size_t& length);
bool unmap(uchar* view, std::size_t length);

// A read-only view of a block that came from another program. Its type, size and seals
// are checked first, as that program could otherwise pull the memory from under us.
class SealedView final {
    Q_DISABLE_COPY_MOVE(SealedView)

public:
    explicit SealedView(int block);
    ~SealedView();

    bool valid() const { return m_view != nullptr; }
    QByteArrayView bytes() const;

private:
    const uchar* m_view = nullptr;
    std::size_t m_length = 0;
};

} // namespace MemoryBlock

} // namespace kv::platform
