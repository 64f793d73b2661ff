/*
 * Tests how module archives are recognised and unpacked. writeZip builds archives through libzip
 * with per-entry control over compression, raw name bytes and Unix or NTFS attributes. probe rows
 * check the choice between plain file, archive and refusal. extract rows check that exactly one
 * regular file with a safe relative name, within a byte bound, is unpacked, and that anything else
 * fails before writing. damaged corrupts a built archive so that only reading the data shows it.
 * The last test checks that an extraction folder goes away with its contents, without following
 * links, and is never made over an existing path.
 */
#include "tests/support/files/TestFiles.h"
#include "updater_app/core/install/ExtractionFolder.h"
#include "updater_app/core/install/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <zip.h>

using kv::Error;
using kv::updater::ExtractionFolder;
using kv::updater::ZipArchive;

namespace {

// One archive entry as writeZip writes it; a name ending in / makes a folder entry instead of a
// file.
struct Entry {
    QString name;
    QByteArray data;
    bool stored = false;     // no compression, so the test can reach into the data
    int unixMode = -1;       // the Unix mode the packer records (kind and permissions); -1: libzip's
    QByteArray rawName{};    // the name's bytes as stored, when they are to be no UTF-8
    int ntfsAttributes = -1; // the MS-DOS and NTFS attributes a Windows packer records; -1: none
};
using Entries = QList<Entry>;

// Writes a zip archive with libzip itself, as a maker's packer would.
bool writeZip(const QString& path, const Entries& entries) {
    int error = 0;
    zip* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const Entry& entry : entries) {
        // Raw bytes replace the name and are written with ZIP_FL_ENC_RAW, so libzip stores them as
        // given.
        const QByteArray name = entry.rawName.isEmpty() ? entry.name.toUtf8() : entry.rawName;
        const zip_flags_t encoding = entry.rawName.isEmpty() ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_RAW;
        zip_int64_t index = -1;
        if (entry.name.endsWith(QLatin1Char('/'))) {
            index = zip_dir_add(archive, name.constData(), encoding);
        } else {
            zip_source_t* source =
                zip_source_buffer(archive, entry.data.constData(), static_cast<zip_uint64_t>(entry.data.size()), 0);
            index = zip_file_add(archive, name.constData(), source, encoding);
            // Stored entries keep their data uncompressed, so damaged can change a byte of it.
            if (index >= 0 && entry.stored)
                zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        }
        if (index < 0) {
            zip_discard(archive);
            return false;
        }
        // The Unix mode goes into the upper 16 bits of the external attributes; for example
        // 0120777 marks a symbolic link.
        if (entry.unixMode >= 0)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(entry.unixMode) << 16);
        // NTFS attributes go into the low bits unshifted.
        if (entry.ntfsAttributes >= 0)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_WINDOWS_NTFS,
                                             static_cast<zip_uint32_t>(entry.ntfsAttributes));
    }
    return zip_close(archive) == 0;
}

using kv::test::readFile;
using kv::test::writeFile;

// Lists every entry below folder, hidden ones included, as paths relative to it, recursing into
// folders; a folder a holding b gives a and a/b.
QStringList everythingBelow(const QString& folder) {
    QStringList found;
    QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        found.append(info.fileName());
        if (info.isDir())
            for (const QString& inner : everythingBelow(info.filePath()))
                found.append(info.fileName() + QLatin1Char('/') + inner);
    }
    return found;
}

// 1 << 20 is 1048576 bytes.
constexpr qint64 mebibyte = 1 << 20;
// Marks a probe row that must fail with BadFormat instead of naming a Content.
const int refused = -1;

} // namespace

Q_DECLARE_METATYPE(Entries)

// Module archives come from the download server: one file is unpacked, and nothing in
// the archive decides where else anything is written or how much.
class TestZipArchive final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void probe_data();
    void probe();
    void extract_data();
    void extract();
    void damaged_data();
    void damaged();
    void extractionFolderIsAlwaysRemoved();

private:
    // Recreated by init before each row, so rows never see each other's files; replacing the
    // pointer removes the previous directory.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestZipArchive::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The bytes' structure decides, not a signature found in them. A text holding the end-of-directory
