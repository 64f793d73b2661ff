/*
 * Reads the child elements of a DOM element either as text or as range-checked decimal integers.
 * It also formats an element's source line for childInteger's error messages.
 */
#include "updater_app/core/updateinfo/UpdateInfoText.h"

namespace kv::updater::updateinfo {

QString childText(const QDomElement& parent, const QString& name) {
    return parent.firstChildElement(name).text();
}

QString placeOf(const QDomElement& element) {
    const int line = element.lineNumber();
    // lineNumber is not positive for an element whose line is unknown, so the place is then left
    // out of the message.
    return line > 0 ? QStringLiteral(" in line %1").arg(line) : QString();
}

kv::Result<qint64> childInteger(const QDomElement& parent, const QString& name, qint64 min, qint64 max) {
    const QDomElement child = parent.firstChildElement(name);
    if (child.isNull())
        return Error::badFormat(
            QStringLiteral("The update information is bad: an element%1 has no <%2>.").arg(placeOf(parent), name));
    const QString text = child.text();
    bool ok = false;
    // toLongLong also fails on empty text and on values beyond 64 bits, so both land in the
    // not-a-number error.
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok)
        return Error::badFormat(QStringLiteral("The update information is bad: <%1> \"%2\"%3 is not a decimal number.")
                                    .arg(name, text, placeOf(child)));
    // With min 0, a negative value gets its own message instead of the range one: -3 read with the
    // range [0, 100] is reported as negative.
    if (value < 0 && min == 0)
        return Error::badFormat(QStringLiteral("The update information is bad: <%1> %2%3 is negative.")
                                    .arg(name)
                                    .arg(value)
                                    .arg(placeOf(child)));
    if (value < min || value > max)
        return Error::badFormat(QStringLiteral("The update information is bad: <%1> %2%3 lies outside %4 to %5.")
                                    .arg(name)
                                    .arg(value)
                                    .arg(placeOf(child))
                                    .arg(min)
                                    .arg(max));
    return value;
}

} // namespace kv::updater::updateinfo
