#pragma once

#include "components/alert/TMColor.h"

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace kv {

// A small frameless window in the corner of the desktop that fades in, stays a while
// and fades out again: header, text, picture, a colour scheme, a close button and an
// optional drop-down menu. While the mouse rests on it, it stays.
class DesktopAlert final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopAlert)

public:
    enum class Option { CanMove = 0x1, CanClose = 0x2, CanClick = 0x4 };
    Q_DECLARE_FLAGS(Options, Option)

    enum class Phase { Hidden, FadingIn, Showing, FadingOut, Closed };

    // How the alert comes and goes: steps and their intervals in ms, the time it stays
    // (0: until it is closed) and the opacities it fades between (255 = opaque).
    struct StyleOptions {
        int startInterval = 50;
        int startSteps = 10;
        int displayDuration = 5000;
        int endInterval = 50;
        int endSteps = 10;
        quint8 maxAlphaBlendValue = 255;
        quint8 minAlphaBlendValue = 0;
    };

    static constexpr int defaultWidth = 329;
    static constexpr int defaultHeight = 76;

    DesktopAlert();
    ~DesktopAlert() override;

    void setHeaderText(const QString& text);
    QString headerText() const { return m_header; }
    void setMessageText(const QString& text);
    QString messageText() const { return m_message; }
    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }
    // 0 takes the default width or height.
    void setAlertSize(int width, int height);
    QSize alertSize() const;
    void setStyleOptions(const StyleOptions& style) { m_style = style; }
    const StyleOptions& styleOptions() const { return m_style; }
    void setOptions(Options options);
    Options options() const { return m_options; }
    // Carries the command a click on the text runs; never shown.
    void setHint(const QString& hint) { m_hint = hint; }
    QString hint() const { return m_hint; }
    // The alert shows the menu from a button in its caption; it does not own the menu.
    void setDropDownMenu(QMenu* menu);
    QMenu* dropDownMenu() const { return m_menu; }
    void setColors(const AlertColors& colors);
    const AlertColors& colors() const { return m_colors; }
    // Called with the alert when its text is clicked.
    void setOnMessageClick(std::function<void(DesktopAlert*)> handler) { m_onMessageClick = std::move(handler); }
    bool hasMessageClickHandler() const { return static_cast<bool>(m_onMessageClick); }

    // Shows the alert at its place in the stack and starts fading in.
    void execute();

    Phase phase() const { return m_phase; }
    int alphaBlendValue() const { return m_alpha; }
    // The timer behind the fading; its handler is timerTick.
    const QTimer& timer() const { return m_timer; }
    void timerTick();

    // The parts of the window, in its own coordinates.
    QRect closeButtonRect() const;
    QRect menuButtonRect() const;
    QRect messageRect() const;

    // How the message is set: its type, and its lines as they show in the message's place.
    struct MessageLayout {
        QFont font;
        QStringList lines;
    };
    // Each line of the text keeps a line of its own where the type, narrowed and if need be
    // a little smaller, lets all of them fit the alert; a text that fits no way wraps at the
    // full size, with each figure kept beside its unit.
    MessageLayout messageLayout() const;

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Part { None, Close, Menu, Message, Body };

    Part partAt(const QPoint& pos) const;
    void setAlpha(int alpha);
    void enterShowing();
    void hold();
    void release();
    void showMenu();
    QRect pictureRect() const;
    QRect textRect() const;

    QString m_header;
    QString m_message;
    QImage m_image;
    int m_width = 0;
    int m_height = 0;
    StyleOptions m_style;
    Options m_options = Options(Option::CanMove) | Option::CanClose;
    QString m_hint;
    QPointer<QMenu> m_menu;
    AlertColors m_colors;
    std::function<void(DesktopAlert*)> m_onMessageClick;

    Phase m_phase = Phase::Hidden;
    int m_step = 0;
    int m_alpha = 255;
    bool m_held = false;
    QTimer m_timer;

    Part m_hoverPart = Part::None;
    Part m_pressedPart = Part::None;
    QPoint m_dragOffset;
    bool m_dragging = false;
    bool m_moved = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DesktopAlert::Options)

} // namespace kv
