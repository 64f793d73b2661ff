#include "components/lcd/TKVLCD_DoubleBarGauge.h"

#include <QImage>
#include <QTest>

#include <vector>

using kv::TKVLCD_DoubleBarGauge;

namespace {

const QColor kOn(200, 0, 0);
const QColor kOff(0, 0, 200);
const QColor kBackground(255, 255, 255);

// A run of equal, non-background pixels in one pixel column, seen from the bottom.
struct Run {
    QRgb color;
    int top;
    int bottom;
};

std::vector<Run> runsFromBottom(const QImage& image, int x) {
    std::vector<Run> runs;
    const QRgb background = kBackground.rgb();
    for (int y = image.height() - 1; y >= 0; --y) {
        const QRgb pixel = image.pixel(x, y);
        if (pixel == background) {
            continue;
        }
        if (!runs.empty() && runs.back().top == y + 1 && runs.back().color == pixel) {
            runs.back().top = y;
        } else {
            runs.push_back({pixel, y, y});
        }
    }
    return runs;
}

class GaugeFixture {
public:
    GaugeFixture(int width, int height, int cellHeight, int spaceHeight, int scaleWidth) {
        gauge.resize(width, height);
        gauge.setBarCellHeight(cellHeight);
        gauge.setBarCellSpaceHeight(spaceHeight);
        gauge.setScaleWidth(scaleWidth);
        gauge.setOnColor(kOn);
        gauge.setOffColor(kOff);
        gauge.setColor(kBackground);
    }

    QImage image() { return gauge.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    TKVLCD_DoubleBarGauge gauge;
};

} // namespace

class TestLcdGauge : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cellsAndScale_data();
    void cellsAndScale();
    void offStateDrawsEverythingUnlit();
    void pitchWithoutSizeShowsBackgroundOnly_data();
    void pitchWithoutSizeShowsBackgroundOnly();
};

void TestLcdGauge::cellsAndScale_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("cellHeight");
    QTest::addColumn<int>("spaceHeight");
    QTest::addColumn<int>("scaleWidth");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("cells");   // cells per column, including one cut by the top edge
    QTest::addColumn<int>("visible"); // of those, the cells with at least one row on the control
    QTest::addColumn<int>("litLeft");
    QTest::addColumn<int>("litRight");

    // 86 / 4 = 21.5 rounds up to 22: the 22nd cell lies entirely above the top edge.
    QTest::newRow("88 px, 22 cells, 50 %") << 38 << 88 << 2 << 2 << 5 << 50 << 0 << 22 << 21 << 11 << 0;
    QTest::newRow("88 px, 0 % and 100 %") << 38 << 88 << 2 << 2 << 5 << 0 << 100 << 22 << 21 << 0 << 22;
    QTest::newRow("88 px, above 100 %") << 38 << 88 << 2 << 2 << 5 << 255 << 101 << 22 << 21 << 22 << 22;
    // 175 / 4 = 43.75: the top cell keeps one row.
    QTest::newRow("177 px, 44 cells") << 38 << 177 << 2 << 2 << 5 << 50 << 100 << 44 << 44 << 22 << 44;
    // Halves go to the even neighbour: 22.5 cells -> 22, 5.5 lit -> 6, 16.5 lit -> 16.
    QTest::newRow("92 px, halves to even") << 38 << 92 << 2 << 2 << 5 << 25 << 75 << 22 << 22 << 6 << 16;
    QTest::newRow("86 px, 21 cells, 50 %") << 38 << 86 << 2 << 2 << 5 << 50 << 0 << 21 << 21 << 10 << 0;
    // 59 / 100 * 50 is a hair below 29.5 in extended precision (29), above it in double (30).
    QTest::newRow("59 cells, 50 %, extended precision") << 38 << 179 << 2 << 1 << 5 << 50 << 0 << 59 << 59 << 29 << 0;
    // 30 / 100 * 95 is a hair above 28.5 in extended precision (29), below it in double (28).
    QTest::newRow("30 cells, 95 %, extended precision") << 38 << 92 << 2 << 1 << 5 << 0 << 95 << 30 << 30 << 0 << 29;
    QTest::newRow("defaults, odd width") << 101 << 50 << 2 << 1 << 20 << 30 << 70 << 16 << 16 << 5 << 11;
    QTest::newRow("tall cells") << 40 << 60 << 5 << 3 << 4 << 40 << 60 << 7 << 7 << 3 << 4;
}

