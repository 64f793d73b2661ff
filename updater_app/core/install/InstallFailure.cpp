/*
 * Turns a failure kind and its subject into the text the user reads, using a template in the
 * wizard's language. It also pairs that text with the technical error's code after logging the
 * technical message.
 */
#include "updater_app/core/install/InstallFailure.h"

#include "updater_app/core/base/FillTemplate.h"
#include "updater_app/core/base/FormatByteSize.h"
#include "updater_app/core/base/UpdaterLog.h"
#include "updater_app/core/install/NameText.h"

namespace kv::updater {

QString failureText(FailureKind kind, const FailureSubject& subject) {
    const QString application = nametext::visible(subject.application);
    const QString file = nametext::visible(subject.file);
    switch (kind) {
    case FailureKind::DownloadFailed:
        return fillTemplate("T_frame_update.msgDownloadFailed", {application, file});
    case FailureKind::SignatureNotVerified:
        return fillTemplate("T_frame_update.msgSignatureNotVerified", {application, file});
    case FailureKind::PathRefused:
        return fillTemplate("T_frame_update.msgPathRefused", {application, file});
    case FailureKind::NoSpace:
        // Only NoSpace uses the byte counts, formatted for reading, as the third and fourth
        // template arguments.
        return fillTemplate("T_frame_update.msgNoSpace", {application, file, FormatByteSize(subject.neededBytes),
                                                          FormatByteSize(subject.freeBytes)});
    case FailureKind::BadUpdateInformation:
        return fillTemplate("T_frame_update.msgBadUpdateInfo", {application});
    case FailureKind::ServerNotAnswering:
        return fillTemplate("T_frame_update.msgServerNotAnswering", {application});
    }
    return {};
}

Error userFailure(FailureKind kind, const FailureSubject& subject, const Error& technical) {
    // The names came from the server: a line break in one must not forge a line of the log.
    const QString file =
        subject.file.isEmpty() ? QString() : QStringLiteral(", file \"%1\"").arg(nametext::visible(subject.file));
    // The log line reads application, file "name": message, or has no file part when the subject
    // has no file; noquote keeps the debug stream from adding quotes of its own.
    qCWarning(lcUpdater).noquote()
        << QStringLiteral("%1%2: %3").arg(nametext::visible(subject.application), file, technical.message);
    // The code stays the technical one, so callers that decide by code see the same value; only
    // the message is replaced.
    return {technical.code, failureText(kind, subject)};
}

} // namespace kv::updater
