/*
 * Tests GetFileVersion and GetFileVersionString against the running test executable (as built,
 * stripped, and with its section headers wiped), a stamped fixture program, ELF and PE images
 * built by the VersionedImages helpers, and malformed files. Each generated image is written to a
 * numbered file in a temporary directory. expectVersion checks that both entry points agree with
 * the expected dotted text, and bad files must give false, leave the caller's numbers unchanged
 * and give an empty string.
 */
#include "VersionedImages.h"
#include "components/FileVersion.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using kv::GetFileVersion;
using kv::GetFileVersionString;
using namespace kv::test;

namespace {

// Each half holds two 16-bit fields with the first in the high half: 2 << 16 | 0 = 0x00020000.
constexpr quint32 FixtureMs = 2u << 16 | 0;    // 2.0
// 10 << 16 | 300 = 0x000A012C.
constexpr quint32 FixtureLs = 10u << 16 | 300; // 10.300
const auto FixtureText = QStringLiteral("2.0.10.300");

// Mirrors the four 16-bit outputs of GetFileVersion; the defaulted == lets QCOMPARE take it.
struct Version {
    quint16 major = 0, minor = 0, release = 0, build = 0;
    friend bool operator==(const Version&, const Version&) = default;
};

// Expects exactly four dot-separated parts; a part that is not a number reads as 0.
Version fromText(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('.'));
    Q_ASSERT(parts.size() == 4);
    return {parts[0].toUShort(), parts[1].toUShort(), parts[2].toUShort(), parts[3].toUShort()};
}

// Which copy of its own executable the ownExecutable row reads.
enum class OwnCopy { AsBuilt, Stripped, WithoutSectionHeaders };

} // namespace

Q_DECLARE_METATYPE(OwnCopy)

namespace QTest {
// Lets QCOMPARE print versions as dotted text on failure; QTest takes ownership of the returned
// string.
template <> char* toString(const Version& v) {
    const QByteArray text = QByteArray::number(v.major) + '.' + QByteArray::number(v.minor) + '.' +
                            QByteArray::number(v.release) + '.' + QByteArray::number(v.build);
    return qstrdup(text.constData());
}
} // namespace QTest

class tst_FileVersion final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void ownExecutable_data();
    void ownExecutable();
    void stampedProgram();
    void elfLayouts_data();
    void elfLayouts();
    void peImages_data();
    void peImages();
    void badFiles_data();
    void badFiles();

private:
    QString write(const QByteArray& bytes);
    static void expectVersion(const QString& path, const QString& text);

    // Holds every written file and removes them all when the test object is destroyed.
    QTemporaryDir m_dir;
    int m_files = 0;
};

QString tst_FileVersion::write(const QByteArray& bytes) {
    // The counter gives file1, file2 and so on, so every call writes a new file, even from a data
    // function.
    const QString path = m_dir.filePath(QStringLiteral("file%1").arg(++m_files));
    QFile file(path);
    // The function returns a path and cannot use QVERIFY, so a failed write aborts the whole run.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void tst_FileVersion::expectVersion(const QString& path, const QString& text) {
    Version v;
    QVERIFY(GetFileVersion(path, v.major, v.minor, v.release, v.build));
    QCOMPARE(v, fromText(text));
    // The string form must match the same dotted text as the numbers.
    QCOMPARE(GetFileVersionString(path), text);
}

void tst_FileVersion::initTestCase() {
    QVERIFY(m_dir.isValid());
}

void tst_FileVersion::ownExecutable_data() {
    QTest::addColumn<OwnCopy>("copy");
    QTest::newRow("as built") << OwnCopy::AsBuilt;
    QTest::newRow("stripped") << OwnCopy::Stripped;
    QTest::newRow("without section headers") << OwnCopy::WithoutSectionHeaders;
}

