/*
 * Walks the update information's groups and modules. It sums the declared file sizes of a module
 * list, with an overflow check. It also searches group trees depth first for an optional group or
 * for a group with a given gid, recursing into each group's subgroups. HasOptionalGroup and
 * HasOptionalSubgroup call each other to descend the tree.
 */
#include "updater_app/core/updateinfo/UpdateInfoRoutines.h"

#include <limits>

namespace kv::updater {

kv::Result<qint64> SumModuleSizes(const ModuleList& modules) {
    qint64 sum = 0;
    for (const UpdateModule module : modules) {
        for (const ModuleAction action : module.actions()) {
            if (!action.hasFileSize())
                continue;
            const auto size = action.fileSize();
            if (!size)
                return size.error();
            // Compared as max minus sum so that the test itself cannot overflow: with sum at max -
            // 5, a size of 6 is refused while a size of 5 still fits.
            if (*size > std::numeric_limits<qint64>::max() - sum)
                return Error::badFormat(QStringLiteral("The update information is bad: its file sizes add up to more "
                                                       "than 64 bits can hold."));
            sum += *size;
        }
    }
    return sum;
}

bool HasOptionalGroup(const GroupList& groups) {
    for (const UpdateGroup group : groups) {
        if (group.isOptional() || HasOptionalSubgroup(group))
            return true;
    }
    return false;
}

bool HasOptionalSubgroup(const UpdateGroup& group) {
    return HasOptionalGroup(group.subgroups());
}

std::optional<UpdateGroup> FindGroupByGid(const GroupList& groups, qint32 gid) {
    // The gid is matched as text, so an attribute "7" matches 7 while "07" does not.
    const QString text = QString::number(gid);
    for (const UpdateGroup group : groups) {
        if (group.gid() == text)
            return group;
        if (auto nested = FindGroupByGid(group.subgroups(), gid))
            return nested;
    }
    return std::nullopt;
}

} // namespace kv::updater
