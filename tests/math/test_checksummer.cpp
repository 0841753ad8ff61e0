/*
 * Drives the PIC checksum window through its file chooser and checks what it shows for Intel HEX
 * files: the digest of the raw bytes, error reports, word counts, checksums, configuration and
 * protection state, orphan words and comment lines. Each test gets a freshly opened window from
 * init, which cleanup unloads again. loadFile answers the chooser with a file written under the
 * folder named by VOLTARIS_TEMP. largeHex builds multi-megabyte inputs so the large-file tests can
 * count event-loop turns per stage and time the gaps between them, while the close, quit and
 * settings tests check what survives an unload.
 */
#include "support/filechoice.h"
#include "support/findcontrol.h"
#include "support/loopgaps.h"
#include "support/quitting.h"
#include "support/sha1text.h"
#include "support/openfrommenu.h"
#include "support/tempfolders.h"
#include "support/testmain.h"
#include "support/unreadablesetting.h"
#include "closeorquitrows.h"
#include "stageturns.h"

#include "common/pacing.h"
#include "common/paths.h"
#include "math/pic_checksummer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// The digest as five blank-separated groups of eight upper-case digits.
QString digest(const QByteArray& bytes)
{
    return sha1Text(bytes);
}

// A large file: program records over and over, a comment after each, and
// every tenth record outside the device (eight orphan words each).
QByteArray largeHex(qsizetype atLeast)
{
    // Records are appended until the buffer reaches atLeast bytes, so the result is at least that
    // long plus the end-of-file record; the tests count records from the ':' signs, not from
    // atLeast.
    QByteArray bytes;
    for (int i = 0; bytes.size() < atLeast; ++i) {
        // Addresses step by 16 and wrap at 0x800, e.g. i = 130 gives 2080 % 2048 = 0x0020; i = 9,
        // 19, 29 and so on use 0x0A00 instead, so out of n records n / 10 land there.
        const int address = i % 10 == 9 ? 0x0A00 : (i * 16) % 0x800;
        QByteArray line = QByteArray(":10") + QByteArray::number(address, 16).rightJustified(4, '0').toUpper() + "00";
        // The Intel HEX checksum covers the length byte, both address bytes and the data; for i =
        // 0 the data 0..15 sum to 0x78, plus 0x10 gives 0x88, so the record ends in 0x100 - 0x88 =
        // 0x78.
        int sum = 0x10 + (address & 0xFF) + (address >> 8);
        for (int b = 0; b < 16; ++b) {
            // Data bytes run through the values 0..15 starting at i % 16, so neighbouring records
            // differ while every record keeps sixteen bytes.
            const int v = (i + b) & 0x0F;
            line += QByteArray::number(v, 16).rightJustified(2, '0').toUpper();
            sum += v;
        }
        // The outer & 0xFF turns a sum whose low byte is zero into 00 rather than 0x100.
        line += QByteArray::number((0x100 - (sum & 0xFF)) & 0xFF, 16).rightJustified(2, '0').toUpper();
        // Each record is followed by one comment line, which gives the comment box one line per
        // record.
        bytes += line + "\r\n; record " + QByteArray::number(i) + "\r\n";
    }
    return bytes + ":00000001FF\r\n";
}
} // namespace

// Tests for PIC_checksummer; w() is the instance kept by FormSlots, and ctl, box and text find its
// controls by object name.
class TestChecksummer : public QObject {
    Q_OBJECT
    PIC_checksummer& w() { return FormSlots::get<PIC_checksummer>(); }
    template <class T>
    T* ctl(const char* name) { return controlOf<T>(w(), name); }
    QString box(const char* name) { return ctl<QLineEdit>(name)->text(); }
    QString text(const char* name) { return ctl<QPlainTextEdit>(name)->toPlainText(); }

    // Chooses the file in the chooser and lets the window process it.
    void loadFile(const QString& path)
    {
        // The answer hands path to the next file chooser; asked() equal to 1 shows the button
        // opened exactly one chooser, and callers read the window's boxes right after, so the
        // click must return only once the file has been handled.
        FileChoiceAnswer answer(path);
        QTest::mouseClick(ctl<QPushButton>("Command1"), Qt::LeftButton);
        QCOMPARE(answer.asked(), 1);
        QCOMPARE(answer.title(), QString("Select file to process"));
    }
    QString hexFile(const QString& name, const QByteArray& bytes)
    {
        // Files go into the folder named by the VOLTARIS_TEMP environment variable.
        return writeFile(QDir(QString::fromLocal8Bit(qgetenv("VOLTARIS_TEMP"))).filePath(name), bytes);
    }

private Q_SLOTS:
    void init()
    {
        // Every test starts from a window opened through its menu entry, and the caption check
        // stops the test here if that open failed.
        QVERIFY(openFromMenu<PIC_checksummer>("zchecksummer").visible());
        QCOMPARE(w().caption(), QString("PIC Checksum Calculator"));
    }
    // Unloading after each test means the next init gets a fresh form with no file loaded.
    void cleanup() { w().unload(); }