// The programs read their own executable; its note must survive stripping, and be found through
// the program headers once the section headers are gone as well.
void tst_FileVersion::ownExecutable() {
    QFETCH(OwnCopy, copy);
    QString path = QCoreApplication::applicationFilePath();
    if (copy != OwnCopy::AsBuilt) {
        const QString strip = QStandardPaths::findExecutable(QStringLiteral("strip"));
        if (strip.isEmpty())
            QSKIP("strip is not installed");
        const QString stripped = m_dir.filePath(QStringLiteral("stripped"));
        // Rows reuse the name, so any earlier copy is removed before strip writes a new one.
        QFile::remove(stripped);
        QCOMPARE(QProcess::execute(strip, {QStringLiteral("-o"), stripped, path}), 0);
        path = stripped;
    }
    if (copy == OwnCopy::WithoutSectionHeaders) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // Zero e_shoff, e_shentsize, e_shnum and e_shstrndx: zeros read the same in either byte order.
        const bool wide = bytes.at(4) == 2;
        // e_shoff is 8 bytes at offset 40 in ELF64 and 4 bytes at offset 32 in ELF32.
        bytes.replace(wide ? 40 : 32, wide ? 8 : 4, QByteArray(wide ? 8 : 4, '\0'));
        // e_shentsize, e_shnum and e_shstrndx are three 2-byte fields starting at 58 in ELF64 and
        // 46 in ELF32.
        bytes.replace(wide ? 58 : 46, 6, QByteArray(6, '\0'));
        // The bytes keep their length, so rewriting from the start replaces the whole file.
        QVERIFY(file.seek(0));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // The expected text is the project version that the build defines.
    expectVersion(path, QStringLiteral(KV_PROJECT_VERSION));
}

void tst_FileVersion::stampedProgram() {
    // The fixture program is expected to carry the fixture version.
    expectVersion(QStringLiteral(KV_FILEVERSION_FIXTURE), FixtureText);
}

void tst_FileVersion::elfLayouts_data() {
    QTest::addColumn<bool>("wide");
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<bool>("sectionHeaders");
    QTest::addColumn<quint32>("alignment");
    // Rows combine class, byte order, whether the note is found through section or program
    // headers, and a note alignment of 4 or 8.
    QTest::newRow("ELF32 LE, section headers") << false << false << true << 4u;
    QTest::newRow("ELF32 BE, 8-aligned note segment") << false << true << false << 8u;
    QTest::newRow("ELF64 BE, section headers") << true << true << true << 4u;
    QTest::newRow("ELF64 LE, program headers") << true << false << false << 4u;
    QTest::newRow("ELF64 LE, 8-aligned note section") << true << false << true << 8u;
    QTest::newRow("ELF64 BE, 8-aligned note segment") << true << true << false << 8u;
}

void tst_FileVersion::elfLayouts() {
    QFETCH(bool, wide);
    QFETCH(bool, bigEndian);
    QFETCH(bool, sectionHeaders);
    QFETCH(quint32, alignment);
    ElfOptions options;
    options.wide = wide;
    options.bigEndian = bigEndian;
    options.sectionHeaders = sectionHeaders;
    // Only one kind of header is written, so each row exercises that single lookup path.
    options.programHeaders = !sectionHeaders;
    options.noteAlignment = alignment;
    options.versionMs = FixtureMs;
    options.versionLs = FixtureLs;
    expectVersion(write(buildElf(options).bytes), FixtureText);
}

void tst_FileVersion::peImages_data() {
    QTest::addColumn<bool>("plus");
    QTest::addColumn<quint32>("ms");
    QTest::addColumn<quint32>("ls");
    QTest::addColumn<QString>("text");
    QTest::newRow("PE32") << false << FixtureMs << FixtureLs << FixtureText;
    QTest::newRow("PE32+") << true << FixtureMs << FixtureLs << FixtureText;
    // All-ones halves drive each 16-bit field to its maximum of 65535.
    QTest::newRow("PE32+, largest numbers")
        << true << 0xffffffffu << 0xffffffffu << QStringLiteral("65535.65535.65535.65535");
}

void tst_FileVersion::peImages() {
    QFETCH(bool, plus);
    QFETCH(quint32, ms);
    QFETCH(quint32, ls);
    QFETCH(QString, text);
    expectVersion(write(buildPe(plus, ms, ls).bytes), text);
}

