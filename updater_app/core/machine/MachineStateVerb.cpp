/*
 * Maps the privileged helper's verbs to and from their command-line names through one table, and
 * runs one parsed verb on a MachineStateWriter. name and parse both walk the same table, so a verb
 * that is in the enum but not in the table has an empty name and can never be parsed. run checks
 * how the helper was started, then the argument count and the verb, then performs exactly one
 * write, turning each outcome into an exit code and, on failure, a message in errors.
 */
#include "updater_app/core/machine/MachineStateVerb.h"

#include "platform/Elevation.h"
#include "updater_app/core/base/MachineStateWriter.h"

namespace kv::updater {

namespace {
struct Known {
    MachineStateVerb::Verb verb;
    const char* name;
};
// The single source of the helper's command-line words: name, parse and the usage message all read
// it.
constexpr Known verbs[] = {
    {MachineStateVerb::Verb::RecordLastUpdate, "record-lastupdate"},
    {MachineStateVerb::Verb::CreateClientId, "create-clientid"},
    {MachineStateVerb::Verb::RefreshConfigCopy, "refresh-config"},
    {MachineStateVerb::Verb::RefreshConfigCopyOrDefault, "refresh-config-or-default"},
};
} // namespace

QString MachineStateVerb::name(Verb verb) {
    for (const Known& known : verbs) {
        if (known.verb == verb)
            return QString::fromLatin1(known.name);
    }
    // An empty string for a verb not in the table.
    return {};
}

std::optional<MachineStateVerb::Verb> MachineStateVerb::parse(const QString& text) {
    for (const Known& known : verbs) {
        // Exact, case-sensitive match: "Record-LastUpdate" does not parse.
        if (text == QLatin1StringView(known.name))
            return known.verb;
    }
    return std::nullopt;
}

int MachineStateVerb::run(const QStringList& arguments, const platform::Elevation& elevation,
                          MachineStateWriter& writer, QString& errors) {
    // Root started by pkexec for a user: anything else (a user calling it directly, an
    // administrator's shell) has no business here and would only bypass the polkit action.
    if (!elevation.isAdministrator() || !elevation.requestingUser()) {
        errors = QStringLiteral("runs only through pkexec, as root on behalf of a user");
        return NotUnderPkexec;
    }
    // Anything but exactly one argument counts as an unknown verb: no argument, or
    // "record-lastupdate extra", yields Usage just as an unknown word does.
    const std::optional<Verb> verb = arguments.size() == 1 ? parse(arguments.first()) : std::nullopt;
    if (!verb) {
        QStringList names;
        for (const Known& known : verbs)
            names.append(QString::fromLatin1(known.name));
        // Example: "usage: one of record-lastupdate, create-clientid, refresh-config,
        // refresh-config-or-default".
        errors = QStringLiteral("usage: one of %1").arg(names.join(QStringLiteral(", ")));
        return Usage;
    }
    // The create-clientid case assigns done only on failure, so a successful id leaves done as
    // constructed here and the helper exits with Done.
    Result<void> done;
    switch (*verb) {
    case Verb::RecordLastUpdate:
        done = writer.recordLastUpdate();
        break;
    case Verb::CreateClientId:
        // The id itself is dropped: the caller learns only success or failure, through the exit
        // code.
        if (const Result<QString> id = writer.ensureClientId(); !id)
            done = id.error();
        break;
    case Verb::RefreshConfigCopy:
        done = writer.refreshConfigCopy(MachineStateWriter::ConfigAddress::Configured);
        break;
    case Verb::RefreshConfigCopyOrDefault:
        done = writer.refreshConfigCopy(MachineStateWriter::ConfigAddress::ConfiguredOrDefault);
        break;
    }
    // errors receives the writer's own message unchanged.
    if (!done) {
        errors = done.error().message;
        return WriteFailed;
    }
    return Done;
}

} // namespace kv::updater
