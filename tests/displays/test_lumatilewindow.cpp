// The Lumatile window against a simulated display socket through a
// pseudo-terminal: the link, the user font and its files, the editor.

#include "lumatilebench.h"

#include "support/alertsink.h"
#include "support/filechoice.h"
#include "support/ptypair.h"
#include "support/tempfolders.h"
#include "support/widetext.h"
#include "support/testmain.h"
#include "support/typing.h"
#include "support/unreadablesetting.h"

#include "common/formbuilder.h"
#include "common/rs232_comportscanner.h"
#include "displays/ctrl_9693_lumatile.h"
#include "displays/linestroke.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

using namespace lumatile;

namespace {

// Colours that b.stroke(k) reports for a stroke that is off and one that is on; zeros is the
// all-off 15-stroke pattern used in W commands and font entries.
const QColor unlit(192, 192, 192);
const QColor lit(255, 128, 0);
const QString zeros(15, u'0');

using Bench = LumatileBench;

} // namespace

// Each slot builds its own Bench or TempFolders and unloads the window it shows, so no font,
// settings file or port state carries from one test to the next.
class LumatileWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Checks the freshly popped-up form against its design-time values; tf is declared first so
    // its folders exist before the window shows and outlast both unloads.
    void opensInDesignState()
    {
        TempFolders tf;
        popup("Ctrl_9693_lumatile");
        auto& w = FormSlots::get<Ctrl_9693_lumatile>();
        QVERIFY(w.visible());
        QCOMPARE(w.caption(), QStringLiteral("B7971 Lumatile serial controller and font editor"));
        QWidget* f = w.form();
        QCOMPARE(f->findChild<QComboBox*>("portselect")->currentText(), QStringLiteral("Select"));
        QCOMPARE(f->findChild<QPlainTextEdit*>("serialout")->toPlainText(), QStringLiteral("<Serial output>"));
        QVERIFY(!f->findChild<QCheckBox*>("logtraffic")->isChecked());
        QCOMPARE(f->findChild<QLineEdit*>("acc")->text(), QStringLiteral("65"));
        QCOMPARE(f->findChild<QLineEdit*>("udc")->text(), QStringLiteral("A"));
        QCOMPARE(f->findChild<QLineEdit*>("fontfile")->text(), QString());
        QCOMPARE(f->findChild<QPushButton*>("Command2_9")->text(), QStringLiteral("WriteAll"));
        QCOMPARE(f->findChild<QPushButton*>("Command2_10")->toolTip(),
                 QStringLiteral("Send all settings below to display string"));
        // Each of the 15 strokes must exist, and its centre must fall inside the matching segment
        // label, which is what lets a click on the label reach the stroke.
        for (int k = 0; k < 15; ++k) {
            QVERIFY(f->findChild<LineStroke*>(arrayName("Line1", k)));
            auto* s = f->findChild<QLabel*>(arrayName("segment", k));
            QVERIFY(s && s->geometry().contains(f->findChild<LineStroke*>(arrayName("Line1", k))->line().center().toPoint()));
        }
        // Stroke 1 runs along the top from (1560, 2520) to (2640, 2520) twips.
        QCOMPARE(f->findChild<LineStroke*>("Line1_0")->line(), QLineF(104, 168, 176, 168));
        // Both the window and the RS232_comportscanner form held in FormSlots are unloaded, so
        // neither stays loaded for the next test.
        w.unload();
        FormSlots::get<RS232_comportscanner>().unload();
    }

    void initPacedAndLogged()
    {
        // clock and logged sit before b because the lambda connected below captures both by
        // reference; locals die in reverse order, so they are still alive while the window's log
        // can fire.
        QElapsedTimer clock;
        QList<qint64> logged; // outlives the window's log
        Bench b;
        b.box<QCheckBox>("logtraffic")->setChecked(true);
        auto* log = b.box<QPlainTextEdit>("serialout");
        // Each command is logged as it is written, so the log's changes time
        // the writes on the sending side, free of the line's latency.
        clock.start();
        connect(log, &QPlainTextEdit::textChanged, log, [&] { logged << clock.elapsed(); });
        b.click(Ctrl_9693_lumatile::Init);
        // Init sends four commands, each logged with a carriage return shown as <cr>.
        const QStringList expected{cmd("F000000"), cmd("E000000"), cmd("S000000"), cmd("MAAAAAA")};
        QTRY_COMPARE(b.sent(), expected);
        QCOMPARE(logged.size(), 4);
        // Three gaps between four writes, each at least 50 ms; on failure the message prints the
        // short gap in milliseconds.
        for (int i = 1; i < 4; ++i)
            QVERIFY2(logged[i] - logged[i - 1] >= 50, qPrintable(QString::number(logged[i] - logged[i - 1])));
        QCOMPARE(log->toPlainText(),
                 QStringLiteral("$B7F000000<cr>\n$B7E000000<cr>\n$B7S000000<cr>\n$B7MAAAAAA<cr>"));
        // The board's acknowledgement is swallowed.
        b.settle();
        // After settle, the board's reply to each command has been read and dropped, leaving
        // nothing in the receive buffer.
        QVERIFY(b.w.serial.ReceiveBuffer.isEmpty());
        // A double-click on the log empties it.
        QTest::mouseDClick(log->viewport(), Qt::LeftButton);
        QCOMPARE(log->toPlainText(), QString());
        // Next from 65 moves to 66 and sends M with that character, so the cleared log holds only
        // "$B7MB<cr>".
        b.click(Ctrl_9693_lumatile::Next);
        QCOMPARE(log->toPlainText(), QStringLiteral("$B7MB<cr>"));
    }

    // With no port chosen, Init, Write and Next send nothing and raise no alert, and choosing a
    // port later does not replay them.
    void nothingWithoutPortOrUnasked()
    {
        AlertSink alerts;
        Bench b(false);
        b.box<QCheckBox>("logtraffic")->setChecked(true);
        b.click(Ctrl_9693_lumatile::Init);
        b.click(Ctrl_9693_lumatile::Write);
        b.click(Ctrl_9693_lumatile::Next);
        b.choosePort(b.pty.path());
        // -1 is what portopen reads once a port is chosen; boardVanishesMidUpload shows 0 after
        // the port is lost.
        QCOMPARE(b.w.serial.portopen, -1);
        b.w.unload();
        // Any write still queued from the clicks above would reach the simulator within this wait.
        QTest::qWait(100);
        QCOMPARE(b.sent(), QStringList());
        QCOMPARE(alerts.titles, QStringList());
        b.w.show();
        // The log's placeholder comes back on reopen: the clicks made with no port logged nothing.
        QCOMPARE(b.box<QPlainTextEdit>("serialout")->toPlainText(), QStringLiteral("<Serial output>"));
    }

    // The one full upload at the window's own pacing.
    void newThenPacedUpload()
    {
        Bench b;
        // enterAcc("70") makes 70, 'F', the current code, so NewFont's closing M command is "MF".
        b.w.uploadPacing = 5;
        b.enterAcc("70");
        b.click(Ctrl_9693_lumatile::NewFont);
        QCOMPARE(b.text("statusbox"), QStringLiteral("Font array has been cleared"));
        QTRY_COMPARE(b.sent(), QStringList{cmd("MF")});
        // Clears the record of NewFont's traffic, so sent() counts only the upload.
        b.sim.clearRecord();
        b.sim.arrivals.clear();
        QElapsedTimer clock;
        clock.start();
        b.click(Ctrl_9693_lumatile::WriteAll);
        // The click returns only when the upload ends, so elapsed time right after it bounds the
        // pacing: 229 commands leave 228 gaps of at least 50 ms.
        QVERIFY(clock.elapsed() >= 228 * 50);
        // 229 commands: one F000000, then a W and M pair for each of 114 codes; codes 10 to 125
        // are 116, and 13 and 33 are skipped, as uploadWithoutPortStepsThrough checks.
        QTRY_COMPARE(b.sent().size(), 229);
        const QStringList s = b.sent();
        QCOMPARE(s[0], cmd("F000000"));
        QCOMPARE(b.sim.letters(), "F" + QString("WM").repeated(114));
        // After NewFont, '<' (60) and 'A' (65) still carry their non-zero patterns; the loop below
        // lets only codes 58 to 76 differ from zeros.
        QVERIFY(s.contains(cmd("W<000000001010000")));
        QVERIFY(s.contains(cmd("WA000000000100010")));
        for (int i = 1; i < s.size(); i += 2) {
            // Index 4 is the code character after the "$B7" prefix and the W.
            const int code = s[i].at(4).unicode();
            QVERIFY(writableCode(code));
            QCOMPARE(s[i + 1], cmd("M") + QChar(code));
            if (code < 58 || code > 76)
                QCOMPARE(s[i].mid(5), zeros);
        }
        // acc ends on the last code written, 125.
        QCOMPARE(b.text("acc"), QStringLiteral("125"));
        QCOMPARE(b.text("statusbox"), QStringLiteral("Character set has been uploaded to PIC"));
    }

    // Without a port, WriteAll still steps acc through every writable code, firing textChanged 114
    // times from 10 with 13 and 33 skipped, but it sends nothing and does not report an upload.
    void uploadWithoutPortStepsThrough()
    {
        Bench b(false);
        QStringList shown;
        QObject::connect(b.edit("acc"), &QLineEdit::textChanged, b.edit("acc"),
                         [&](const QString& t) { shown << t; });
        b.click(Ctrl_9693_lumatile::WriteAll);
        QCOMPARE(shown.size(), 114);
        QCOMPARE(shown.first(), QStringLiteral("10"));
        QVERIFY(!shown.contains("13") && !shown.contains("33"));
        QCOMPARE(b.text("acc"), QStringLiteral("125"));
        QVERIFY(b.text("statusbox") != QStringLiteral("Character set has been uploaded to PIC"));
        QTest::qWait(50);
        QCOMPARE(b.sent(), QStringList());
    }

    // With no font file yet, both boxes open in the work folder, not
    // wherever the program was started from.
    void fontBoxesStartInWorkFolder_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("Load") << int(Ctrl_9693_lumatile::LoadFont);
        QTest::newRow("Save") << int(Ctrl_9693_lumatile::SaveFont);
    }
    // Cancelling the one dialog request leaves fontfile empty; canonical paths are compared so
    // that links or relative forms of the work folder still match.
    void fontBoxesStartInWorkFolder()
    {
        QFETCH(int, button);
        Bench b(false);
        QCOMPARE(b.text("fontfile"), QString());
        FileChoiceAnswer none = FileChoiceAnswer::cancel();
        b.click(button);
        QCOMPARE(none.requests.size(), std::size_t(1));
        const FileDialogRequest& r = none.requests[0];
        QCOMPARE(QFileInfo(r.initDir).canonicalFilePath(), QFileInfo(b.tf.work()).canonicalFilePath());
        QCOMPARE(r.fileName, QString());
        QCOMPARE(b.text("fontfile"), QString());
    }

    void saveLoadRoundTripAndReopen()
    {
        Bench b(false);
        Font f = initialFont();
        // Fills each entry with code × 2654435761 mod 32768 in binary, padded to 15 digits; the
        // unsigned product wraps mod 2^32, which 32768 divides, so the remainder is unchanged.
        // Code 1 gives 31153, "111100110110001"; code 0 gives zeros.
        for (int code = 0; code < fontSize; ++code)
            f[std::size_t(code)] = QString::number(code * 2654435761u % 32768u, 2).rightJustified(15, u'0');
        b.w.fontarray = f;
        const QString path = b.tf.workFile("mine.fnt");
        {
            // The answer is scoped so its file choice applies only to this SaveFont click.
            FileChoiceAnswer answer(path);
            b.click(Ctrl_9693_lumatile::SaveFont);
            QCOMPARE(answer.requests.size(), std::size_t(1));
            const FileDialogRequest& r = answer.requests[0];
            QVERIFY(r.save);
            QCOMPARE(r.title, QStringLiteral("Select a font file name to save"));
            QCOMPARE(r.defaultExt, QStringLiteral("fnt"));
            QCOMPARE(r.filters.size(), 2);
        }
        QCOMPARE(b.text("statusbox"), QStringLiteral("Character set file saved"));
        QCOMPARE(b.text("fontfile"), path);
        // The saved file is each entry in code order as Latin-1 text followed by CRLF.
        QByteArray expected;
        for (const QString& p : f)
            expected += p.toLatin1() + "\r\n";
        QCOMPARE(readFile(path), expected);

        // NewFont puts back initialFont, so the load below must restore f from the file.
        b.click(Ctrl_9693_lumatile::NewFont);
        QCOMPARE(b.w.fontarray, initialFont());
        {
            FileChoiceAnswer answer(path);
            b.click(Ctrl_9693_lumatile::LoadFont);
            QCOMPARE(answer.requests[0].title, QStringLiteral("Select a font file to open"));
            // The font file named now: its own folder and name.
            QCOMPARE(QFileInfo(answer.requests[0].initDir).canonicalFilePath(),
                     QFileInfo(b.tf.work()).canonicalFilePath());
            // Once a font file is named, the dialog is given that file's name.
            QCOMPARE(QFileInfo(answer.requests[0].fileName).fileName(), QStringLiteral("mine.fnt"));
        }
        QCOMPARE(b.w.fontarray, f);
        QCOMPARE(b.text("statusbox"), QStringLiteral("Character set file loaded"));
        // acc is still 65, so the pattern box shows the loaded entry 65.
        QCOMPARE(b.text("udcpattern"), f[65]);

        // Reopening reloads the file named in lu.ini.
        b.w.unload();
        // Unloading writes lu.ini as the font file's path in Latin-1 followed by CRLF.
        QCOMPARE(readFile(Ctrl_9693_lumatile::settingsPath()), path.toLatin1() + "\r\n");
        // The font is overwritten so that only a reload at show can bring f back.
        b.w.fontarray = initialFont();
        b.w.show();
        QCOMPARE(b.w.fontarray, f);
        QCOMPARE(b.text("fontfile"), path);

        // Cancel changes nothing and says nothing.
        AlertSink alerts;
        // Every dialog in this scope is cancelled, for both the load and the save.
        FileChoiceAnswer none = FileChoiceAnswer::cancel();
        b.click(Ctrl_9693_lumatile::LoadFont);
        b.click(Ctrl_9693_lumatile::SaveFont);
        QCOMPARE(b.w.fontarray, f);
        QCOMPARE(b.text("fontfile"), path);
        QCOMPARE(alerts.titles, QStringList());
    }

    // The font named in lu.ini comes back whatever its folder is called,
    // and an lu.ini written before (Latin-1 bytes) still reads as it did.
    void fontPathReloads_data()
    {
        addWideTextRows(QStringLiteral("\u0428\u0440\u0438\u0444\u0442 "), QString(), false);
        // This row's folder name comes from Latin-1 bytes, so path.toLatin1() below gives back the
        // same bytes.
        QTest::newRow("old Latin-1 lu.ini") << QString::fromLatin1(muenchenLatin1());
    }
    void fontPathReloads()
    {
        QFETCH(QString, wide);
        // The row is picked by its data tag, since the column holds only the folder name.
        const bool old = QTest::currentDataTag() == QLatin1String("old Latin-1 lu.ini");
        Bench b(false);
        Font f = initialFont();
        f[65] = QString(15, u'1');
        const QString path = b.tf.workFile(wide + QStringLiteral("/font.fnt"));
        writeFile(path, fontFileBytes(f));
        // The window is unloaded before lu.ini is written by hand, because unload writes lu.ini
        // itself and would replace it.
        if (old) {
            b.w.unload();
            writeFile(Ctrl_9693_lumatile::settingsPath(), path.toLatin1() + "\r\n");
        } else {
            // Here lu.ini gets its path the normal way: a load through the dialog, then the write
            // at unload.
            FileChoiceAnswer answer(path);
            b.click(Ctrl_9693_lumatile::LoadFont);
            QCOMPARE(b.w.fontarray, f);
            b.w.unload();
        }
        b.w.fontarray = initialFont();
        b.w.show();
        QCOMPARE(b.text("fontfile"), path);
        QCOMPARE(b.w.fontarray, f);
        QCOMPARE(b.text("statusbox"), QStringLiteral("Character set file loaded"));
        if (old) {
            b.w.unload();
            // Closing writes back the same Latin-1 bytes that were read, so an old lu.ini keeps
            // its form.
            QCOMPARE(readFile(Ctrl_9693_lumatile::settingsPath()), path.toLatin1() + "\r\n");
        }
    }

    void settingsFileAbsentOrStale_data()
    {
        QTest::addColumn<QByteArray>("ini");
        // A null array means no lu.ini is written at all (checked at 299), while QByteArray("") is
        // non-null and writes an empty file.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("names a missing file") << QByteArray("/nonexistent/font.fnt\r\n");
    }
    void settingsFileAbsentOrStale()
    {
        QFETCH(QByteArray, ini);
        TempFolders tf;
        if (!ini.isNull())
            writeFile(Ctrl_9693_lumatile::settingsPath(), ini);
        AlertSink alerts;
        auto& w = FormSlots::get<Ctrl_9693_lumatile>();
        // Entry 65 is dirtied before show, so QCOMPARE against initialFont proves show reset the
        // font even with nothing to load.
        w.fontarray[65] = QString(15, u'1');
        w.show();
        QCOMPARE(w.fontarray, initialFont());
        QCOMPARE(alerts.titles, QStringList());
        w.unload();
        FormSlots::get<RS232_comportscanner>().unload();
    }

    // An lu.ini the window cannot read (a NUL in its line) is named once,
    // and kept at close unless a font file was loaded or saved meanwhile.
    void unreadableSettingsFileKept_data()
    {
        QTest::addColumn<int>("chosen"); // -1: none, else the button
        QTest::newRow("nothing chosen") << -1;
        QTest::newRow("font loaded") << int(Ctrl_9693_lumatile::LoadFont);
        QTest::newRow("font saved") << int(Ctrl_9693_lumatile::SaveFont);
    }
    void unreadableSettingsFileKept()
    {
        QFETCH(int, chosen);
        Bench b(false);
        // writeFile returns the path, so font names a real, valid font file.
        const QString font = writeFile(b.tf.workFile("mine.fnt"), fontFileBytes(initialFont()));
        // Unloaded before lu.ini is planted, so the window's own close cannot replace it.
        b.w.unload();
        const UnreadableSetting ini(Ctrl_9693_lumatile::settingsPath(), font.toLatin1() + '\0' + "\r\n");
        ini.opens([&] { b.w.show(); });
        QCOMPARE(b.text("fontfile"), QString());
        if (chosen >= 0) {
            FileChoiceAnswer answer(font);
            b.click(chosen);
            QCOMPARE(b.text("fontfile"), font);
        }
        // The second argument is the path expected in lu.ini after close, or empty where the file
        // must be kept.
        ini.closes([&] { b.w.unload(); }, chosen >= 0 ? font : QString());
    }

    void badFontFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("entry65");
        const QString initial65 = initialFont()[65];
        QTest::newRow("empty") << QByteArray() << initial65;
        QTest::newRow("short") << QByteArray("1\r\n0\n11") << initial65;
        QByteArray binary;
        for (int i = 0; i < 4000; ++i)
            binary += char((i * 37) & 0xff);
        QTest::newRow("binary") << binary << QString();
        QByteArray huge;
        for (int i = 0; i < 200000; ++i)
            huge += "abcdefghijklmnopqrstuvwxyz0\r\n";
        // Each line is cut to 15 characters, and any character other than '0' reads as 1, so the
        // letters give fifteen ones.
        QTest::newRow("huge") << huge << QStringLiteral("111111111111111");
        QByteArray longLines;
        for (int i = 0; i < 126; ++i)
            longLines += QByteArray(300, '0') + "1\n";
        // 300 zeros come before the 1, so the first 15 characters are all '0'.
        QTest::newRow("long lines") << longLines << zeros;
        QByteArray odd;
        for (int i = 0; i < 126; ++i)
            odd += "0-1 2\xe9\r";
        // A lone CR ends a line; "0-1 2\xe9" reads as 0 then five ones and is padded with zeros to
        // "011111000000000".
        QTest::newRow("not 0/1") << odd << QStringLiteral("011111000000000");
    }
    void badFontFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, entry65);
        Bench b;
        const QString path = writeFile(b.tf.workFile("bad.fnt"), bytes);
        {
            FileChoiceAnswer answer(path);
            b.click(Ctrl_9693_lumatile::LoadFont);
        }
        QCOMPARE(b.text("fontfile"), path);
        // Whatever the file held, every entry must be exactly fifteen 0s and 1s.
        static const QRegularExpression pattern(QStringLiteral("^[01]{15}$"));
        for (const QString& p : b.w.fontarray)
            QVERIFY2(pattern.match(p).hasMatch(), qPrintable(p));
        if (!entry65.isEmpty())
            QCOMPARE(b.w.fontarray[65], entry65);
        b.click(Ctrl_9693_lumatile::WriteAll);
        QTRY_COMPARE(b.sent().size(), 229);
        // Every W command after a bad load still carries a code from 0x0a to 0x7d (10 to 125) and
        // fifteen bits.
        static const QRegularExpression command(QStringLiteral("^\\$B7W[\\x0a-\\x7d][01]{15}$"));
        for (const QString& c : b.sent())
            if (c.startsWith("$B7W"))
                QVERIFY2(command.match(c).hasMatch(), qPrintable(c));
    }

    void unreadableAndUnwritableFontFiles()
    {
        Bench b(false);
        const QString good = b.tf.workFile("good.fnt");
        {
            FileChoiceAnswer answer(good);
            // Saving first makes good the named font file, so later failures can be shown to leave
            // it named and unchanged.
            b.click(Ctrl_9693_lumatile::SaveFont);
        }
        const QByteArray before = readFile(good);
        // Entry 65 now differs from the file, so a load that wrongly went ahead would show up in
        // fontarray.
        b.w.fontarray[65] = QString(15, u'1');
        const Font inMemory = b.w.fontarray;

        // A folder where the font file should be.
        const QString folder = b.tf.workFile("folder.fnt");
        // A folder with a .fnt name can be neither read nor written as a font file.
        QDir().mkpath(folder);
        AlertSink alerts;
        {
            FileChoiceAnswer answer(folder);
            b.click(Ctrl_9693_lumatile::LoadFont);
        }
        // One alert naming the path, while the font and the named file stay as they were.
        QCOMPARE(alerts.titles.size(), 1);
        QVERIFY2(alerts.texts[0].contains(folder), qPrintable(alerts.texts[0]));
        QCOMPARE(b.w.fontarray, inMemory);
        QCOMPARE(b.text("fontfile"), good);

        {
            FileChoiceAnswer answer(folder);
            b.click(Ctrl_9693_lumatile::SaveFont);
        }
        const QString missingDir = b.tf.workFile("nowhere/x.fnt");
        {
            FileChoiceAnswer answer(missingDir);
            b.click(Ctrl_9693_lumatile::SaveFont);
        }
        // Saving to the folder and to a path in a missing folder each raise one more alert.
        QCOMPARE(alerts.titles.size(), 3);
        QVERIFY2(alerts.texts[1].contains(folder), qPrintable(alerts.texts[1]));
        QVERIFY2(alerts.texts[2].contains(missingDir), qPrintable(alerts.texts[2]));
        QCOMPARE(b.w.fontarray, inMemory);
        QCOMPARE(b.text("fontfile"), good);
        // The failed saves left the earlier file's bytes untouched.
        QCOMPARE(readFile(good), before);
    }

    void editor_data()
    {
        QTest::addColumn<QString>("start");  // code entered first
        QTest::addColumn<QString>("action"); // what the user does then
        QTest::addColumn<QString>("acc");
        QTest::addColumn<QStringList>("sent");
        // Rows give acc's rules: entering 13 or 33 moves on to 14 or 34, below 10 goes to 10 and
        // above 125 to 125, and entering a code sends nothing.
        QTest::newRow("enter 33") << "65" << "acc:33" << "34" << QStringList{};
        QTest::newRow("enter 13") << "65" << "acc:13" << "14" << QStringList{};
        QTest::newRow("enter 5") << "65" << "acc:5" << "10" << QStringList{};
        QTest::newRow("enter 300") << "65" << "acc:300" << "125" << QStringList{};
        // Next and Previous skip 33, stay put at 10 and 125, and send M with the code they end on.
        QTest::newRow("> on 32") << "32" << ">" << "34" << QStringList{cmd("M\"")};
        QTest::newRow("< on 34") << "34" << "<" << "32" << QStringList{cmd("M ")};
        QTest::newRow("< on 10") << "10" << "<" << "10" << QStringList{cmd("M\n")};
        QTest::newRow("> on 125") << "125" << ">" << "125" << QStringList{cmd("M}")};
        // Typing '!' (33) in udc changes nothing; 'B' moves to 66 and sends MB.
        QTest::newRow("udc !") << "65" << "udc:!" << "65" << QStringList{};
        QTest::newRow("udc B") << "65" << "udc:B" << "66" << QStringList{cmd("MB")};
        QTest::newRow("write") << "60" << "write" << "60"
                               << QStringList{cmd("W<000000001010000"), cmd("M<")};
        // write+ sends W and M for the code being written, 32, and then moves to 34 without
        // sending M for it.
        QTest::newRow("write+") << "32" << "write+" << "34" << QStringList{cmd("W ") + zeros, cmd("M ")};
        QTest::newRow("write code 10") << "10" << "write" << "10" << QStringList{cmd("W\n") + zeros, cmd("M\n")};
        QTest::newRow("write code 12") << "12" << "write+" << "14"
                                       << QStringList{cmd("W\x0c") + zeros, cmd("M\x0c")};
        QTest::newRow("pattern enter") << "65" << "pattern:11" << "65"
                                       << QStringList{cmd("WA110000000000000"), cmd("MA")};
    }
    void editor()
    {
        QFETCH(QString, start);
        QFETCH(QString, action);
        QFETCH(QString, acc);
        QFETCH(QStringList, sent);
        Bench b;
        b.enterAcc(start);
        QCOMPARE(b.text("acc"), start);
        if (action.startsWith("acc:")) {
            b.enterAcc(action.mid(4));
        } else if (action.startsWith("udc:")) {
            typeInto(b.edit("udc"), action.mid(4));
        } else if (action.startsWith("pattern:")) {
            retype(b.edit("udcpattern"), action.mid(8));
            pressEnter(b.edit("udcpattern"));
        } else {
            const int button = action == ">" ? Ctrl_9693_lumatile::Next
                : action == "<"              ? Ctrl_9693_lumatile::Previous
                : action == "write"          ? Ctrl_9693_lumatile::Write
                                             : Ctrl_9693_lumatile::WritePlus;
            b.click(button);
        }
        QCOMPARE(b.text("acc"), acc);
        // acc, currentCode, udc, the pattern box and the lit strokes must all agree with the same
        // font entry.
        QCOMPARE(b.w.currentCode(), acc.toInt());
        QCOMPARE(b.text("udc"), QString(QChar(acc.toInt())));
        QCOMPARE(b.text("udcpattern"), b.w.fontarray[std::size_t(acc.toInt())]);
        QCOMPARE(b.litStrokes(), b.w.fontarray[std::size_t(acc.toInt())]);
        QTRY_COMPARE(b.sent(), sent);
        // QTRY waits for the expected commands; this wait then catches any extra command that
        // follows them.
        QTest::qWait(60); // and nothing more
        QCOMPARE(b.sent(), sent);
    }

    void typingAndClickingStrokes()
    {
        Bench b(false);
        b.enterAcc("90");
        retype(b.edit("udcpattern"), "");
        QTest::keyClicks(b.edit("udcpattern"), "1x0 1");
        // Typed characters other than 0 and 1 are refused, and the entry is padded with zeros to
        // 15.
        QCOMPARE(b.text("udcpattern"), QStringLiteral("101"));
        QCOMPARE(b.w.fontarray[90], QStringLiteral("101000000000000"));
        QCOMPARE(b.stroke(0), lit);
        QCOMPARE(b.stroke(1), unlit);
        QCOMPARE(b.stroke(2), lit);
        // A click on a stroke toggles it and updates both the pattern box and the font entry.
        b.clickStroke(0);
        QCOMPARE(b.stroke(0), unlit);
        QCOMPARE(b.text("udcpattern"), QStringLiteral("001000000000000"));
        QCOMPARE(b.w.fontarray[90], QStringLiteral("001000000000000"));
        b.clickStroke(14);
        QCOMPARE(b.w.fontarray[90], QStringLiteral("001000000000001"));
        // On lights all 15 strokes and Off clears them, in the entry too.
        b.click(Ctrl_9693_lumatile::On);
        QCOMPARE(b.litStrokes(), QString(15, u'1'));
        QCOMPARE(b.w.fontarray[90], QString(15, u'1'));
        b.click(Ctrl_9693_lumatile::Off);
        QCOMPARE(b.litStrokes(), zeros);
        QCOMPARE(b.w.fontarray[90], zeros);
    }

    // An unconfirmed code in acc never moves the entry being edited.
    void unconfirmedCodeNeverIndexesTheFont_data()
    {
        // Both rows lie outside 10..125: 0 would become 10 and 999 would become 125 once
        // confirmed.
        QTest::addColumn<QString>("typed");
        QTest::newRow("999") << "999";
        QTest::newRow("0") << "0";
    }
    void unconfirmedCodeNeverIndexesTheFont()
    {
        QFETCH(QString, typed);
        Bench b;
        b.enterAcc("70");
        const Font before = b.w.fontarray;
        // retype with no Enter leaves the typed code unconfirmed.
        retype(b.edit("acc"), typed);
        QCOMPARE(b.text("acc"), typed);
        // A paste leaves the focus, and the unconfirmed text, in acc.
        paste(b.edit("udcpattern"), "11");
        QCOMPARE(b.text("acc"), typed);
        Font expected = before;
        expected[70] = QStringLiteral("110000000000000");
        QCOMPARE(b.w.fontarray, expected);
        // A stroke click edits the code the editor shows, whether or not the
        // click confirmed acc on its way.
        b.clickStroke(3);
        const int code = b.w.currentCode();
        // The click may confirm acc first, moving to 10 or 125, or may leave the editor on 70.
        QVERIFY(code == 70 || code == (typed == "0" ? 10 : 125));
        QCOMPARE(b.text("udc"), QString(QChar(code)));
        // The expected font has bit 3 of that entry flipped, matching the single toggled stroke.
        expected[std::size_t(code)][3] = expected[std::size_t(code)][3] == u'0' ? u'1' : u'0';
        QCOMPARE(b.w.fontarray, expected);
        QCOMPARE(b.litStrokes(), expected[std::size_t(code)]);
    }

    void pastedTextNeverSentRaw()
    {
        Bench b;
        b.enterAcc("65");
        paste(b.edit("udcpattern"), "1");
        b.click(Ctrl_9693_lumatile::Write);
        // Pasted text reaches the board only as fifteen 0s and 1s: this Write sends
        // "111100000000000".
        paste(b.edit("udcpattern"), QString::fromUtf8("1x\u0101 0"));
        b.click(Ctrl_9693_lumatile::Write);
        // A character outside the code range pasted into udc is refused, and 'A' stays.
        paste(b.edit("udc"), QString::fromUtf8("\u0101"));
        QCOMPARE(b.text("udc"), QStringLiteral("A"));
        // Only the first pasted character counts, and 'Z' moves the editor to 90.
        paste(b.edit("udc"), "Zq");
        QCOMPARE(b.text("udc"), QStringLiteral("Z"));
        QCOMPARE(b.text("acc"), QStringLiteral("90"));
        paste(b.edit("acc"), "1e9");
        pressEnter(b.edit("acc"));
        QCOMPARE(b.text("acc"), QStringLiteral("125"));
        // These four commands are the whole traffic: the udc and acc pastes send nothing.
        QTRY_COMPARE(b.sent(), (QStringList{cmd("WA100000000000000"), cmd("MA"), cmd("WA111100000000000"), cmd("MA")}));
    }

    void repliesOfAnyShapeSwallowed_data()
    {
        QTest::addColumn<QByteArray>("garbage");
        QTest::addColumn<int>("split");
        QTest::addColumn<bool>("merge");
        // The length 7 is given explicitly so the embedded bytes, not a terminating zero, set the
        // garbage size.
        QTest::newRow("garbage") << QByteArray("\x01\xff\x80zz\r\n", 7) << 0 << false;
        QTest::newRow("split") << QByteArray() << 1 << false;
        QTest::newRow("merged") << QByteArray() << 0 << true;
    }
    void repliesOfAnyShapeSwallowed()
    {
        QFETCH(QByteArray, garbage);
        QFETCH(int, split);
        QFETCH(bool, merge);
        AlertSink alerts;
        Bench b;
        b.sim.acknowledged = "FESMW";
        b.sim.setGarbage(garbage);
        b.sim.setSplit(split);
        b.sim.setMerge(merge);
        // Three unasked replies are queued before any command is sent.
        b.sim.send("!x\r!y\r!z\r");
        b.click(Ctrl_9693_lumatile::Init);
        b.click(Ctrl_9693_lumatile::Write);
        // Init's four commands plus Write's W and M.
        QTRY_COMPARE(b.sent().size(), 6);
        // The three unasked replies and an answer to each command, every
        // piece of them sent and read.
        const qint64 answers = 9 + 6 * (garbage.size() + 5);
        QTRY_COMPARE(b.sim.sentBytes() - b.sentBeforeOpen, answers);
        b.settle();
        // Every reply, whatever its shape, is consumed up to its CR; the port stays open with no
        // alert.
        QVERIFY(!b.w.serial.ReceiveBuffer.contains(QChar(13)));
        QVERIFY(b.text("statusbox") != QStringLiteral("Character set has been uploaded to PIC"));
        QCOMPARE(b.w.serial.portopen, -1);
        QCOMPARE(alerts.titles, QStringList());
    }

    void boardVanishesMidUpload()
    {
        AlertSink alerts;
        Bench b;
        b.w.uploadPacing = 1;
        // 21 commands are the F000000 and the first 10 W and M pairs, and the board vanishes once
        // the 21st arrives.
        QObject::connect(&b.sim, &BoardSimulator::commandReceived, &b.sim, [&] {
            if (b.sent().size() == 21)
                b.sim.vanish();
        });
        b.click(Ctrl_9693_lumatile::WriteAll);
        // One alert, the port marked closed and the selector reset, yet acc still steps to 125 and
        // no upload is reported.
        QCOMPARE(alerts.titles, QStringList{"Com port error"});
        QCOMPARE(b.w.serial.portopen, 0);
        QCOMPARE(b.box<QComboBox>("portselect")->currentText(), QStringLiteral("Select"));
        QCOMPARE(b.text("acc"), QStringLiteral("125"));
        QVERIFY(b.text("statusbox") != QStringLiteral("Character set has been uploaded to PIC"));
        QCOMPARE(b.sent().size(), 21);

        // A fresh pseudo-terminal and board show that the window recovers after being reopened;
        // reopening puts acc back to 65, so Write sends for 'A'.
        PtyPair pty2;
        LumatileBoard sim2(pty2);
        b.w.unload();
        b.w.show();
        b.choosePort(pty2.path());
        QCOMPARE(b.w.serial.portopen, -1);
        b.click(Ctrl_9693_lumatile::Write);
        QTRY_COMPARE(sim2.commands(), (QStringList{cmd("WA000000000100010"), cmd("MA")}));
        // The recovery raises no further alert.
        QCOMPARE(alerts.titles.size(), 1);
    }

    void closeDuringUpload()
    {
        Bench b;
        b.w.uploadPacing = 2;
        // The traffic log counts the commands written up to the close; they
        // all reach the socket, and nothing after them.
        b.box<QCheckBox>("logtraffic")->setChecked(true);
        // -1 means not yet armed and 0 means the close is scheduled; the close then stores the
        // count of logged writes.
        int atClose = -1;
        QObject::connect(&b.sim, &BoardSimulator::commandReceived, &b.sim, [&] {
            if (b.sent().size() == 11 && atClose < 0) {
                atClose = 0;
                // The close is posted, not called, so it runs from the event loop inside the
                // upload's paced wait, as a user's close would.
                QTimer::singleShot(0, [&] {
                    atClose = b.logged();
                    b.close();
                });
            }
        });
        b.click(Ctrl_9693_lumatile::WriteAll);
        // Runs the deferred deletion that the close posted, so the checks see the window after it
        // is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!b.w.isLoaded());
        QVERIFY(!b.w.uploading());
        QVERIFY(atClose >= 11);
        // Every command logged before the close reaches the simulator, and after the wait no more
        // follow.
        QTRY_COMPARE(b.sent().size(), atClose);
        QTest::qWait(100);
        QCOMPARE(b.sent().size(), atClose);
        // The settings file is still written when the window closes mid-upload.
        QVERIFY(QFile::exists(Ctrl_9693_lumatile::settingsPath()));
        b.w.show();
        // Reopening starts again at 65, not at the code where the upload stopped.
        QCOMPARE(b.text("acc"), QStringLiteral("65"));
    }
};

VOLTARIS_TEST(LumatileWindowTest);

#include "test_lumatilewindow.moc"
