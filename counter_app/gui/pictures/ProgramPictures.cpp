#include "counter_app/gui/pictures/ProgramPictures.h"

#include "counter_app/gui/pictures/JpegDecoder.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QtGlobal>

#include <iterator>

// The pictures live in a static library; its resources are registered on first use.
static void initPictureResources() {
    Q_INIT_RESOURCE(brimlet_pictures);
}

namespace kv {

namespace {

QString picturePath(const char* name) {
    static const bool registered = (initPictureResources(), true);
    Q_UNUSED(registered);
    return QStringLiteral(":/pictures/") + QLatin1StringView(name);
}

QImage png(const char* name) {
    QImage image = ProgramPictures::readPng(picturePath(name));
    if (image.isNull())
        qWarning("brimlet: picture %s is missing", name);
    return image;
}

constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The sizes the tray, the caption bars and the alerts draw; the larger ones only go to the
// desktop when a window's icon is set, and the desktop keeps its own copy.
constexpr int KeptIconSize = 64;

int area(QSize size) {
    return size.width() * size.height();
}

// MAINICON with its kept sizes decoded once and the larger ones decoded for each request and
// dropped again (a 256 x 256 picture alone holds 256 kB). A request is served as an icon of all
// the sizes would serve it: by the smallest size whose area covers the request's, else the
// largest, shrunk to fit.
class MainIconEngine final : public QIconEngine {
public:
    MainIconEngine() {
        for (const int size : IconSizes)
            if (size <= KeptIconSize)
                m_kept.addPixmap(QPixmap::fromImage(ProgramPictures::readPng(ProgramPictures::mainIconFile(size))));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (isKept(size))
            return m_kept.pixmap(size, mode, state);
        QPixmap picture =
            QPixmap::fromImage(ProgramPictures::readPng(ProgramPictures::mainIconFile(largeSizeFor(size))));
        if (mode != QIcon::Normal) {
            // The style's rendering of the mode, as the icon gives it.
            QIcon large;
            large.addPixmap(picture);
            return large.pixmap(size, mode, state);
        }
        // Not through an icon: its pixmap cache would keep the picture.
        const QSize actual = actualSize(size, mode, state);
        if (!picture.isNull() && picture.size() != actual)
            picture = picture.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return picture;
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (isKept(size))
            return m_kept.actualSize(size, mode, state);
        QSize drawn(largeSizeFor(size), largeSizeFor(size));
        if (drawn.width() > size.width() || drawn.height() > size.height())
            drawn.scale(size, Qt::KeepAspectRatio);
        return drawn;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const QSize pixels = rect.size() * painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(pixels, mode, state));
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes = m_kept.availableSizes(mode, state);
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (const int size : IconSizes)
                if (size > KeptIconSize)
                    sizes.append(QSize(size, size));
        return sizes;
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("MainIconEngine"); }
    QIconEngine* clone() const override { return new MainIconEngine(*this); }

private:
    MainIconEngine(const MainIconEngine&) = default;

    static bool isKept(QSize size) { return area(size) <= area(QSize(KeptIconSize, KeptIconSize)); }
    static int largeSizeFor(QSize size) {
        for (const int drawn : IconSizes)
            if (drawn > KeptIconSize && area(QSize(drawn, drawn)) >= area(size))
                return drawn;
        return IconSizes[std::size(IconSizes) - 1];
    }

    QIcon m_kept;
};

} // namespace

QImage ProgramPictures::counterBackground() {
    const auto picture = JpegDecoder::decodeFile(picturePath("counter_background.jpg"));
    if (!picture) {
        qWarning("brimlet: %s", qPrintable(picture.error().message));
        return {};
    }
    return picture.value();
}

QImage ProgramPictures::alarm(int index) {
    // The status window and the options window show the same two pictures: decoded once.
    static const QImage pictures[2] = {png("alarm_off.png"), png("alarm_on.png")};
    return pictures[index == 1 ? 1 : 0];
}

QImage ProgramPictures::button(ButtonImage index) {
    static const char* const names[] = {"button_options_up.png",    "button_options_down.png",
                                        "button_statistics_up.png", "button_statistics_down.png",
                                        "button_change_up.png",     "button_change_down.png"};
    return png(names[index]);
}

QImage ProgramPictures::windowButton(WindowButtonImage index) {
    static const char* const names[] = {"window_minimize_up.png", "window_minimize_down.png", "window_close_up.png",
                                        "window_close_down.png"};
    return png(names[index]);
}

QIcon ProgramPictures::mainIcon() {
    // The tray, the windows and the alerts share one decoded set instead of each holding its
    // own. Never freed, as the program needs it to its end and its pixmaps must not outlive the
    // application object.
    static const QIcon* const icon = new QIcon(new MainIconEngine);
    return *icon;
}

QImage ProgramPictures::readPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QString ProgramPictures::mainIconFile(int size) {
    for (const int drawn : IconSizes) {
        if (drawn >= size)
            return picturePath("mainicon_") + QString::number(drawn) + QStringLiteral(".png");
    }
    return picturePath("mainicon_256.png");
}

QString ProgramPictures::resourceFile(const QString& resourceName) {
    if (resourceName.compare(QLatin1StringView("MAINICON"), Qt::CaseInsensitive) == 0)
        return mainIconFile();
    return {};
}

} // namespace kv