void TestLcdGauge::cellsAndScale() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, cellHeight);
    QFETCH(int, spaceHeight);
    QFETCH(int, scaleWidth);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, cells);
    QFETCH(int, visible);
    QFETCH(int, litLeft);
    QFETCH(int, litRight);

    GaugeFixture f(width, height, cellHeight, spaceHeight, scaleWidth);
    f.gauge.setLeftPercentage(static_cast<quint8>(left));
    f.gauge.setRightPercentage(static_cast<quint8>(right));
    const QImage image = f.image();
    const int pitch = cellHeight + spaceHeight;
    const int half = width / 2;

    // Both columns: cells from the bottom up, the lowest pitch rows left blank, lit cells first.
    const int leftEdge = half - scaleWidth;  // first background column right of the left cells
    const int rightEdge = half + scaleWidth; // first column of the right cells
    for (const auto& [x, lit] : {std::pair{0, litLeft}, std::pair{leftEdge - 1, litLeft},
                                 std::pair{rightEdge, litRight}, std::pair{width - 1, litRight}}) {
        const std::vector<Run> runs = runsFromBottom(image, x);
        QCOMPARE(int(runs.size()), visible);
        for (int i = 1; i <= visible; ++i) {
            const Run& run = runs[std::size_t(i - 1)];
            QCOMPARE(run.bottom, height - i * pitch - 1);
            QCOMPARE(run.top, qMax(0, height - i * pitch - cellHeight));
            QCOMPARE(run.color, (i <= lit ? kOn : kOff).rgb());
        }
    }
    QVERIFY(runsFromBottom(image, leftEdge).empty());
    QVERIFY(runsFromBottom(image, rightEdge - 1).empty());

    // One tick per cell across the centre, and the centre line from the top tick to the lowest.
    const int lowestTick = height - pitch - cellHeight / 2;
    const int topTick = height - cells * pitch - cellHeight / 2;
    for (int i = 1; i <= cells; ++i) {
        const int row = height - i * pitch - cellHeight / 2;
        if (row < 0) {
            continue;
        }
        for (int x = half - scaleWidth / 4; x <= half + scaleWidth / 4; ++x) {
            QCOMPARE(image.pixel(x, row), kOn.rgb());
        }
        QCOMPARE(image.pixel(half - scaleWidth / 4 - 1, row), kBackground.rgb());
        QCOMPARE(image.pixel(half + scaleWidth / 4 + 1, row), kBackground.rgb());
        if (row + 1 < lowestTick && scaleWidth / 4 > 0) {
            QCOMPARE(image.pixel(half - scaleWidth / 4, row + 1), kBackground.rgb());
        }
    }
    for (int y = 0; y < height; ++y) {
        const bool onLine = y >= topTick && y <= lowestTick;
        QCOMPARE(image.pixel(half, y), (onLine ? kOn : kBackground).rgb());
    }
}

void TestLcdGauge::offStateDrawsEverythingUnlit() {
    GaugeFixture f(38, 88, 2, 2, 5);
    f.gauge.setLeftPercentage(100);
    f.gauge.setRightPercentage(50);
    f.gauge.setActive(false);
    const QImage image = f.image();

    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            QVERIFY2(pixel == kBackground.rgb() || pixel == kOff.rgb(),
                     qPrintable(QStringLiteral("pixel %1,%2 is neither background nor unlit").arg(x).arg(y)));
        }
    }
    // Cells, ticks and centre line are all still there, only unlit.
    QCOMPARE(int(runsFromBottom(image, 0).size()), 21);
    QCOMPARE(image.pixel(19, 0), kOff.rgb());
    QCOMPARE(image.pixel(18, 83), kOff.rgb());
}

void TestLcdGauge::pitchWithoutSizeShowsBackgroundOnly_data() {
    QTest::addColumn<int>("cellHeight");
    QTest::addColumn<int>("spaceHeight");
    QTest::newRow("0 + 0") << 0 << 0;
    QTest::newRow("2 - 2") << 2 << -2;
    QTest::newRow("3 - 5") << 3 << -5;
}

void TestLcdGauge::pitchWithoutSizeShowsBackgroundOnly() {
    QFETCH(int, cellHeight);
    QFETCH(int, spaceHeight);
    GaugeFixture f(38, 88, cellHeight, spaceHeight, 5);
    f.gauge.setLeftPercentage(50);
    QImage expected(38, 88, QImage::Format_RGB32);
    expected.fill(kBackground);
    QCOMPARE(f.image(), expected);
}

QTEST_MAIN(TestLcdGauge)
#include "tst_lcd_gauge.moc"
