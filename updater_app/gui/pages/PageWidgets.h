#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QScrollArea;
class QWidget;

namespace kv::updater {

// The wizard pages' header lblHeader: a text wrapped from the top left.
QLabel* addPageHeader(QWidget* page, const QRect& geometry, const QString& text = QString());

// The frameless box scrollboxApps in which a page lists the applications; its background is
// the page's own business.
QScrollArea* addApplicationsBox(QWidget* page, const QRect& geometry);

} // namespace kv::updater
