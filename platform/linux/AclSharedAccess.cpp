#include "platform/linux/AclSharedAccess.h"

#include "platform/AtomicFile.h"
#include "platform/UniqueFd.h"

#include <QFile>

#include <acl/libacl.h>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>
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

// Whether the list already gives the group rwx that the mask lets through, by an entry of
// its own or as the item's owning group.
bool grants(acl_t acl, gid_t group, gid_t owningGroup) {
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
        } else if (tag == ACL_GROUP_OBJ && owningGroup == group) {
            entryFull = entryFull || hasAll(permset);
        } else if (tag == ACL_GROUP) {
            auto* qualifier = static_cast<gid_t*>(acl_get_qualifier(entry));
            const bool ours = qualifier && *qualifier == group;
            if (qualifier)
                acl_free(qualifier);
            if (ours)
                entryFull = entryFull || hasAll(permset);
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

// The access lists of the item held by a path descriptor, read and written through the
// descriptor's name in /proc, which leads to that very item whatever happens to its path
// meanwhile. A folder without a default list gets one that starts from its access list,
// since a default list needs the owner, owning group and other entries as well.
class ItemAccessLists final {
public:
    ItemAccessLists(int fd, QString itemPath)
        : m_itemPath(std::move(itemPath))
        , m_byDescriptor(QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd)) {}

    acl_t read(acl_type_t type) const { return acl_get_file(m_byDescriptor.constData(), type); }
    int write(acl_type_t type, acl_t acl) const { return acl_set_file(m_byDescriptor.constData(), type, acl); }
    int setItemMode(mode_t mode) const { return ::chmod(m_byDescriptor.constData(), mode); }
    const QString& itemPath() const { return m_itemPath; }

private:
    QString m_itemPath;
    QByteArray m_byDescriptor;
};

enum class Need { Nothing, Entry, Unsupported };

// Whether the list of this kind still lacks the group's entry.
Result<Need> needIn(const ItemAccessLists& lists, acl_type_t type, gid_t group, gid_t owningGroup) {
    AclHolder acl(lists.read(type));
    if (!acl.get())
        return unsupported(errno) ? Result<Need>(Need::Unsupported)
                                  : Result<Need>(systemError(errno, lists.itemPath()));
    if (type == ACL_TYPE_DEFAULT && acl_entries(acl.get()) == 0)
        return Need::Entry;
    return grants(acl.get(), group, owningGroup) ? Need::Nothing : Need::Entry;
}

Result<void> grantIn(const ItemAccessLists& lists, acl_type_t type, gid_t group) {
    AclHolder acl(lists.read(type));
    if (!acl.get())
        return systemError(errno, lists.itemPath());
    if (type == ACL_TYPE_DEFAULT && acl_entries(acl.get()) == 0) {
        acl.reset(lists.read(ACL_TYPE_ACCESS));
        if (!acl.get())
            return systemError(errno, lists.itemPath());
    }
    if (Result<void> added = addGroupEntry(&acl.get(), group); !added)
        return added;
    if (lists.write(type, acl.get()) != 0 && !unsupported(errno))
        return systemError(errno, lists.itemPath());
    return {};
}

Error leftAlone(const QString& path, const char* why) {
    return Error::accessDenied(path + QStringLiteral(": ") + QLatin1String(why) + QStringLiteral(", left as it is"));
}

} // namespace

Result<void> AclSharedAccess::grantUsersChangeAccess(const QString& path) {
    // The item itself, never what a link points to. A path descriptor: it opens nothing (a
    // FIFO put in the item's place cannot hold it up), and closing it leaves the record
    // locks of this process alone, which closing any other descriptor of a file drops,
    // those that SQLite holds on the open database included.
    const UniqueFd fd(::open(QFile::encodeName(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid())
        return systemError(errno, path);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return systemError(errno, path);
    if (S_ISLNK(st.st_mode))
        return leftAlone(path, "a symbolic link");
    const bool folder = S_ISDIR(st.st_mode);
    if (!folder && !S_ISREG(st.st_mode))
        return leftAlone(path, "neither a file nor a folder");
    const Result<gid_t> group = usersGroup();
    if (!group)
        return group.error();

    const ItemAccessLists lists(fd.get(), path);
    const bool owned = st.st_uid == ::geteuid();
    std::vector<acl_type_t> lacking;
    for (const acl_type_t type : {acl_type_t(ACL_TYPE_ACCESS), acl_type_t(ACL_TYPE_DEFAULT)}) {
        // A folder's default list is its owner's to give: another user asks only whether
        // the folder itself grants the access.
        if (type == ACL_TYPE_DEFAULT && (!folder || !owned))
            break;
        const Result<Need> need = needIn(lists, type, *group, st.st_gid);
        if (!need)
            return need.error();
        if (*need == Need::Unsupported)
            return {}; // a file system without access lists: nothing to share with
        if (*need == Need::Entry)
            lacking.push_back(type);
    }
    const bool sticky = (st.st_mode & S_ISVTX) != 0;
    if (lacking.empty() && (!folder || sticky || !owned))
        return {};
    // Only what this user owns: a file of someone else that a link, a second name or a
    // planted file brought here is theirs to share, also when this process could change it.
    if (!owned)
        return leftAlone(path, "belongs to another user");
    if (!folder && st.st_nlink != 1)
        return leftAlone(path, "a file with further names elsewhere");
    for (const acl_type_t type : lacking) {
        if (Result<void> granted = grantIn(lists, type, *group); !granted)
            return granted;
    }
    // Every user may add entries to a shared folder; none may remove or replace another's.
    // The mode is read anew: its group bits are the list's mask, which the grant changed.
    if (folder && !sticky) {
        if (::fstat(fd.get(), &st) != 0 || lists.setItemMode((st.st_mode & 07777) | S_ISVTX) != 0)
            return systemError(errno, path);
    }
    return {};
}

} // namespace kv::platform
