/*
 * Checks the 7×5 dot-matrix LCD by rendering it to an image and reading the pixels back.
 * MatrixFixture gives every test the same three distinct colours, so each pixel can be classified
 * as a lit dot, an unlit dot or background. readCell turns a drawn cell back into the same
 * row-string form as the expected glyph constants. The tests cover how dot size, cell spacing and
 * segment count set the drawn area, which characters get which glyph, the inactive state, and
 * property values that must be refused.
 */
#include "components/lcd/TKVLCD_7x5DotMatrix.h"

#include <QImage>
#include <QTest>

using kv::TKVLCD_7x5DotMatrix;

namespace {

// The three colours differ pairwise, so a sampled pixel maps to exactly one of '1', '0' or
// neither.
const QColor kOn(20, 20, 20);
const QColor kOff(180, 200, 180);
const QColor kBackground(240, 250, 240);

// Glyphs as the cells should show them: 7 rows of 5 dots, top row first.
const QString kBlank = QStringLiteral("00000 00000 00000 00000 00000 00000 00000");
const QString kLowerA = QStringLiteral("00000 00000 01110 00001 01111 10001 01111");
const QString kLowerB = QStringLiteral("10000 10000 11110 10001 10001 10001 11110");
const QString kLowerC = QStringLiteral("00000 00000 01110 10001 10000 10001 01110");
const QString kUpperA = QStringLiteral("01110 10001 10001 11111 10001 10001 10001");
const QString kUpperB = QStringLiteral("11110 10001 10001 11110 10001 10001 11110");
const QString kUpperC = QStringLiteral("01110 10001 10000 10000 10000 10001 01110");
const QString kLowerAUmlaut = QStringLiteral("01010 00000 01110 00001 01111 10001 01111");
const QString kUpperAUmlaut = QStringLiteral("10001 01110 10001 11111 10001 10001 10001");
const QString kUpperUUmlaut = QStringLiteral("10001 00000 10001 10001 10001 10001 01110");
const QString kLowerUUmlaut = QStringLiteral("01010 00000 10001 10001 10001 10001 01111");
const QString kEquals = QStringLiteral("00000 00000 11111 00000 11111 00000 00000");
const QString kEuro = QStringLiteral("00110 01001 11110 01000 11110 01001 00110");
const QString kSharpS = QStringLiteral("01100 10010 10010 11110 10001 10001 10110");
const QString kDegree = QStringLiteral("00100 01010 00100 00000 00000 00000 00000");
const QString kLowerL = QStringLiteral("01100 00100 00100 00100 00100 00100 01110");
const QString kUpperL = QStringLiteral("10000 10000 10000 10000 10000 10000 11111");

// The colours are set before the resize. The default height of 14 gives 14 / 7 = 2 pixels per dot,
// which is why the tests pass 2 as the dot argument of readCell.
struct MatrixFixture {
    explicit MatrixFixture(int width, int height = 14) {
        matrix.setOnColor(kOn);
        matrix.setOffColor(kOff);
        matrix.setColor(kBackground);
        matrix.resize(width, height);
    }

    // Converting to RGB32 makes pixel() return values that compare directly with QColor::rgb(),
    // whatever format grab produces.
    QImage image() { return matrix.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    TKVLCD_7x5DotMatrix matrix;
};

// Reads cell k back from the image, one character per dot ('1' lit, '0' unlit, '?' anything else),
// sampling each dot's top left pixel.
QString readCell(const QImage& image, int k, int dot) {
    QString rows;
    for (int r = 0; r < 7; ++r) {
        if (r > 0) {
            rows += QLatin1Char(' ');
        }
        for (int c = 0; c < 5; ++c) {
            // Each cell spans six dot columns, five dots plus one gap, so cell k starts at k * 6 *
            // dot. With dot 2, cell 1 column 3 row 0 is sampled at x 18, y 0. The top left pixel
            // lies inside the dot's square for any square size above zero.
            const QRgb pixel = image.pixel(k * 6 * dot + c * dot, r * dot);
            rows += pixel == kOn.rgb() ? QLatin1Char('1') : pixel == kOff.rgb() ? QLatin1Char('0') : QLatin1Char('?');
        }
    }
    return rows;
}

QStringList readCells(const QImage& image, int count, int dot) {
    QStringList cells;
    for (int k = 0; k < count; ++k) {
        cells << readCell(image, k, dot);
    }
    return cells;
}

// Checks an inclusive rectangle. An empty rectangle, whose right edge is left of its left edge,
// passes at once.
bool allPixels(const QImage& image, const QRect& area, const QColor& color) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != color.rgb()) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

class TestLcdDotMatrix : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dotGeometry_data();
    void dotGeometry();
    void glyphs_data();
    void glyphs();
    void offStateShowsBlankCells();
    void invalidValuesAreIgnored_data();
    void invalidValuesAreIgnored();
};

