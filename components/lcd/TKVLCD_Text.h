#pragma once

#include "components/lcd/TKVLCD.h"

#include <QFont>
#include <QString>

namespace kv {

// One line of text in the lit colour, written from the top left corner; no alignment or wrapping,
// the control's edge cuts what does not fit.
class TKVLCD_Text final : public TKVLCD {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKVLCD_Text)
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(QFont Font READ font WRITE setFont)

public:
    explicit TKVLCD_Text(QWidget* parent = nullptr);
    ~TKVLCD_Text() override;

    QString text() const { return m_text; }
    void setText(const QString& text);

protected:
    void Paint(QPainter& canvas, const QRect& area) override;

private:
    QString m_text;
};

} // namespace kv