// signature PK\x05\x06 stays a plain file, and a zip cut before its central directory is refused.
// The two zip rows carry empty bytes because probe builds those archives itself, choosing by the
// row tag.
void TestZipArchive::probe_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("expected"); // a Content, or refused

    QTest::newRow("program") << readFile(QStringLiteral("/usr/bin/true"))
                             << static_cast<int>(ZipArchive::Content::PlainFile);
    QTest::newRow("empty file") << QByteArray() << static_cast<int>(ZipArchive::Content::PlainFile);
    QTest::newRow("text mentioning a zip directory")
        << QByteArray("readme " + QByteArray(30, '.') + "PK\x05\x06" + QByteArray(40, '\0'))
        << static_cast<int>(ZipArchive::Content::PlainFile);
    QTest::newRow("zip archive") << QByteArray() << static_cast<int>(ZipArchive::Content::Archive);
    QTest::newRow("zip archive without its directory") << QByteArray() << refused;
}

void TestZipArchive::probe() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, expected);
    const QString path = m_dir->filePath(QStringLiteral("download"));
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    // For the refused row, everything from the first central directory header PK\x01\x02 on is cut
    // off, leaving the local header and data.
    if (tag.startsWith(QLatin1String("zip archive"))) {
        QVERIFY(writeZip(path, {{QStringLiteral("module.dll"), QByteArray(5000, 'm')}}));
        if (expected == refused) {
            QByteArray zipBytes = readFile(path);
            zipBytes.truncate(zipBytes.indexOf("PK\x01\x02"));
            QVERIFY(writeFile(path, zipBytes));
        }
    } else {
        QVERIFY(writeFile(path, bytes));
    }

    const auto content = ZipArchive::probe(path);
    if (expected == refused) {
        QVERIFY(!content.ok());
        QCOMPARE(content.error().code, Error::Code::BadFormat);
    } else {
        QVERIFY2(content.ok(), content.ok() ? "" : qPrintable(content.error().message));
        QCOMPARE(static_cast<int>(*content), expected);
    }
}