    void erasedDeviceFile()
    {
        // Only the end-of-file record, so no words of any kind are loaded and the boxes show the
        // erased-device values for the default device, PIC12F510.
        const QByteArray bytes(":00000001FF\r\n");
        const QString path = hexFile("eof.hex", bytes);
        loadFile(path);
        QCOMPARE(box("loadedfile"), path);
        QCOMPARE(box("hashtext"), digest(bytes));
        QCOMPARE(text("errorbox"), QString("No errors detected in loaded file\n"
                                           "0x0000 (0000000) Progrm words loaded\n"
                                           "0x0000 (0000000) EEProm words loaded\n"
                                           "0x0000 (0000000) Config words loaded\n"
                                           "0x0000 (0000000) UserID words loaded\n"));
        QCOMPARE(box("pcs_0"), QString("0xEC40"));
        QCOMPARE(box("pcs_1"), QString("0xFFF6"));
        QCOMPARE(box("configdata"), QString("0x3F"));
        QVERIFY(ctl<QCheckBox>("pmode_0")->isChecked());
        QVERIFY(!ctl<QCheckBox>("pmode_1")->isChecked());
        QCOMPARE(ctl<QComboBox>("deviceselector")->currentText(), QString("PIC12F510"));

        // A cancelled choice changes nothing.
        FileChoiceAnswer cancel = FileChoiceAnswer::cancel();
        // asked() is still 1, so the chooser did open; the unchanged path and checksum then show
        // that the cancel was ignored.
        QTest::mouseClick(ctl<QPushButton>("Command1"), Qt::LeftButton);
        QCOMPARE(cancel.asked(), 1);
        QCOMPARE(box("loadedfile"), path);
        QCOMPARE(box("pcs_0"), QString("0xEC40"));
    }

    // The file mixes a lone LF, a lone CR and no final line end. The orphan record at byte address
    // 0x080A holds bytes 25 0C, which read as word address 0x080A / 2 = 0x0405 and little-endian
    // word 0x0C25.
    void protectedDeviceAndOrphans()
    {
        // Configuration 0x0FE2 (bit 3 clear), an orphan word, a comment.
        loadFile(hexFile("prot.hex", ":021FFE00E20FF0\n; built today\r:02080A00250CBB\r\n:00000001FF"));
        QVERIFY(!ctl<QCheckBox>("pmode_0")->isChecked());
        QVERIFY(ctl<QCheckBox>("pmode_1")->isChecked());
        // The erased file shows 0x3F and this one 0x22, the low six bits of the configuration byte
        // 0xE2.
        QCOMPARE(box("configdata"), QString("0x22"));
        QCOMPARE(text("orphanlist"), QString("0405:0C25\n"));
        QCOMPARE(text("comment"), QString("; built today\n"));
        QVERIFY(text("errorbox").contains("0x0001 (0000001) Config words loaded"));
    }

    void errorsSuppressChecksums()
    {
        // The first record's bytes 02 00 00 00 01 02 sum to 0x05, so its checksum should be 0x100
        // - 0x05 = 0xFB, not the FA written; the second record is only eight characters long.
        loadFile(hexFile("bad.hex", ":020000000102FA\r\n:0000001\r\n:00000001FF\r\n"));
        // Each error names the expected value or length, repeats the offending line and adds a
        // blank line, in file order.
        QCOMPARE(text("errorbox"), QString("CHECKSUM ERROR: (FB) expected\n:020000000102FA\n\n"
                                           "RECORD LENGTH ERROR: (08) characters\n:0000001\n\n"));
        // Any error leaves the checksum and configuration boxes blank and both mode boxes
        // unchecked, rather than showing values from a partly read file.
        QCOMPARE(box("pcs_0"), QString());
        QCOMPARE(box("pcs_1"), QString());
        QCOMPARE(box("configdata"), QString());
        QVERIFY(!ctl<QCheckBox>("pmode_0")->isChecked());
        QVERIFY(!ctl<QCheckBox>("pmode_1")->isChecked());
    }

