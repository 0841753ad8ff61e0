// One-line settings files read with the reason they give no line, and saved
// with the reason they cannot be.

#include "support/fileoverride.h"
#include "support/fiforeaders.h"
#include "support/oddfiles.h"
#include "support/tempfolders.h"
#include "support/testmain.h"

#include "common/settingline.h"
#include "common/verror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Qt data-driven test of the one-line settings reader and writer; each *_data slot adds rows whose
// columns the slot of the same name fetches by name, so the column names and types must match
// between the two.
class TestSettingLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // kib64 is exactly 65536 bytes, the size of the reader's window, and tail pushes a file
        // well past it.
        const QByteArray kib64(64 * 1024, 'a');
        const QByteArray tail(100 * 1024, 'x');
        QTest::newRow("one line") << QByteArray("/work/boards\r\n") << int(SettingLine::Ok) << "/work/boards";
        QTest::newRow("more lines, LF") << QByteArray("/work/boards\nsecond\n") << int(SettingLine::Ok) << "/work/boards";
        QTest::newRow("CR, no end") << QByteArray("/work\rboards") << int(SettingLine::Ok) << "/work";
        QTest::newRow("empty") << QByteArray() << int(SettingLine::Ok) << "";
        // The 64 KiB read: the first line counts when it ends within it.
        QTest::newRow("64 KiB file, one line") << kib64 << int(SettingLine::Ok) << QString::fromLatin1(kib64);
        // Dropping one 'a' and adding CR puts the CR on the window's last byte, with LF and tail
        // beyond it; the row expects Ok and the 65535 'a's because the line ends inside the read.
        QTest::newRow("line ends at 64 KiB")
            << kib64.left(kib64.size() - 1) + "\r\n" + tail << int(SettingLine::Ok) << QString::fromLatin1(kib64.left(kib64.size() - 1));
        // Here all 65536 bytes are 'a', so the CR falls one byte past the window and the reader
        // gives TooLarge with empty text.
        QTest::newRow("oversized: line ends past 64 KiB") << kib64 + "\r\n" << int(SettingLine::TooLarge) << "";
        QTest::newRow("oversized: no line end") << kib64 + tail << int(SettingLine::TooLarge) << "";
        // The explicit length keeps the bytes from the NUL on, which the char-pointer constructor
        // alone would stop at.
        QTest::newRow("binary") << QByteArray("\0\xff\r\n", 4) << int(SettingLine::Binary) << "";
        QTest::newRow("binary inside the line") << QByteArray("/work\0boards\r\n", 14) << int(SettingLine::Binary) << "";
        // Length 17 is the 12-character line, CR LF and three trailing bytes; bytes after the
        // first line do not turn an Ok read into Binary.
        QTest::newRow("binary after the line")
            << QByteArray("/work/boards\r\n\0\0\xff", 17) << int(SettingLine::Ok) << "/work/boards";
    }
    // Each row is checked twice: the checked reader gives status and text, and the plain reader
    // must return the same text, which is empty for every failing row.
    void firstLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = writeFile(dir.filePath("line.ini"), bytes);
        const SettingLine got = readSettingLineChecked(path);
        QCOMPARE(int(got.status), status);
        QCOMPARE(got.text, text);
        QCOMPARE(readSettingLine(path), text);
    }

    void missingAndUnreadable()
    {
        QTemporaryDir dir;
        QCOMPARE(readSettingLineChecked(dir.filePath("none.ini")).status, SettingLine::Missing);
        // A fifo, a folder or a device in the file's place each reads as Missing, and the test
        // requires readers.seen() to stay false after the check.
        for (const OddFile odd : {OddFile::Fifo, OddFile::Folder, OddFile::Device}) {
            const QString path = dir.filePath("odd.ini");
            makeOddFile(path, odd);
            FifoReaders readers(path);
            QCOMPARE(readSettingLineChecked(path).status, SettingLine::Missing);
            QVERIFY(!readers.seen());
        }

        const QString path = writeFile(dir.filePath("line.ini"), "/work/boards\r\n");
        // Leaving only the owner's write bit gives Unreadable rather than Missing, with empty
        // text.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        const WithoutFileOverride asAUser;
        const SettingLine got = readSettingLineChecked(path);
        QCOMPARE(got.status, SettingLine::Unreadable);
        QCOMPARE(got.text, QString());
    }

    // A save that cannot be made says which file and why; the old one stays.
    void saveRefusedWithItsReason()
    {
        QTemporaryDir dir;
        const QString odd = dir.filePath("odd.ini");
        // A folder in the file's place makes the checked writer throw a VError naming the path and
        // the word "folder", and makes the plain writer return false.
        makeOddFile(odd, OddFile::Folder);
        try {
            writeSettingLineChecked(odd, QStringLiteral("/work/boards"));
            QFAIL("a folder in the file's place was written");
        } catch (const VError& e) {
            QVERIFY2(e.description().contains(odd) && e.description().contains("folder"), qPrintable(e.description()));
        }
        QVERIFY(!writeSettingLine(odd, QStringLiteral("/work/boards")));

        const QString locked = dir.filePath("locked");
        const QString path = writeFile(locked + "/line.ini", "/work/old\r\n");
        // With the folder read and execute only, the old file stays but cannot be replaced; its
        // contents are checked once write access is back.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        {
            const WithoutFileOverride asAUser;
            try {
                writeSettingLineChecked(path, QStringLiteral("/work/new"));
                QFAIL("a file in a read-only folder was replaced");
            } catch (const VError& e) {
                QVERIFY2(e.description().contains(path), qPrintable(e.description()));
            }
        }
        // Write access is restored before reading back, and QTemporaryDir also needs it to remove
        // the folder's entries.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QCOMPARE(readSettingLine(path), QStringLiteral("/work/old"));
        writeSettingLineChecked(path, QStringLiteral("/work/new\r\nnext"));
        // The CR LF inside the text is saved as two spaces, and one CR LF ends the line.
        QCOMPARE(readFile(path), QByteArray("/work/new  next\r\n"));
    }

    // A text the reader would not give back is refused with the reason, and
    // the old file stays; the longest line it reads back is written.
    void saveRefusesWhatCannotBeReadBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("why"); // "": written
        QTest::newRow("NUL") << QStringLiteral("/work/boards").insert(5, QChar(0)) << "NUL";
        // 65535 'a's plus CR LF is the longest line the reader accepts, as in the read rows.
        QTest::newRow("line ends at 64 KiB") << QString(64 * 1024 - 1, u'a') << "";
        QTest::newRow("line past 64 KiB") << QString(64 * 1024, u'a') << "64 KiB";
        // 22000 U+20AC characters are far below 65536 in count but exceed 64 KiB once encoded.
        QTest::newRow("past 64 KiB in bytes, not characters") << QString(22000, QChar(0x20AC)) << "64 KiB";
        // A lone high surrogate has no encoding of its own, so the save is refused.
        QTest::newRow("half a character") << QStringLiteral("/work/") + QChar(0xD800) << "half a character";
    }
    void saveRefusesWhatCannotBeReadBack()
    {
        QFETCH(QString, text);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QString path = writeFile(dir.filePath("line.ini"), "/work/old\r\n");
        // The plain writer returns true exactly when why is empty, and those rows must then read
        // back unchanged.
        QCOMPARE(writeSettingLine(path, text), why.isEmpty());
        if (why.isEmpty()) {
            QCOMPARE(readSettingLine(path), text);
            return;
        }
        QCOMPARE(readFile(path), QByteArray("/work/old\r\n"));
        try {
            writeSettingLineChecked(path, text);
            QFAIL("a text the reader refuses was written");
        } catch (const VError& e) {
            QVERIFY2(e.description().contains(path) && e.description().contains(why), qPrintable(e.description()));
        }
        // The refused checked save leaves the old bytes in place, as the refused plain save did.
        QCOMPARE(readFile(path), QByteArray("/work/old\r\n"));
    }
};

VOLTARIS_TEST(TestSettingLine);
#include "test_settingline.moc"