// Failing rows expect BadFormat for two files, Failed for a size over the bound, and AccessDenied
// for every other refusal.
void TestZipArchive::extract_data() {
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<qint64>("bound");
    QTest::addColumn<QString>("extracted"); // relative to the folder; empty when refused
    QTest::addColumn<int>("error");         // an Error::Code, or -1

    // The default bound of ZipArchive, for rows that are not about size.
    const qint64 ample = ZipArchive::defaultMaxBytes;
    const QByteArray module(3000, 'z');
    const int none = -1;
    const auto badFormat = static_cast<int>(Error::Code::BadFormat);
    const auto denied = static_cast<int>(Error::Code::AccessDenied);
    QTest::newRow("one file") << Entries{{QStringLiteral("module.dll"), module}} << ample << "module.dll" << none;
    QTest::newRow("one file in a folder")
        << Entries{{QStringLiteral("bin/tool"), module}} << ample << "bin/tool" << none;
    // Backslashes in the stored name become folders below the extraction folder.
    QTest::newRow("backslashes separate folders")
        << Entries{{QStringLiteral("bin\\tool"), module}} << ample << "bin/tool" << none;
    // A bound equal to the 3000-byte entry is still accepted, so the limit is inclusive.
    QTest::newRow("exactly at the bound")
        << Entries{{QStringLiteral("module.dll"), module}} << qint64{3000} << "module.dll" << none;
    QTest::newRow("two files") << Entries{{QStringLiteral("a.dll"), module}, {QStringLiteral("b.dll"), module}} << ample
                               << "" << badFormat;
    // Anything but one plain file is refused, even beside a harmless file.
    QTest::newRow("a folder beside the file")
        << Entries{{QStringLiteral("bin/"), {}}, {QStringLiteral("bin/tool"), module}} << ample << "" << denied;
    // 040755 is a folder mode, so the entry counts as a folder even without a trailing slash.
    QTest::newRow("a folder by its mode")
        << Entries{{QStringLiteral("bin"), {}, false, 040755}, {QStringLiteral("tool"), module}} << ample << ""
        << denied;
    // 0120777 marks a link, whose data would be the link's target.
    QTest::newRow("a symbolic link") << Entries{{QStringLiteral("tool"), "/etc/shadow", false, 0120777}} << ample << ""
                                     << denied;
    // Made on Windows: a link or junction is a reparse point (0x400) beside the archive bit
    // (0x20), a folder has 0x10.
    QTest::newRow("a file made on Windows")
        << Entries{{QStringLiteral("tool.exe"), module, false, -1, {}, 0x20}} << ample << "tool.exe" << none;
    QTest::newRow("a reparse point made on Windows")
        << Entries{{QStringLiteral("tool.exe"), "C:\\Windows", false, -1, {}, 0x420}} << ample << "" << denied;
    QTest::newRow("a folder by its Windows attributes")
        << Entries{{QStringLiteral("bin"), {}, false, -1, {}, 0x10}, {QStringLiteral("tool.exe"), module}} << ample
        << "" << denied;
    // 020660 is a character device and 010644 below a pipe.
    QTest::newRow("a device") << Entries{{QStringLiteral("tool"), {}, false, 020660}} << ample << "" << denied;
    QTest::newRow("a pipe") << Entries{{QStringLiteral("tool"), {}, false, 010644}} << ample << "" << denied;
    QTest::newRow("right-to-left override")
        << Entries{{QStringLiteral("tool\u202Egpj.exe"), module}} << ample << "" << denied;
    QTest::newRow("control character") << Entries{{QStringLiteral("to\tol"), module}} << ample << "" << denied;
    // The raw bytes 0xFF 0xFE are not UTF-8, so the stored name cannot be decoded strictly.
    QTest::newRow("bytes that are no UTF-8")
        << Entries{{QStringLiteral("tool"), module, false, -1, QByteArray("to\xff\xfeol")}} << ample << "" << denied;
    QTest::newRow("climbs out") << Entries{{QStringLiteral("../x"), module}} << ample << "" << denied;
    QTest::newRow("climbs out further in") << Entries{{QStringLiteral("bin/../../x"), module}} << ample << "" << denied;
    QTest::newRow("climbs out with backslashes") << Entries{{QStringLiteral("..\\x"), module}} << ample << "" << denied;
    QTest::newRow("absolute") << Entries{{QStringLiteral("/tmp/x"), module}} << ample << "" << denied;
    QTest::newRow("drive letter") << Entries{{QStringLiteral("C:\\x"), module}} << ample << "" << denied;
    // A hostile folder entry fails the whole archive, even though module.dll alone would pass.
    QTest::newRow("a harmless file beside a hostile one")
        << Entries{{QStringLiteral("../x/"), {}}, {QStringLiteral("module.dll"), module}} << ample << "" << denied;
    // 8 MiB of zeros compress to far less than the 1 MiB bound, but the declared size is 8 MiB, so
    // the entry is refused with Failed.
    QTest::newRow("declares more than the bound") << Entries{{QStringLiteral("bomb"), QByteArray(8 * mebibyte, '\0')}}
                                                  << mebibyte << "" << static_cast<int>(Error::Code::Failed);
}

void TestZipArchive::extract() {
    QFETCH(Entries, entries);
    QFETCH(qint64, bound);
    QFETCH(QString, extracted);
    QFETCH(int, error);

    const QString path = m_dir->filePath(QStringLiteral("download.zip"));
    QVERIFY(writeZip(path, entries));
    // valueOr(PlainFile) makes a probe error fail this comparison as well.
    QCOMPARE(ZipArchive::probe(path).valueOr(ZipArchive::Content::PlainFile), ZipArchive::Content::Archive);
    const auto archive = ZipArchive::open(path);
    QVERIFY(archive.ok());

    // Only target is made beforehand; ExtractionFolder::create makes the folder itself.
    const QString folderPath = m_dir->filePath(QStringLiteral("target/_temp_20261217120000"));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("target"))));
    auto folder = ExtractionFolder::create(folderPath);
    QVERIFY(folder.ok());
    const auto file = (*archive)->extractSingleFile(**folder, bound);
    if (error < 0) {
        QVERIFY2(file.ok(), file.ok() ? "" : qPrintable(file.error().message));
        QCOMPARE(*file, folderPath + QLatin1Char('/') + extracted);
        // Every succeeding row has one file entry, the last, so its data must be what was written.
        QCOMPARE(readFile(*file), entries.last().data);
    } else {
        QVERIFY(!file.ok());
        QCOMPARE(static_cast<int>(file.error().code), error);
        // Refused before anything is written.
        QCOMPARE(everythingBelow(folderPath), QStringList{});
        // target holds nothing but the extraction folder, and no x was written next to it by a
        // climbing name.
        QCOMPARE(QDir(m_dir->filePath(QStringLiteral("target"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("_temp_20261217120000")});
        QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("x"))));
    }
}

