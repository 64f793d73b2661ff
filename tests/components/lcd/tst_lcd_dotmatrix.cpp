/*
 * Checks the 7x5 dot matrix LCD by grabbing it into an image and reading its dots back pixel by
 * pixel. The dot pitch is the control height divided by 7 and rounded down. Each cell is 6 dots
 * wide, 5 for the glyph and one gap column. Each dot is a square of pitch minus CellSpace pixels.
 * The tests cover this geometry, every glyph of the font, how characters map to cells, the
 * inactive state and setter values that are rejected.
 */
#include "components/lcd/TKVLCD_7x5DotMatrix.h"

#include <QImage>
#include <QTest>

using kv::TKVLCD_7x5DotMatrix;

namespace {

// The three colours differ from each other, so any pixel can be classed as lit, unlit or
// background with exact RGB comparisons.
const QColor kOn(20, 20, 20);
const QColor kOff(180, 200, 180);
const QColor kBackground(240, 250, 240);

// Glyphs as the cells should show them: 7 rows of 5 dots, top row first.
const QString kBlank = QStringLiteral("00000 00000 00000 00000 00000 00000 00000");
// Each pattern has seven groups of five dots separated by spaces, so dot (r, c) sits at index r *
// 6 + c.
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

// Height 14 gives a dot pitch of 14 / 7 = 2 pixels, the dot size most tests pass to readCell.
struct MatrixFixture {
    explicit MatrixFixture(int width, int height = 14) {
        matrix.setOnColor(kOn);
        matrix.setOffColor(kOff);
        matrix.setColor(kBackground);
        matrix.resize(width, height);
    }

    // Converting to RGB32 gives every pixel full alpha, so image.pixel can be compared directly
    // with QColor::rgb.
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
            // The top left pixel of a dot is its cell origin plus c dots, for example cell 1,
            // column 2 at pitch 2 is x = 12 + 4 = 16; this pixel lies inside the square for every
            // CellSpace smaller than the pitch.
            const QRgb pixel = image.pixel(k * 6 * dot + c * dot, r * dot);
            // A '?' shows that a pixel was neither lit nor unlit, for example background where a
            // dot was expected.
            rows += pixel == kOn.rgb() ? QLatin1Char('1') : pixel == kOff.rgb() ? QLatin1Char('0') : QLatin1Char('?');
        }
    }
    return rows;
}

// Reads cells 0 to count - 1 in order, one string per cell in the format of the patterns above.
QStringList readCells(const QImage& image, int count, int dot) {
    QStringList cells;
    for (int k = 0; k < count; ++k) {
        cells << readCell(image, k, dot);
    }
    return cells;
}

// QRect bounds are inclusive here; for an empty rectangle right() is left() - 1, so the loops
// never run and the result is true.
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
    void glyphTable_data();
    void glyphTable();
    void glyphs_data();
    void glyphs();
    void offStateShowsBlankCells();
    void invalidValuesAreIgnored_data();
    void invalidValuesAreIgnored();
};

// The dot column is height / 7 rounded down, and usedWidth is (segments - 1) * 6 * dot + 5 * dot,
// the cells without the gap column after the last one.
void TestLcdDotMatrix::dotGeometry_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("segments");
    QTest::addColumn<int>("cellSpace");
    QTest::addColumn<int>("dot");
    QTest::addColumn<int>("usedWidth"); // the cells without the gap column behind the last one

    // Pitch 2: each cell takes 12 pixels, and the last one drops its gap column, leaving 5 * 2 =
    // 10.
    QTest::newRow("height 14, 25 cells") << 14 << 25 << 1 << 2 << 24 * 12 + 10;
    // Pitch 28 / 7 = 4: 6 full cells of 24 pixels plus 20 for the last gives 164.
    QTest::newRow("height 28, 7 cells") << 28 << 7 << 1 << 4 << 164;
    // 20 / 7 is about 2.86, which rounds down to a pitch of 2, the same layout as height 14.
    QTest::newRow("height 20 rounds the dot down") << 20 << 3 << 1 << 2 << 2 * 12 + 10;
    // With CellSpace 0 each dot fills its whole pitch, so neighbouring squares touch.
    QTest::newRow("cell space 0: dots touch") << 28 << 2 << 0 << 4 << 24 + 20;
    QTest::newRow("cell space 3 of 4") << 28 << 2 << 3 << 4 << 24 + 20;
    // A dot size of 4 - 4 = 0 draws nothing at all, so usedWidth is 0 and the image stays pure
    // background.
    QTest::newRow("cell space of the dot size: no dots") << 28 << 2 << 4 << 4 << 0;
    QTest::newRow("cell space above the dot size") << 14 << 2 << 5 << 2 << 0;
    // Height 6 gives pitch 6 / 7 = 0, so nothing is drawn whatever the cell count or CellSpace.
    QTest::newRow("height below 7: no dots") << 6 << 4 << 0 << 0 << 0;
}

