#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QByteArrayView>

namespace kv::platform {

// The end of a file signed in the Linux kernel's module-signature layout: the content,
// then the DER-encoded CMS signature, then this trailer: the 12-byte struct
// module_signature {algo, hash, id_type, signer_len, key_id_len, pad[3], sig_len as a
// big-endian u32} and the magic text "~Module signature appended~\n". The same layout
// the kernel's sign-file writes, so its tools and ours read each other's files.
class ModuleSignatureTrailer final {
public:
    static constexpr qsizetype structSize = 12;
    static constexpr qsizetype magicSize = 28;
    static constexpr qsizetype size = structSize + magicSize;
    // id_type of a PKCS#7 / CMS signature, the only kind the layout still carries.
    static constexpr quint8 pkcs7IdType = 2;

    // The trailer for a signature of signatureLength bytes.
    static QByteArray encode(quint32 signatureLength);
    // The signature's length from the last `size` bytes of a file. BadFormat when they are
    // no trailer (no signature at all) or one this layout does not allow.
    static Result<quint32> decode(QByteArrayView tail);
};

} // namespace kv::platform
