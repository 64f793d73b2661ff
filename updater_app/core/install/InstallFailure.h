#pragma once

#include "platform/Result.h"

#include <QString>

namespace kv::updater {

// The failures a user can meet in the wizard while updates are fetched and installed. Each
// is told in the wizard's language and names the application and the file as the server
// named them; the technical detail (addresses, paths, what exactly was wrong) goes to the
// log, where an administrator looks.
enum class FailureKind {
    DownloadFailed,       // the file did not arrive whole, or the server sent something else
    SignatureNotVerified, // a program to run is not signed by a trusted signer
    PathRefused,          // where the file is to go, or its name, is not acceptable
    NoSpace,              // its file system cannot take it
    BadUpdateInformation, // the update information cannot be read as the server must write it
    ServerNotAnswering,   // the web service gave no answer
};

// What a failure concerns. `file` may be empty (a whole application's information); the
// byte counts matter for NoSpace only.
struct FailureSubject {
    QString application{};
    QString file{};
    qint64 neededBytes = 0;
    qint64 freeBytes = 0;
};

// The text of a failure in the active language. Characters of the names that could hide
// or reorder what the user reads are shown as their code.
QString failureText(FailureKind kind, const FailureSubject& subject);

// The error a user sees for a technical one: the same code, the text of the kind. The
// technical message goes to the log.
Error userFailure(FailureKind kind, const FailureSubject& subject, const Error& technical);

} // namespace kv::updater
