#include "updater_app/core/install/InstallProgress.h"

#include "components/i18n/LanguageDispatcher.h"
#include "updater_app/core/base/FormatByteSize.h"

#include <algorithm>
#include <cmath>

namespace kv::updater {

std::optional<int> progressPercent(qint64 doneBytes, qint64 totalBytes) {
    if (totalBytes <= 0)
        return std::nullopt;
    // nearbyint rounds in the default mode, to nearest with halves to even.
    const double position = std::nearbyint(100.0 / double(totalBytes) * double(doneBytes));
    return int(std::clamp(position, 0.0, 100.0));
}

QString progressLabel(qint64 doneBytes, qint64 totalBytes) {
    QString text = kv::tr("T_frame_update.IDS_11");
    // The template has two "%s": the loaded size, then the total, filled in that order.
    const qsizetype first = text.indexOf(QStringLiteral("%s"));
    if (first < 0)
        return text;
    const QString done = FormatByteSize(doneBytes);
    text.replace(first, 2, done);
    const qsizetype second = text.indexOf(QStringLiteral("%s"), first + done.size());
    if (second >= 0)
        text.replace(second, 2, FormatByteSize(totalBytes));
    return text;
}

} // namespace kv::updater
