#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace kv::platform {

enum class DialogKind { Information, Warning, Error, Confirmation };
enum class DialogButton { None, Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// One message box or question, with the button captions in the caller's language
// (a button without a caption shows the toolkit's own).
struct DialogRequest {
    DialogKind kind = DialogKind::Information;
    QString title;
    QString text;
    QList<DialogButton> buttons{DialogButton::Ok};
    DialogButton defaultButton = DialogButton::None; // None: the first button
    QMap<DialogButton, QString> captions;
};

// Every message box and question of the programs goes through here, so that tests
// answer them and nothing blocks.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The button the user chose; the escape answer (Cancel, No or the last button) when
    // the box was closed otherwise.
    virtual DialogButton ask(const DialogRequest& request) = 0;
};

// What a box answers when it is closed without a button: Cancel, else No, else the last button.
inline DialogButton escapeAnswer(const QList<DialogButton>& buttons) {
    if (buttons.contains(DialogButton::Cancel))
        return DialogButton::Cancel;
    if (buttons.contains(DialogButton::No))
        return DialogButton::No;
    return buttons.isEmpty() ? DialogButton::None : buttons.last();
}

} // namespace kv::platform
