#include "counter_app/core/settings/SettingsTable.h"

#include "counter_app/core/settings/SettingsRanges.h"
#include "counter_app/core/settings/StoredSettings.h"
#include "counter_app/core/text/CounterLanguage.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>

namespace kv::settingsTable {

namespace {

using platform::Hive;
constexpr Hive machine = Hive::LocalMachine;
constexpr Hive user = Hive::CurrentUser;
constexpr int never = Setting<bool>::NeverSaved;
constexpr std::nullopt_t keep = std::nullopt;
constexpr std::nullopt_t unbounded = std::nullopt;

using namespace Qt::StringLiterals;

// The spans the page's controls keep; a language beyond the known ones starts with the first.
constexpr SettingRange minutes{SettingsRanges::MinutesMin, SettingsRanges::MinutesMax, std::nullopt};
constexpr SettingRange opacity{SettingsRanges::OpacityMin, SettingsRanges::OpacityMax, std::nullopt, true};
constexpr qint64 german = qint64(CounterLanguage::German);
constexpr SettingRange language{german, CounterLanguageCount, german};
// The gauge divides by the highest bit rate: it is never below 1.
constexpr SettingRange bitRate{1, std::numeric_limits<quint32>::max(), std::nullopt};

// Machine-wide values say what is monitored and what the monthly allowance is; the per-user
// values say how the program looks and warns. The rows stand in the order the load reads
// them; the last column is the order a save writes them, where the machine's Autostart comes
// first. A default of keep leaves the field as it was: the user's Language then is the
// machine's, the status window's left edge the one the caller worked out (the top right of
// the work area), the connection type the running one. Statuswindow Visible is saved from
// whether the status window shows at the moment of saving.
using S = StoredSettings;
// clang-format off
const auto table = std::make_tuple(
    //               hive     name                             fills                          default  range      saved
    Setting<quint8> {machine, u"Language"_s,                   &S::FLanguage,                 german, unbounded, never},
    Setting<QString>{machine, u"MonitorConnectionName"_s,      &S::monitorConnectionName,     u""_s,  unbounded, 1},
    Setting<quint32>{machine, u"MonitorConnectionType"_s,      &S::connectionType,            keep,   unbounded, 2},
    Setting<bool>   {machine, u"Download Month"_s,             &S::FDownloadMonth,            false,  unbounded, 3},
    Setting<qint64> {machine, u"Download Month Volume"_s,      &S::FDownloadMonthVolume,      0,      unbounded, 4},
    Setting<bool>   {machine, u"Alert Limit"_s,                &S::FAlertLimit,               false,  unbounded, 5},
    Setting<qint64> {machine, u"Alert Limit Volume"_s,         &S::FAlertLimitVolume,         0,      unbounded, 6},
    Setting<bool>   {machine, u"Autostart"_s,                  &S::FAutostart,                true,   unbounded, 0},

    Setting<quint8> {user,    u"Language"_s,                   &S::FLanguage,                 keep,   language,  0},
    Setting<bool>   {user,    u"Extended Statuswindow"_s,      &S::FExtendedStatuswindow,     true,   unbounded, 1},
    Setting<bool>   {user,    u"Transparency"_s,               &S::FTransparency,             false,  unbounded, 2},
    Setting<quint8> {user,    u"Transparency Level"_s,         &S::FTransparencyLevel,        200,    opacity,   3},
    Setting<bool>   {user,    u"Autoview Statuswindow"_s,      &S::FAutoviewStatuswindow,     false,  unbounded, 4},
    Setting<qint32> {user,    u"Autoview Statuswindow Time"_s, &S::FAutoviewStatuswindowTime, 15,     minutes,   5},
    Setting<bool>   {user,    u"Alert Online"_s,               &S::FAlertOnline,              false,  unbounded, 6},
    Setting<qint32> {user,    u"Alert Onlinetime"_s,           &S::FAlertOnlinetime,          30,     minutes,   7},
    Setting<bool>   {user,    u"Statuswindow Visible"_s,       &S::FStatuswindowVisible,      true,   unbounded, 8},
    Setting<qint32> {user,    u"Statuswindowposition Left"_s,  &S::statusLeft,                keep,   unbounded, 9},
    Setting<qint32> {user,    u"Statuswindowposition Top"_s,   &S::statusTop,                 1,      unbounded, 10},
    Setting<quint32>{user,    u"Maximum BPS"_s,                &S::maxBps,                    1,      bitRate,   11},
    Setting<quint8> {user,    u"SummaryType"_s,                &S::FSummaryType,              0,      unbounded, 12});
// clang-format on

template <typename Visit> void forEachRow(Visit&& visit) {
    std::apply([&](const auto&... row) { (visit(row), ...); }, table);
}

} // namespace

void load(Hive hive, const SettingsReader& values, StoredSettings& settings, const SettingsLoadContext& context) {
    forEachRow([&](const auto& row) {
        if (row.hive == hive)
            row.load(values, settings, context);
    });
}

QList<platform::NamedValue> toSave(Hive hive, const StoredSettings& settings) {
    QList<std::pair<int, platform::NamedValue>> saved;
    forEachRow([&](const auto& row) {
        if (row.hive == hive && row.savedAt != never)
            saved.append({row.savedAt, {row.name, row.stored(settings)}});
    });
    std::sort(saved.begin(), saved.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<platform::NamedValue> values;
    values.reserve(saved.size());
    for (auto& [position, value] : saved)
        values.append(std::move(value));
    return values;
}

} // namespace kv::settingsTable