void TestLcdDotMatrix::dotGeometry() {
    QFETCH(int, height);
    QFETCH(int, segments);
    QFETCH(int, cellSpace);
    QFETCH(int, dot);
    QFETCH(int, usedWidth);

    // The 30 spare columns leave room to check that nothing is drawn right of the last cell.
    MatrixFixture f(usedWidth + 30, height);
    f.matrix.setSegmentCount(segments);
    f.matrix.setCellSpace(cellSpace);
    // Four characters: with 2 or 3 cells the text is cut off, and with 7 or 25 cells every cell
    // after the fourth must come out blank.
    f.matrix.setText(QStringLiteral("=%=="));
    const QImage image = f.image();

    // Every dot is a square of dot - CellSpace pixels in its colour; the rest of its cell, the
    // gap column after each character and everything right of the last cell is background.
    QImage expected(image.size(), QImage::Format_RGB32);
    expected.fill(kBackground);
    // Each square is shrunk at its right and bottom edges only, because it starts at the dot
    // origin; for example pitch 4 with CellSpace 3 leaves one pixel per dot.
    const int size = dot - cellSpace;
    if (size > 0) {
        for (int k = 0; k < segments; ++k) {
            // The second character is '%', whose pattern matches the percent sign row of the glyph
            // table; every other character is '='.
            const QString glyph = k == 1 ? QStringLiteral("00000 11001 11010 00100 01011 10011 00000") : kEquals;
            for (int r = 0; r < 7; ++r) {
                for (int c = 0; c < 5; ++c) {
                    // Cells past the fourth have no character and draw all 35 dots unlit; unlit
                    // dots are still painted in the off colour.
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
    // The whole image must match, which also proves that the gaps inside and between cells are
    // background.
    QCOMPARE(image, expected);

    // Looks for the rightmost column that holds anything other than background.
    int rightmost = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (!allPixels(image, QRect(x, 0, 1, image.height()), kBackground)) {
            rightmost = x;
        }
    }
    // The last dot ends CellSpace pixels before its pitch, for example height 28, 2 cells,
    // CellSpace 3: the last square is column 40, so 41 = 44 - 3.
    QCOMPARE(rightmost + 1, size > 0 ? usedWidth - cellSpace : 0);
}

// Every glyph of the font, in the font's own order, as a character in one cell draws it.
void TestLcdDotMatrix::glyphTable_data() {
    using namespace Qt::StringLiterals;
    // The number in each row name is the character's Windows-1252 code, for example 128 for the
    // euro sign.
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("dots");

    QTest::newRow("blank (space) 32") << u" "_s << u"00000 00000 00000 00000 00000 00000 00000"_s;
    QTest::newRow("0 48") << u"0"_s << u"01110 10001 10011 10101 11001 10001 01110"_s;
    QTest::newRow("1 49") << u"1"_s << u"00100 01100 00100 00100 00100 00100 01110"_s;
    QTest::newRow("2 50") << u"2"_s << u"01110 10001 00001 00110 01000 10000 11111"_s;
    QTest::newRow("3 51") << u"3"_s << u"01110 10001 00001 01110 00001 10001 01110"_s;
    QTest::newRow("4 52") << u"4"_s << u"10001 10001 10001 11111 00001 00001 00001"_s;
    QTest::newRow("5 53") << u"5"_s << u"11111 10000 10000 11110 00001 10001 01110"_s;
    QTest::newRow("6 54") << u"6"_s << u"01110 10001 10000 11110 10001 10001 01110"_s;
    QTest::newRow("7 55") << u"7"_s << u"11111 10001 00001 00010 00100 00100 00100"_s;
    QTest::newRow("8 56") << u"8"_s << u"01110 10001 10001 01110 10001 10001 01110"_s;
    QTest::newRow("9 57") << u"9"_s << u"01110 10001 10001 01111 00001 10001 01110"_s;
    QTest::newRow("A 65") << u"A"_s << u"01110 10001 10001 11111 10001 10001 10001"_s;
    QTest::newRow("B 66") << u"B"_s << u"11110 10001 10001 11110 10001 10001 11110"_s;
    QTest::newRow("C 67") << u"C"_s << u"01110 10001 10000 10000 10000 10001 01110"_s;
    QTest::newRow("D 68") << u"D"_s << u"11110 10001 10001 10001 10001 10001 11110"_s;
    QTest::newRow("E 69") << u"E"_s << u"11111 10000 10000 11110 10000 10000 11111"_s;
    QTest::newRow("F 70") << u"F"_s << u"11111 10000 10000 11110 10000 10000 10000"_s;
    QTest::newRow("G 71") << u"G"_s << u"01110 10001 10000 10111 10001 10001 01110"_s;
    QTest::newRow("H 72") << u"H"_s << u"10001 10001 10001 11111 10001 10001 10001"_s;
    QTest::newRow("I 73") << u"I"_s << u"11111 00100 00100 00100 00100 00100 11111"_s;
    QTest::newRow("J 74") << u"J"_s << u"00001 00001 00001 00001 00001 10001 01110"_s;
    QTest::newRow("K 75") << u"K"_s << u"10001 10010 10100 11000 10100 10010 10001"_s;
    QTest::newRow("L 76") << u"L"_s << u"10000 10000 10000 10000 10000 10000 11111"_s;
    QTest::newRow("M 77") << u"M"_s << u"10001 11011 10101 10001 10001 10001 10001"_s;
    QTest::newRow("N 78") << u"N"_s << u"10001 10001 11001 10101 10011 10001 10001"_s;
    QTest::newRow("O 79") << u"O"_s << u"01110 10001 10001 10001 10001 10001 01110"_s;
    QTest::newRow("P 80") << u"P"_s << u"11110 10001 10001 11110 10000 10000 10000"_s;
    QTest::newRow("Q 81") << u"Q"_s << u"01110 10001 10001 10001 10001 10011 01111"_s;
    QTest::newRow("R 82") << u"R"_s << u"11110 10001 10001 11110 10001 10001 10001"_s;
    QTest::newRow("S 83") << u"S"_s << u"01110 10001 10000 01110 00001 10001 01110"_s;
    QTest::newRow("T 84") << u"T"_s << u"11111 00100 00100 00100 00100 00100 00100"_s;
    QTest::newRow("U 85") << u"U"_s << u"10001 10001 10001 10001 10001 10001 01110"_s;
    QTest::newRow("V 86") << u"V"_s << u"10001 10001 10001 01010 01010 00100 00100"_s;
    QTest::newRow("W 87") << u"W"_s << u"10001 10001 10001 10001 10101 10101 01010"_s;
    QTest::newRow("X 88") << u"X"_s << u"10001 10001 01010 00100 01010 10001 10001"_s;
    QTest::newRow("Y 89") << u"Y"_s << u"10001 10001 01010 00100 00100 00100 00100"_s;
    QTest::newRow("Z 90") << u"Z"_s << u"11111 00001 00010 00100 01000 10000 11111"_s;
    QTest::newRow("Ä 196") << u"\u00C4"_s << u"10001 01110 10001 11111 10001 10001 10001"_s;
    QTest::newRow("Ö 214") << u"\u00D6"_s << u"10001 01110 10001 10001 10001 10001 01110"_s;
    QTest::newRow("Ü 220") << u"\u00DC"_s << u"10001 00000 10001 10001 10001 10001 01110"_s;
    QTest::newRow("a 97") << u"a"_s << u"00000 00000 01110 00001 01111 10001 01111"_s;
    QTest::newRow("b 98") << u"b"_s << u"10000 10000 11110 10001 10001 10001 11110"_s;
    QTest::newRow("c 99") << u"c"_s << u"00000 00000 01110 10001 10000 10001 01110"_s;
    QTest::newRow("d 100") << u"d"_s << u"00001 00001 01111 10001 10001 10001 01111"_s;
    QTest::newRow("e 101") << u"e"_s << u"00000 00000 01110 10001 11111 10000 01110"_s;
    QTest::newRow("f 102") << u"f"_s << u"00110 01001 01000 11110 01000 01000 01000"_s;
    QTest::newRow("g 103") << u"g"_s << u"00000 00000 01110 10001 01111 00001 01110"_s;
    QTest::newRow("h 104") << u"h"_s << u"10000 10000 11110 10001 10001 10001 10001"_s;
    QTest::newRow("i 105") << u"i"_s << u"00100 00000 01100 00100 00100 00100 01110"_s;
    QTest::newRow("j 106") << u"j"_s << u"00100 00000 00100 00100 00100 00100 01000"_s;
    QTest::newRow("k 107") << u"k"_s << u"10000 10000 10001 10010 11100 10010 10001"_s;
    QTest::newRow("l 108") << u"l"_s << u"01100 00100 00100 00100 00100 00100 01110"_s;
    QTest::newRow("m 109") << u"m"_s << u"00000 00000 11110 10101 10101 10101 10101"_s;
    QTest::newRow("n 110") << u"n"_s << u"00000 00000 11110 10001 10001 10001 10001"_s;
    QTest::newRow("o 111") << u"o"_s << u"00000 00000 01110 10001 10001 10001 01110"_s;
    QTest::newRow("p 112") << u"p"_s << u"00000 00000 11110 10001 11110 10000 10000"_s;
    QTest::newRow("q 113") << u"q"_s << u"00000 00000 01111 10001 01111 00001 00001"_s;
    QTest::newRow("r 114") << u"r"_s << u"00000 00000 11110 10001 10000 10000 10000"_s;
    QTest::newRow("s 115") << u"s"_s << u"00000 00000 01111 10000 01110 00001 11110"_s;
    QTest::newRow("t 116") << u"t"_s << u"01000 01000 11110 01000 01000 01000 00110"_s;
    QTest::newRow("u 117") << u"u"_s << u"00000 00000 10001 10001 10001 10001 01111"_s;
    QTest::newRow("v 118") << u"v"_s << u"00000 00000 10001 10001 10001 01010 00100"_s;
    QTest::newRow("w 119") << u"w"_s << u"00000 00000 10001 10001 10101 10101 01010"_s;
    QTest::newRow("x 120") << u"x"_s << u"00000 00000 10001 01010 00100 01010 10001"_s;
    QTest::newRow("y 121") << u"y"_s << u"00000 00000 10001 01010 00100 01000 10000"_s;
    QTest::newRow("z 122") << u"z"_s << u"00000 00000 11111 00010 00100 01000 11111"_s;
    QTest::newRow("ä 228") << u"\u00E4"_s << u"01010 00000 01110 00001 01111 10001 01111"_s;
    QTest::newRow("ö 246") << u"\u00F6"_s << u"01010 00000 01110 10001 10001 10001 01110"_s;
    QTest::newRow("ü 252") << u"\u00FC"_s << u"01010 00000 10001 10001 10001 10001 01111"_s;
    QTest::newRow("full stop 46") << u"."_s << u"00000 00000 00000 00000 00000 00000 00100"_s;
    QTest::newRow("circumflex 94") << u"^"_s << u"00100 01010 10001 00000 00000 00000 00000"_s;
    QTest::newRow("degree sign 176") << u"\u00B0"_s << u"00100 01010 00100 00000 00000 00000 00000"_s;
    QTest::newRow("! 33") << u"!"_s << u"00100 00100 00100 00100 00100 00000 00100"_s;
    QTest::newRow("double quote 34") << u"\""_s << u"01010 01010 00000 00000 00000 00000 00000"_s;
    QTest::newRow("section sign 167") << u"\u00A7"_s << u"01110 10000 01110 10001 01110 00001 01110"_s;
    QTest::newRow("dollar sign 36") << u"$"_s << u"00100 01111 10100 01110 00101 11110 00100"_s;
    QTest::newRow("percent sign 37") << u"%"_s << u"00000 11001 11010 00100 01011 10011 00000"_s;
    QTest::newRow("ampersand 38") << u"&"_s << u"01100 10010 10100 01000 10101 10010 01101"_s;
    QTest::newRow("slash 47") << u"/"_s << u"00000 00001 00010 00100 01000 10000 00000"_s;
    QTest::newRow("backslash 92") << u"\\"_s << u"00000 10000 01000 00100 00010 00001 00000"_s;
    QTest::newRow("left parenthesis 40") << u"("_s << u"00010 00100 00100 00100 00100 00100 00010"_s;
    QTest::newRow("right parenthesis 41") << u")"_s << u"01000 00100 00100 00100 00100 00100 01000"_s;
    QTest::newRow("equals sign 61") << u"="_s << u"00000 00000 11111 00000 11111 00000 00000"_s;
    QTest::newRow("? 63") << u"?"_s << u"01110 10001 00001 00110 00100 00000 00100"_s;
    QTest::newRow("grave accent 96") << u"`"_s << u"00100 00100 00010 00000 00000 00000 00000"_s;
    QTest::newRow("acute accent 180") << u"\u00B4"_s << u"00100 00100 01000 00000 00000 00000 00000"_s;
    QTest::newRow("plus sign 43") << u"+"_s << u"00000 00100 00100 11111 00100 00100 00000"_s;
    QTest::newRow("asterisk 42") << u"*"_s << u"00100 10101 01110 11111 01110 10101 00100"_s;
    QTest::newRow("tilde 126") << u"~"_s << u"01000 10101 00010 00000 00000 00000 00000"_s;
    QTest::newRow("number sign 35") << u"#"_s << u"00000 01010 11111 01010 11111 01010 00000"_s;
    QTest::newRow("apostrophe 39") << u"'"_s << u"00100 00100 01000 00000 00000 00000 00000"_s;
    QTest::newRow("comma 44") << u","_s << u"00000 00000 00000 00000 00000 00100 01000"_s;
    QTest::newRow("semicolon 59") << u";"_s << u"00000 00000 00100 00000 00000 00100 01000"_s;
    QTest::newRow("colon 58") << u":"_s << u"00000 00000 00100 00000 00000 00100 00000"_s;
    QTest::newRow("hyphen-minus 45") << u"-"_s << u"00000 00000 00000 11111 00000 00000 00000"_s;
    QTest::newRow("low line 95") << u"_"_s << u"00000 00000 00000 00000 00000 00000 11111"_s;
    QTest::newRow("less-than sign 60") << u"<"_s << u"00010 00100 01000 10000 01000 00100 00010"_s;
    QTest::newRow("greater-than sign 62") << u">"_s << u"01000 00100 00010 00001 00010 00100 01000"_s;
    QTest::newRow("vertical bar 124") << u"|"_s << u"00100 00100 00100 00100 00100 00100 00100"_s;
    QTest::newRow("at sign 64") << u"@"_s << u"01110 10001 10111 11011 10110 10000 01110"_s;
    QTest::newRow("euro sign 128") << u"\u20AC"_s << u"00110 01001 11110 01000 11110 01001 00110"_s;
    QTest::newRow("sharp s 223") << u"\u00DF"_s << u"01100 10010 10010 11110 10001 10001 10110"_s;
    QTest::newRow("left bracket 91") << u"["_s << u"01110 01000 01000 01000 01000 01000 01110"_s;
    QTest::newRow("right bracket 93") << u"]"_s << u"01110 00010 00010 00010 00010 00010 01110"_s;
}

void TestLcdDotMatrix::glyphTable() {
    QFETCH(QString, character);
    QFETCH(QString, dots);

    // Width 20 holds the one cell of 10 pixels at pitch 2.
    MatrixFixture f(20);
    f.matrix.setSegmentCount(1);
    f.matrix.setText(character);
    QCOMPARE(readCell(f.image(), 0, 2), dots);
}

void TestLcdDotMatrix::glyphs_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("segments");
    QTest::addColumn<QStringList>("cells");

    // A text shorter than the cell count leaves the remaining cells blank.
    QTest::newRow("lower case, padded") << QStringLiteral("abc") << 4 << QStringList{kLowerA, kLowerB, kLowerC, kBlank};
    QTest::newRow("upper case") << QStringLiteral("ABC") << 3 << QStringList{kUpperA, kUpperB, kUpperC};
    QTest::newRow("l and L") << QStringLiteral("lL") << 2 << QStringList{kLowerL, kUpperL};
    QTest::newRow("umlauts") << QStringLiteral("äÄüÜ") << 4
                             << QStringList{kLowerAUmlaut, kUpperAUmlaut, kLowerUUmlaut, kUpperUUmlaut};
    // The base letter and the combining diaeresis fill a single cell as Ü, so the next character
    // lands in cell 1.
    QTest::newRow("composed from a combining diaeresis")
        << QStringLiteral("U\u0308a") << 2 << QStringList{kUpperUUmlaut, kLowerA};
    QTest::newRow("equals sign") << QStringLiteral("=") << 1 << QStringList{kEquals};
    QTest::newRow("Windows-1252 signs") << QStringLiteral("€ß°") << 3 << QStringList{kEuro, kSharpS, kDegree};
    // Each of these characters has a Windows-1252 code but no glyph in the font, so each one shows
    // a blank cell.
    QTest::newRow("without a glyph") << QStringLiteral("{éŠ\u00A0") << 4 << QStringList{kBlank, kBlank, kBlank, kBlank};
    // The emoji takes two UTF-16 code units but only one cell, as b landing in the fourth cell
    // shows; characters with no Windows-1252 code are blank.
    QTest::newRow("outside Windows-1252")
        << QStringLiteral("Ωa\U0001F600b") << 4 << QStringList{kBlank, kLowerA, kBlank, kLowerB};
    // U+0080 is drawn blank rather than as the euro sign, even though the euro has code 128 in
    // Windows-1252.
    QTest::newRow("C1 control, not the euro") << QStringLiteral("\u0080=") << 2 << QStringList{kBlank, kEquals};
    // Characters beyond the cell count are dropped, not wrapped or scrolled.
    QTest::newRow("longer than the cells") << QStringLiteral("ABCab") << 3 << QStringList{kUpperA, kUpperB, kUpperC};
}

void TestLcdDotMatrix::glyphs() {
    QFETCH(QString, text);
    QFETCH(int, segments);
    QFETCH(QStringList, cells);

    // 400 pixels leave a wide background area past the at most four cells of 12 pixels each.
    MatrixFixture f(400);
    f.matrix.setSegmentCount(segments);
    f.matrix.setText(text);
    const QImage image = f.image();

    // Only the cells the control should have are read; the check after it covers everything else.
    QCOMPARE(readCells(image, segments, 2), cells);
    // Nothing is drawn past the last cell, however long the text.
    QVERIFY(allPixels(image, QRect(segments * 12, 0, image.width() - segments * 12, 14), kBackground));
}

// Reads four cells, so the control's default cell count must draw at least four; the text has a
// glyph for each of them.
void TestLcdDotMatrix::offStateShowsBlankCells() {
    MatrixFixture f(100);
    f.matrix.setText(QStringLiteral("AB=8"));
    f.matrix.setActive(false);
    const QImage image = f.image();

    // When inactive, every dot is drawn unlit in the off colour, whatever the text.
    QCOMPARE(readCells(image, 4, 2), QStringList(4, kBlank));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // No pixel anywhere uses the on colour, including outside the four cells that were
            // read.
            QVERIFY(image.pixel(x, y) != kOn.rgb());
        }
    }

    // Turning the control back on brings the text back without setting it again, so the text is
    // kept while inactive.
    f.matrix.setActive(true);
    QCOMPARE(readCell(f.image(), 0, 2), kUpperA);
}

// The cell count must be at least 1 and CellSpace must not be negative; each row breaks one of
// these rules.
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
    // Reads the property by name through the meta-object, so these names are the control's Qt
    // property names.
    const QVariant old = f.matrix.property(property.constData());

    // setProperty returns true because the property exists and the int converts; the control then
    // ignores the value on its own.
    QVERIFY(f.matrix.setProperty(property.constData(), value));
    // The property keeps its earlier value and the image stays the same pixel for pixel, so the
    // rejected value has no effect on drawing either.
    QCOMPARE(f.matrix.property(property.constData()), old);
    QCOMPARE(f.image(), before);
}

QTEST_MAIN(TestLcdDotMatrix)
#include "tst_lcd_dotmatrix.moc"