void TestZipArchive::damaged_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("CRC does not match") << "crc";
    QTest::newRow("headers claim a small size") << "size";
}

// Damage found only by reading the data: the one pass of the extraction refuses it when it
// reaches the entry's end (the CRC) or goes past the size the entry declares, never writing
// more than that.
void TestZipArchive::damaged() {
    QFETCH(QString, damage);
    const QString path = m_dir->filePath(QStringLiteral("download.zip"));
    // The CRC row uses a stored 3000-byte entry so that a byte of raw data can be changed; the
    // size row uses 8 MiB of compressed zeros.
    const bool crc = damage == QLatin1String("crc");
    QVERIFY(writeZip(
        path, {{QStringLiteral("module.dll"), crc ? QByteArray(3000, 'm') : QByteArray(8 * mebibyte, '\0'), crc}}));
    QByteArray bytes = readFile(path);
    if (crc) {
        // 30 is the fixed local header size and 10 the length of module.dll; the further 100 keep
        // the change inside the 3000 data bytes.
        bytes[30 + 10 + 100] = 'X'; // inside the stored data, past the local header and name
    } else {
        // The uncompressed size in the local header (offset 22) and the directory (24).
        qToLittleEndian<quint32>(100, bytes.data() + 22);
        // lastIndexOf finds the only central directory header, whose uncompressed size field sits
        // at offset 24.
        qToLittleEndian<quint32>(100, bytes.data() + bytes.lastIndexOf("PK\x01\x02") + 24);
    }
    QVERIFY(writeFile(path, bytes));

    const auto archive = ZipArchive::open(path);
    QVERIFY(archive.ok());
    auto folder = ExtractionFolder::create(m_dir->filePath(QStringLiteral("_temp_1")));
    QVERIFY(folder.ok());
    // With a 1 MiB bound, both the declared 100 bytes and the 3000 pass the up-front check, so
    // only reading the data finds the damage.
    const auto file = (*archive)->extractSingleFile(**folder, mebibyte);
    QVERIFY(!file.ok());
    // Damage found while reading is BadFormat, unlike the up-front size refusal, which is Failed.
    QCOMPARE(file.error().code, Error::Code::BadFormat);
    const QString written = (*folder)->path() + QStringLiteral("/module.dll");
    // A partial file may remain, but never larger than the entry's 3000 bytes or the declared 100.
    QVERIFY(!QFile::exists(written) || QFileInfo(written).size() <= (crc ? 3000 : 100));
}

// Ending the scope releases the folder handle; everything inside, including the link pointing at
// m_dir, must then be gone while m_dir survives.
void TestZipArchive::extractionFolderIsAlwaysRemoved() {
    const QString path = m_dir->filePath(QStringLiteral("_temp_2"));
    {
        auto folder = ExtractionFolder::create(path);
        QVERIFY(folder.ok());
        QVERIFY(QDir().mkpath(path + QStringLiteral("/bin/deeper")));
        QVERIFY(writeFile(path + QStringLiteral("/bin/tool"), "x"));
        // A link inside leads out; removing the folder must not follow it.
        QVERIFY(QFile::link(m_dir->path(), path + QStringLiteral("/bin/out")));
        // A second create on the same path fails while the first handle still holds it.
        QVERIFY(!ExtractionFolder::create(path).ok());
    }
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(QFileInfo::exists(m_dir->path()));

    // A folder (or link) someone put there first is never used.
    QVERIFY(QFile::link(m_dir->path(), path));
    // create refuses a path that is already a link to an existing folder.
    QVERIFY(!ExtractionFolder::create(path).ok());
}

QTEST_GUILESS_MAIN(TestZipArchive)
#include "tst_ziparchive.moc"