namespace {

// The image with one little-endian field overwritten.
template <typename T> QByteArray patched(QByteArray bytes, qsizetype at, T value) {
    // Writes sizeof(T) bytes at the offset; the image comes in by value, so the original stays
    // intact for the other rows.
    qToLittleEndian(value, bytes.data() + at);
    return bytes;
}

} // namespace

void tst_FileVersion::badFiles_data() {
    QTest::addColumn<QString>("path");

    ElfOptions elfOptions;
    elfOptions.versionMs = FixtureMs;
    elfOptions.versionLs = FixtureLs;
    // One good image of each kind; each bad row patches or cuts a copy of it.
    const ElfImage elf = buildElf(elfOptions);
    ElfOptions sectionsOnly = elfOptions;
    // Without program headers the note is reached only through its section header, whose position
    // noteSectionHeaderAt gives.
    sectionsOnly.programHeaders = false;
    const ElfImage elfSections = buildElf(sectionsOnly);
    ElfOptions foreignNoteOnly = elfOptions;
    foreignNoteOnly.versionNote = false;
    const PeImage pe = buildPe(false, FixtureMs, FixtureLs);
    const QByteArray& peBytes = pe.bytes;

    QTest::newRow("missing file") << m_dir.filePath(QStringLiteral("missing.exe"));
    QTest::newRow("folder") << m_dir.path();
    // A zero-byte file.
    QTest::newRow("empty file") << write({});
    QTest::newRow("text file") << write("Version 2.0.10.300\n");
    // Cuts the file 20 bytes into the version note.
    QTest::newRow("truncated ELF") << write(elf.bytes.left(elf.versionNoteAt + 20));
    QTest::newRow("ELF without the version note") << write(buildElf(foreignNoteOnly).bytes);
    QTest::newRow("ELF foreign note of absurd size")
        << write(patched<quint32>(elf.bytes, elf.notesAt + 4, 0xfffffff0u));
    QTest::newRow("ELF note of absurd size") << write(patched<quint32>(elf.bytes, elf.versionNoteAt + 4, 0xfffffff0u));
    QTest::newRow("ELF note section of absurd size")
        << write(patched<quint64>(elfSections.bytes, elfSections.noteSectionHeaderAt + 32, quint64{1} << 46));
    // Points the PE header offset far past the end of the file.
    QTest::newRow("MZ without PE header") << write(patched<quint32>(peBytes, pe.lfanewAt, 0xfffffff0u));
    QTest::newRow("truncated PE") << write(peBytes.left(pe.versionInfoAt + 50));
    // Gives the type entry the ID 17, so no entry has the version resource type.
    QTest::newRow("PE without version resource") << write(patched<quint32>(peBytes, pe.versionTypeEntryAt, 17));
    QTest::newRow("PE with absurd section count") << write(patched<quint16>(peBytes, pe.sectionCountAt, 0xffff));
    QTest::newRow("PE resource tree outside the file")
        << write(patched<quint32>(peBytes, pe.versionTypeEntryAt + 4, 0x80000000u | 0x7fff0000u));
    QTest::newRow("PE version data outside the file") << write(patched<quint32>(peBytes, pe.dataEntryAt, 0x00f00000u));
    QTest::newRow("PE resource directory loop")
        << write(patched<quint32>(peBytes, pe.nameEntryAt + 4, 0x80000000u)); // back to the root
    QTest::newRow("PE directory pointing to itself") << write(patched<quint32>(
        peBytes, pe.languageEntryAt + 4, 0x80000000u | quint32(pe.languageEntryAt - 16 - pe.resourcesAt)));
}

// Anything that is not a well-formed versioned executable gives false and the empty text, and
// leaves the caller's numbers alone.
void tst_FileVersion::badFiles() {
    QFETCH(QString, path);
    // Preset so the test can confirm that a failure leaves them unchanged.
    Version v{1, 2, 3, 4};
    QVERIFY(!GetFileVersion(path, v.major, v.minor, v.release, v.build));
    QCOMPARE(v, (Version{1, 2, 3, 4}));
    QCOMPARE(GetFileVersionString(path), QString());
}

// No widgets are used, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_FileVersion)
#include "tst_fileversion.moc"