    void emptyAndUnreadableFiles()
    {
        // Loading a good file first shows that the blanks below are cleared values and not boxes
        // that were never filled.
        loadFile(hexFile("eof.hex", ":00000001FF\r\n"));
        const QString empty = hexFile("empty.hex", QByteArray());
        loadFile(empty);
        QCOMPARE(text("errorbox"), "The file is empty: " + empty);
        QCOMPARE(box("pcs_0"), QString());
        // An empty file is still read and hashed, so the box holds the digest of zero bytes; the
        // folder below cannot be read and leaves the hash box blank.
        QCOMPARE(box("hashtext"), digest(QByteArray()));

        const QString folder = QDir(QString::fromLocal8Bit(qgetenv("VOLTARIS_TEMP"))).filePath("folder.hex");
        // A folder named like a hex file makes the read fail after the chooser accepts the path.
        QVERIFY(QDir().mkpath(folder));
        loadFile(folder);
        QCOMPARE(text("errorbox"), "The file cannot be read: " + folder);
        QCOMPARE(box("pcs_0"), QString());
        QCOMPARE(box("hashtext"), QString());
    }

    // Every byte of the file is hashed: those after the first that is no
    // UTF-8, and a byte-order mark, which is no part of the first line.
    void hashOfExactBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray binary(":00000001FF\r\nline two\nline three\r");
        // Bytes 128 to 255 are not valid UTF-8 on their own, so the expected digest only matches
        // if the raw bytes are hashed rather than decoded text.
        for (int c = 128; c < 256; ++c)
            binary += char(c);
        binary += "\n\r\n";
        QTest::newRow("binary") << binary;
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf:00000001FF\r\nline two\nline three\r\n");
    }
    void hashOfExactBytes()
    {
        QFETCH(QByteArray, bytes);
        loadFile(hexFile("binary.hex", bytes));
        QCOMPARE(box("hashtext"), digest(bytes));
        // In both rows the first line is the end-of-file record, so the comment box starts at line
        // two, and the lone CR after line three ends a line just as CRLF does.
        QVERIFY(text("comment").startsWith("line two\nline three\n"));
    }

    // Hashing, checking and showing a large file serve the event loop in
    // short slices, with the busy sign up meanwhile.
    void largeFileInSlices()
    {
        const QByteArray bytes = largeHex(6 * 1024 * 1024);
        // One ':' belongs to the closing end-of-file record, so this counts data records only.
        const int records = int(bytes.count(':')) - 1;
        const QString path = hexFile("large.hex", bytes);
        {
            // Each stage serves the event loop between its steps, counted
            // with one-step slices.
            StageTurns turns([&] {
                // The stage is read from which output is still empty: hash until the digest shows,
                // then records until the comment box fills, then comments until the orphan list
                // fills, then orphans.
                if (box("hashtext").isEmpty())
                    return QStringLiteral("hash");
                if (ctl<QPlainTextEdit>("comment")->document()->isEmpty())
                    return QStringLiteral("records");
                return ctl<QPlainTextEdit>("orphanlist")->document()->isEmpty() ? QStringLiteral("comments")
                                                                                : QStringLiteral("orphans");
            });
            loadFile(path);
            // A six-MiB file must take at least six hash turns, at least one records turn per
            // record, and at least eight turns in each later stage.
            QVERIFY2(turns.count("hash") >= 6, qPrintable(turns.report()));
            QVERIFY2(turns.count("records") >= records, qPrintable(turns.report()));
            QVERIFY2(turns.count("comments") >= 8, qPrintable(turns.report()));
            QVERIFY2(turns.count("orphans") >= 8, qPrintable(turns.report()));
        }
        // busySeen starts true and is ANDed after each try, so a single try without the busy sign
        // fails the check.
        bool busySeen = true;
        const auto longest = LoopGaps::bestOfTries(LoopGaps::everyStep, [&](LoopGaps& gaps) {
            gaps.watchBusySign(w().form());
            // Timing runs only from restart to stop, around the load itself.
            gaps.restart();
            loadFile(path);
            gaps.stop();
            busySeen = busySeen && gaps.busySignSeen();
        });
        QVERIFY2(longest.share < LoopGaps::shareLimit(), qPrintable(longest.text()));
        QVERIFY(busySeen);
        // Once the load ends the cursor must be back to an arrow.
        QCOMPARE(w().form()->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(box("hashtext"), digest(bytes));
        // Each record brought one comment line; the extra block is the empty line after the last
        // newline.
        QCOMPARE(ctl<QPlainTextEdit>("comment")->blockCount(), records + 1);
        // Records with i % 10 == 9 hold eight words each; with 25 records, i = 9 and 19 give 25 /
        // 10 * 8 = 16 orphan lines, plus the empty last block.
        QCOMPARE(ctl<QPlainTextEdit>("orphanlist")->blockCount(), records / 10 * 8 + 1);
        QVERIFY2(text("errorbox").startsWith("No errors detected"), qPrintable(text("errorbox").left(200)));
        QVERIFY(!box("pcs_0").isEmpty());
    }

    // Closed or quit in the middle of a large file: nothing of the gone
    // form is touched, and the window opens again as new.
    void endedMidway_data() { addCloseOrQuitRows(); }
    void endedMidway()
    {
        QFETCH(bool, quit);
        const QString path = hexFile("large.hex", largeHex(2 * 1024 * 1024));
        // EndMidway closes or quits the window, as the row says, while processing() still reports
        // true.
        EndMidway end(w(), [this] { return w().processing(); }, quit);
        loadFile(path);
        QVERIFY(end.ended());
        QVERIFY(!w().processing());
        // Deferred deletions are delivered now so that isLoaded reflects the form being gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w().isLoaded());
        // Reopening and loading the tiny file must give the same checksum as in erasedDeviceFile,
        // showing no state carried over.
        init();
        loadFile(hexFile("eof.hex", ":00000001FF\r\n"));
        QCOMPARE(box("pcs_0"), QString("0xEC40"));
    }

    void lastFolderKept()
    {
        const QString sub = QDir(QString::fromLocal8Bit(qgetenv("VOLTARIS_TEMP"))).filePath("hexfiles");
        const QString path = writeFile(QDir(sub).filePath("a.hex"), ":00000001FF\r\n");
        loadFile(path);
        // The folder is kept with native separators, and unload writes it as the first line of the
        // settings file.
        QCOMPARE(w().lastfolder, QDir::toNativeSeparators(sub));
        w().unload();
        QCOMPARE(readFile(PIC_checksummer::settingsPath()).split('\n').value(0).trimmed(),
                 QDir::toNativeSeparators(sub).toLatin1());
        w().load();
        QCOMPARE(w().lastfolder, QDir::toNativeSeparators(sub));
        w().unload();
        QVERIFY(QDir(sub).removeRecursively());
        // Once the remembered folder is gone, loading falls back to the work folder.
        w().load();
        QCOMPARE(w().lastfolder, worktemp());
    }

    // A settings file this user may not read: the window opens all the
    // same, with one alert naming it, its chooser in the work folder, and
    // the file left as it is at close unless a file was chosen meanwhile.
    void unreadableSettingsFileKept_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("chooser cancelled") << false;
        QTest::newRow("file chosen") << true;
    }
    void unreadableSettingsFileKept()
    {
        QFETCH(bool, choose);
        w().unload();
        TempFolders tf;
        const QString before = QDir::toNativeSeparators(tf.workFile("before"));
        // The remembered folder exists, so the fall-back to the work folder below comes from the
        // unreadable settings file and not from a missing folder.
        QVERIFY(QDir().mkpath(before));
        const UnreadableSetting ini(PIC_checksummer::settingsPath(), before.toUtf8() + "\r\n\r\n", UnreadableSetting::NoPermission);
        ini.opens([] { openFromMenu<PIC_checksummer>("zchecksummer"); });
        QVERIFY(w().visible());
        QCOMPARE(w().lastfolder, worktemp());
        const QString sub = QDir::toNativeSeparators(tf.workFile("hexfiles"));
        if (choose) {
            loadFile(writeFile(QDir(sub).filePath("a.hex"), ":00000001FF\r\n"));
            QCOMPARE(box("pcs_0"), QString("0xEC40"));
            // Choosing a file moves the remembered folder to sub, so closing writes the settings
            // file even though it could not be read.
            ini.closesWriting([this] { w().unload(); }, 1, sub);
        } else {
            FileChoiceAnswer cancel = FileChoiceAnswer::cancel();
            QTest::mouseClick(ctl<QPushButton>("Command1"), Qt::LeftButton);
            QCOMPARE(cancel.asked(), 1);
            // Without a new choice, closing leaves the unreadable file as it was.
            ini.closes([this] { w().unload(); });
        }
    }
};

VOLTARIS_TEST(TestChecksummer);
#include "test_checksummer.moc"
