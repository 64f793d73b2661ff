#pragma once

#include "platform/Result.h"

#include <QString>

#include <memory>

namespace kv::updater {

// The folder an archive is unpacked into: made new (never one that was there before,
// which someone else could have prepared), open to this user only, and removed with all
// it holds when the object goes, whatever happened in between.
class ExtractionFolder final {
    Q_DISABLE_COPY_MOVE(ExtractionFolder)

public:
    static Result<std::unique_ptr<ExtractionFolder>> create(const QString& path);
    ~ExtractionFolder();

    const QString& path() const { return m_path; }

private:
    explicit ExtractionFolder(QString path);

    QString m_path;
};

} // namespace kv::updater
