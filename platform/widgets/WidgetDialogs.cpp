/*
 * Shows a DialogRequest as a QMessageBox. Each requested button is mapped to a standard button and
 * may be relabelled. The widget created for it is remembered, so the clicked widget can be turned
 * back into the DialogButton that asked for it.
 */
#include "platform/widgets/WidgetDialogs.h"

#include <QAbstractButton>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>

namespace kv::platform {

namespace {
// None, and any value not listed, gives NoButton.
QMessageBox::StandardButton standardButton(DialogButton button) {
    switch (button) {
    case DialogButton::Ok:
        return QMessageBox::Ok;
    case DialogButton::Cancel:
        return QMessageBox::Cancel;
    case DialogButton::Yes:
        return QMessageBox::Yes;
    case DialogButton::No:
        return QMessageBox::No;
    case DialogButton::Retry:
        return QMessageBox::Retry;
    case DialogButton::Abort:
        return QMessageBox::Abort;
    case DialogButton::Ignore:
        return QMessageBox::Ignore;
    case DialogButton::None:
        break;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon icon(DialogKind kind) {
    switch (kind) {
    case DialogKind::Information:
        return QMessageBox::Information;
    case DialogKind::Warning:
        return QMessageBox::Warning;
    case DialogKind::Error:
        return QMessageBox::Critical;
    case DialogKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}
} // namespace

DialogButton WidgetDialogs::ask(const DialogRequest& request) {
    QMessageBox box(icon(request.kind), request.title, request.text);
    // The programs' texts separate lines with a lone carriage return.
    box.setText(QString(request.text)
                    .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                    .replace(QLatin1Char('\r'), QLatin1Char('\n')));
    QHash<QAbstractButton*, DialogButton> answers;
    for (const DialogButton button : request.buttons) {
        QAbstractButton* widget = box.addButton(standardButton(button));
        if (const auto caption = request.captions.constFind(button); caption != request.captions.cend())
            widget->setText(*caption);
        // The map is keyed by widget, so a button still resolves after its caption has been
        // changed.
        answers.insert(widget, button);
    }
    // With no explicit default, the first listed button becomes the default; with no buttons, none
    // is set.
    const DialogButton preferred = request.defaultButton != DialogButton::None
                                       ? request.defaultButton
                                       : (request.buttons.isEmpty() ? DialogButton::None : request.buttons.first());
    if (preferred != DialogButton::None)
        box.setDefaultButton(standardButton(preferred));
    box.exec();
    // When the box closes without any of the added buttons (clickedButton null or unknown), the
    // answer comes from escapeAnswer over the requested buttons.
    const auto chosen = answers.constFind(box.clickedButton());
    if (chosen != answers.cend())
        return *chosen;
    return escapeAnswer(request.buttons);
}

} // namespace kv::platform
