#pragma once

#include "platform/Result.h"
#include "updater_app/core/updateinfo/UpdateGroup.h"
#include "updater_app/core/updateinfo/UpdateModule.h"

#include <optional>

// The routines the selection page runs over the groups of an update-information document.
namespace kv::updater {

// The bytes a group's files download: the <filesize> of every action of every module,
// whatever version the action belongs to; an action without one adds nothing. None gives 0.
// A size that is not a decimal number, a negative one, or a sum beyond 64 bits is an error.
kv::Result<qint64> SumModuleSizes(const ModuleList& modules);

// Whether some group of the list, or some group nested below one, is optional (<required>
// "0"). Titles are not looked at: an optional workaround group counts. None gives false.
bool HasOptionalGroup(const GroupList& groups);

// HasOptionalGroup of the group's nested groups.
bool HasOptionalSubgroup(const UpdateGroup& group);

// The first group, depth first in document order, whose gid attribute is the plain decimal
// text of gid ("7", never "07" or "+7"). None when no group has it.
std::optional<UpdateGroup> FindGroupByGid(const GroupList& groups, qint32 gid);

} // namespace kv::updater