void TestLcdDotMatrix::dotGeometry_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("segments");
    QTest::addColumn<int>("cellSpace");
    QTest::addColumn<int>("dot");
    QTest::addColumn<int>("usedWidth"); // the cells without the gap column behind the last one

    // Dot size is height / 7 rounded down, and a cell is 6 dots wide. With height 14 each cell
    // takes 12 pixels and the last one only its 5 dots: 24 × 12 + 10 = 298.
    QTest::newRow("height 14, 25 cells") << 14 << 25 << 1 << 2 << 24 * 12 + 10;
    // Height 28 gives 4-pixel dots and 24-pixel cells, so 6 × 24 + 20 = 164.
    QTest::newRow("height 28, 7 cells") << 28 << 7 << 1 << 4 << 164;
    // 20 / 7 truncates to 2, the same dot size as height 14.
    QTest::newRow("height 20 rounds the dot down") << 20 << 3 << 1 << 2 << 2 * 12 + 10;
    QTest::newRow("cell space 0: dots touch") << 28 << 2 << 0 << 4 << 24 + 20;
    QTest::newRow("cell space 3 of 4") << 28 << 2 << 3 << 4 << 24 + 20;
    // The cell space is cut from each dot. Dots of 4 with space 4 leave squares of 0 pixels, so
    // nothing but background is drawn.
    QTest::newRow("cell space of the dot size: no dots") << 28 << 2 << 4 << 4 << 0;
    QTest::newRow("cell space above the dot size") << 14 << 2 << 5 << 2 << 0;
    // 6 / 7 is 0, so there is no dot at all.
    QTest::newRow("height below 7: no dots") << 6 << 4 << 0 << 0 << 0;
}

void TestLcdDotMatrix::dotGeometry() {
    QFETCH(int, height);
    QFETCH(int, segments);
    QFETCH(int, cellSpace);
    QFETCH(int, dot);
    QFETCH(int, usedWidth);

    // Thirty spare pixels leave a background strip right of the last cell, which proves nothing is
    // drawn there.
    MatrixFixture f(usedWidth + 30, height);
    f.matrix.setSegmentCount(segments);
    f.matrix.setCellSpace(cellSpace);
    // The text has four characters. With more segments the trailing cells show unlit dots, and
    // with fewer the text is cut.
    f.matrix.setText(QStringLiteral("=%=="));
    const QImage image = f.image();

    // Every dot is a square of dot - CellSpace pixels in its colour; the rest of its cell, the
    // gap column after each character and everything right of the last cell is background.
    QImage expected(image.size(), QImage::Format_RGB32);
    expected.fill(kBackground);
    const int size = dot - cellSpace;
    if (size > 0) {
        for (int k = 0; k < segments; ++k) {
            // Cell 1 holds the '%' of the text, given here as its own pattern. Every other cell is
            // checked against the equals glyph.
            const QString glyph = k == 1 ? QStringLiteral("00000 11001 11010 00100 01011 10011 00000") : kEquals;
            for (int r = 0; r < 7; ++r) {
                for (int c = 0; c < 5; ++c) {
                    // Each row in a glyph string is five digits plus a space, hence r * 6. Cells
                    // from index 4 on have no character and stay unlit.
                    const bool lit = k < 4 && glyph.at(r * 6 + c) == QLatin1Char('1');
                    const QRect square(k * 6 * dot + c * dot, r * dot, size, size);
                    for (int y = square.top(); y <= square.bottom(); ++y) {
                        for (int x = square.left(); x <= square.right(); ++x) {
                            expected.setPixel(x, y, (lit ? kOn : kOff).rgb());
                        }
                    }
                }
            }
        }
    }
    QCOMPARE(image, expected);

    // Finds the last column that holds any pixel other than background.
    int rightmost = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (!allPixels(image, QRect(x, 0, 1, image.height()), kBackground)) {
            rightmost = x;
        }
    }
    // The last square is dot - cellSpace wide, so drawing ends cellSpace pixels short of
    // usedWidth. For height 14, 25 cells and space 1 that is 298 - 1 = 297.
    QCOMPARE(rightmost + 1, size > 0 ? usedWidth - cellSpace : 0);
}

