#pragma once

#include <QByteArray>
#include <QFile>

#include <optional>

namespace kv {

// Read-only access to ranges of an executable whose offsets and sizes come from the file itself.
// Only ranges that lie wholly inside the file and stay below a small cap are read, so a forged
// header can neither send us past the end nor make us allocate gigabytes; ranges are read on
// demand, never the whole file (downloads may be large).
class BinaryFile final {
    Q_DISABLE_COPY_MOVE(BinaryFile)

public:
    // Larger than any table or block the version readers need (65536 section headers of 64 bytes).
    static constexpr quint64 MaxRead = quint64{4} << 20;

    // Only regular files are opened: a FIFO or a device would block or never end.
    explicit BinaryFile(const QString& fileName);

    bool isOpen() const { return m_file.isOpen(); }
    quint64 size() const { return m_size; }

    // The bytes [offset, offset + length), or nothing when the range leaves the file, exceeds
    // MaxRead or the file shrank under us.
    std::optional<QByteArray> read(quint64 offset, quint64 length);

private:
    QFile m_file;
    quint64 m_size = 0;
};

} // namespace kv
