#include "platform/linux/AclSharedAccess.h"

#include "platform/linux/AtomicFile.h"

#include <QFile>

#include <acl/libacl.h>
#include <cerrno>
#include <grp.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <vector>

namespace kv::platform {

namespace {

// Owns one access list for the length of a call.
class AclHolder final {
    Q_DISABLE_COPY_MOVE(AclHolder)

public:
    explicit AclHolder(acl_t acl)
        : m_acl(acl) {}
    ~AclHolder() {
        if (m_acl)
            acl_free(m_acl);
    }
    acl_t& get() { return m_acl; }
    void reset(acl_t acl) {
        if (m_acl)
            acl_free(m_acl);
        m_acl = acl;
    }

private:
    acl_t m_acl;
};

bool unsupported(int errorNumber) {
    return errorNumber == ENOTSUP || errorNumber == EOPNOTSUPP || errorNumber == ENOSYS;
}

Result<gid_t> usersGroup() {
    struct group entry {};
    struct group* found = nullptr;
    std::vector<char> buffer(4096);
    int rc = 0;
    while ((rc = ::getgrnam_r("users", &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (rc != 0 || !found)
        return Error::notFound(QStringLiteral("the machine has no group \"users\""));
    return found->gr_gid;
}

bool hasAll(acl_permset_t permset) {
    return acl_get_perm(permset, ACL_READ) == 1 && acl_get_perm(permset, ACL_WRITE) == 1 &&
           acl_get_perm(permset, ACL_EXECUTE) == 1;
}

// Whether the list already gives the group rwx that the mask lets through.
bool grants(acl_t acl, gid_t group) {
    bool entryFull = false;
    bool maskFull = true; // a list without a mask has no named entries to limit
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        acl_permset_t permset;
        if (acl_get_tag_type(entry, &tag) != 0 || acl_get_permset(entry, &permset) != 0)
            return false;
        if (tag == ACL_MASK) {
            maskFull = hasAll(permset);
        } else if (tag == ACL_GROUP) {
            auto* qualifier = static_cast<gid_t*>(acl_get_qualifier(entry));
            const bool ours = qualifier && *qualifier == group;
            if (qualifier)
                acl_free(qualifier);
            if (ours)
                entryFull = hasAll(permset);
        }
    }
    return entryFull && maskFull;
}

Result<void> addGroupEntry(acl_t* acl, gid_t group) {
    acl_entry_t found = nullptr;
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(*acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        if (acl_get_tag_type(entry, &tag) == 0 && tag == ACL_GROUP) {
            auto* qualifier = static_cast<gid_t*>(acl_get_qualifier(entry));
            if (qualifier && *qualifier == group)
                found = entry;
            if (qualifier)
                acl_free(qualifier);
        }
    }
    if (!found) {
        if (acl_create_entry(acl, &found) != 0 || acl_set_tag_type(found, ACL_GROUP) != 0 ||
            acl_set_qualifier(found, &group) != 0)
            return systemError(errno, QStringLiteral("adding an access entry"));
    }
    acl_permset_t permset;
    if (acl_get_permset(found, &permset) != 0 || acl_add_perm(permset, ACL_READ) != 0 ||
        acl_add_perm(permset, ACL_WRITE) != 0 || acl_add_perm(permset, ACL_EXECUTE) != 0 ||
        acl_set_permset(found, permset) != 0 || acl_calc_mask(acl) != 0)
        return systemError(errno, QStringLiteral("setting an access entry"));
    return {};
}

// One list of the item: its access list, or a folder's default list. A folder without a
// default list gets one that starts from its access list, since a default list needs the
// owner, owning group and other entries as well.
Result<void> grantIn(const QByteArray& path, acl_type_t type, gid_t group) {
    AclHolder acl(acl_get_file(path.constData(), type));
    if (!acl.get()) {
        if (unsupported(errno))
            return {};
        return systemError(errno, QFile::decodeName(path));
    }
    const bool startsEmpty = type == ACL_TYPE_DEFAULT && acl_entries(acl.get()) == 0;
    if (startsEmpty) {
        acl.reset(acl_get_file(path.constData(), ACL_TYPE_ACCESS));
        if (!acl.get())
            return systemError(errno, QFile::decodeName(path));
    }
    if (!startsEmpty && grants(acl.get(), group))
        return {};
    if (Result<void> added = addGroupEntry(&acl.get(), group); !added)
        return added;
    if (acl_set_file(path.constData(), type, acl.get()) != 0) {
        if (unsupported(errno))
            return {};
        return systemError(errno, QFile::decodeName(path));
    }
    return {};
}

} // namespace

Result<void> AclSharedAccess::grantUsersChangeAccess(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return systemError(errno, path);
    const Result<gid_t> group = usersGroup();
    if (!group)
        return group.error();
    if (Result<void> access = grantIn(native, ACL_TYPE_ACCESS, *group); !access)
        return access;
    if (S_ISDIR(st.st_mode))
        return grantIn(native, ACL_TYPE_DEFAULT, *group);
    return {};
}

} // namespace kv::platform