void TestLcdDotMatrix::glyphs_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("segments");
    QTest::addColumn<QStringList>("cells");

    // Three letters in four cells leave the spare cell blank.
    QTest::newRow("lower case, padded") << QStringLiteral("abc") << 4 << QStringList{kLowerA, kLowerB, kLowerC, kBlank};
    QTest::newRow("upper case") << QStringLiteral("ABC") << 3 << QStringList{kUpperA, kUpperB, kUpperC};
    QTest::newRow("l and L") << QStringLiteral("lL") << 2 << QStringList{kLowerL, kUpperL};
    QTest::newRow("umlauts") << QStringLiteral("äÄüÜ") << 4
                             << QStringList{kLowerAUmlaut, kUpperAUmlaut, kLowerUUmlaut, kUpperUUmlaut};
    // The combining mark joins the U into one cell, so three UTF-16 units fill two cells.
    QTest::newRow("composed from a combining diaeresis")
        << QStringLiteral("U\u0308a") << 2 << QStringList{kUpperUUmlaut, kLowerA};
    QTest::newRow("equals sign") << QStringLiteral("=") << 1 << QStringList{kEquals};
    // These three signs get glyphs although they lie outside ASCII.
    QTest::newRow("Windows-1252 signs") << QStringLiteral("€ß°") << 3 << QStringList{kEuro, kSharpS, kDegree};
    // Characters without a glyph of their own, including the no-break space, show as blank cells
    // rather than a substitute.
    QTest::newRow("without a glyph") << QStringLiteral("{éŠ\u00A0") << 4 << QStringList{kBlank, kBlank, kBlank, kBlank};
    // The emoji is two UTF-16 units yet fills only one cell, so the b lands in the fourth cell.
    QTest::newRow("outside Windows-1252")
        << QStringLiteral("Ωa\U0001F600b") << 4 << QStringList{kBlank, kLowerA, kBlank, kLowerB};
    // U+0080 is a control character and stays blank, even though Windows-1252 puts the euro sign
    // at byte 0x80.
    QTest::newRow("C1 control, not the euro") << QStringLiteral("\u0080=") << 2 << QStringList{kBlank, kEquals};
    // Text beyond the segment count is dropped.
    QTest::newRow("longer than the cells") << QStringLiteral("ABCab") << 3 << QStringList{kUpperA, kUpperB, kUpperC};
}

void TestLcdDotMatrix::glyphs() {
    QFETCH(QString, text);
    QFETCH(int, segments);
    QFETCH(QStringList, cells);

    // 400 pixels is far wider than the largest row here, 4 cells × 12 = 48 pixels, which leaves
    // room for the tail check.
    MatrixFixture f(400);
    f.matrix.setSegmentCount(segments);
    f.matrix.setText(text);
    const QImage image = f.image();

    // The dot argument 2 follows from the fixture's default height of 14.
    QCOMPARE(readCells(image, segments, 2), cells);
    // Nothing is drawn past the last cell, however long the text.
    QVERIFY(allPixels(image, QRect(segments * 12, 0, image.width() - segments * 12, 14), kBackground));
}

void TestLcdDotMatrix::offStateShowsBlankCells() {
    MatrixFixture f(100);
    f.matrix.setText(QStringLiteral("AB=8"));
    // An inactive display shows every cell with unlit dots only, while the text is kept.
    f.matrix.setActive(false);
    const QImage image = f.image();

    QCOMPARE(readCells(image, 4, 2), QStringList(4, kBlank));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // No pixel anywhere, gaps included, may carry the lit colour.
            QVERIFY(image.pixel(x, y) != kOn.rgb());
        }
    }

    f.matrix.setActive(true);
    // Switching back on redraws the stored text without setting it again.
    QCOMPARE(readCell(f.image(), 0, 2), kUpperA);
}

void TestLcdDotMatrix::invalidValuesAreIgnored_data() {
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<int>("value");
    QTest::newRow("SegmentCount 0") << QByteArray("SegmentCount") << 0;
    QTest::newRow("SegmentCount -3") << QByteArray("SegmentCount") << -3;
    QTest::newRow("CellSpace -1") << QByteArray("CellSpace") << -1;
}

void TestLcdDotMatrix::invalidValuesAreIgnored() {
    QFETCH(QByteArray, property);
    QFETCH(int, value);

    MatrixFixture f(100);
    f.matrix.setSegmentCount(3);
    f.matrix.setCellSpace(1);
    f.matrix.setText(QStringLiteral("a="));
    const QImage before = f.image();
    // These are the meta-object property names, read and written through QObject rather than the
    // C++ setters.
    const QVariant old = f.matrix.property(property.constData());

    // The meta-object reports the write as done, yet the value and the picture must both stay as
    // they were.
    QVERIFY(f.matrix.setProperty(property.constData(), value));
    QCOMPARE(f.matrix.property(property.constData()), old);
    QCOMPARE(f.image(), before);
}

QTEST_MAIN(TestLcdDotMatrix)
#include "tst_lcd_dotmatrix.moc"
