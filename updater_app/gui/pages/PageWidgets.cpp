/*
 * Creates the two child widgets that the wizard pages share, each placed at the geometry its page
 * passes in. They carry fixed object names, so style sheets and lookups by name find them on every
 * page.
 */
#include "updater_app/gui/pages/PageWidgets.h"

#include <QLabel>
#include <QScrollArea>

namespace kv::updater {

QLabel* addPageHeader(QWidget* page, const QRect& geometry, const QString& text) {
    auto* header = new QLabel(text, page);
    header->setObjectName(QStringLiteral("lblHeader"));
    header->setGeometry(geometry);
    header->setWordWrap(true);
    header->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return header;
}

QScrollArea* addApplicationsBox(QWidget* page, const QRect& geometry) {
    auto* box = new QScrollArea(page);
    box->setObjectName(QStringLiteral("scrollboxApps"));
    box->setGeometry(geometry);
    box->setFrameShape(QFrame::NoFrame);
    return box;
}

} // namespace kv::updater
