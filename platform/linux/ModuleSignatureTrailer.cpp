#include "platform/linux/ModuleSignatureTrailer.h"

#include <QtEndian>

namespace kv::platform {

namespace {
constexpr char magic[] = "~Module signature appended~\n";
static_assert(sizeof(magic) - 1 == ModuleSignatureTrailer::magicSize);
} // namespace

QByteArray ModuleSignatureTrailer::encode(quint32 signatureLength) {
    QByteArray trailer(structSize, '\0');
    trailer[2] = static_cast<char>(pkcs7IdType);
    qToBigEndian(signatureLength, trailer.data() + 8);
    trailer.append(magic, magicSize);
    return trailer;
}

Result<quint32> ModuleSignatureTrailer::decode(QByteArrayView tail) {
    if (tail.size() != size || tail.sliced(structSize) != QByteArrayView(magic, magicSize))
        return Error::badFormat(QStringLiteral("the file carries no signature"));
    // For a CMS signature the signer and key are named inside it, so the kernel requires
    // every other field to be zero; a trailer that sets them was not written for it.
    const char* fields = tail.data();
    if (static_cast<quint8>(fields[2]) != pkcs7IdType)
        return Error::badFormat(QStringLiteral("the signature is not a CMS signature"));
    for (int i : {0, 1, 3, 4, 5, 6, 7}) {
        if (fields[i] != 0)
            return Error::badFormat(QStringLiteral("the signature's trailer is damaged"));
    }
    return qFromBigEndian<quint32>(fields + 8);
}

} // namespace kv::platform
