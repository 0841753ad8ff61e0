/*
 * Drives the pick-and-place window through its buttons: Command1_0 reads an export through the
 * file chooser, Command1_1 merges a parts list, and Command1_2 writes the _TOP.TXT and _BOT.TXT
 * files beside the export. The tests compare the listings shown in topdata, botdata and orphans,
 * and the written files byte for byte, as the check boxes and offset boxes change. init writes a
 * small sample export into fresh temporary folders and opens the window. cleanup unloads the
 * window before dropping the folders. Further tests cover damaged and oversized exports, failed or
 * contested writes, event-loop slicing on large boards, closing midway, and the folder kept in the
 * settings file.
 */
#include "support/alertsink.h"
#include "support/filechoice.h"
#include "support/findcontrol.h"
#include "support/loopgaps.h"
#include "support/quitting.h"

#include "support/modal.h"
#include "support/newersaves.h"
#include "support/tempfolders.h"
#include "support/testmain.h"
#include "support/typing.h"
#include "support/unreadablesetting.h"

#include "common/paths.h"
#include "common/textlines.h"
#include "utilities/boardfile.h"
#include "utilities/util_pkptocohu.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

namespace {
// Two header lines and a column line, then rows of quoted ref, value and package followed by
// layer, rotation, X and Y. The layers used are TOP, BOT, lower-case top and inner. The last row
// has no line end, so the reader must keep a final unterminated line.
const QByteArray smallBoard = "Proteus pick and place\r\n"
                              "\r\n"
                              "Part ID,Value,Package,Layer,Rotation,X,Y\r\n"
                              "\"R1\",\"10k\",\"RES40\",TOP,-90,1500,200.5\r\n"
                              "\"J1\",\"HDR\",\"CONN\",TOP,0,10,20\r\n"
                              "\"C1\",\"100n\",\"CAP10\",BOT,90.5,50,-12.5\r\n"
                              "\"R2\",\"DNI\",\"RES40\",top,0,1,1\r\n"
                              "\"U1\",\"MCU\",\"QFP\",inner,0,1,1"; // no line end

Util_pkptocohu& window()
{
    return FormSlots::get<Util_pkptocohu>();
}

// W defaults to QWidget, so controls whose exact type does not matter can be fetched without
// naming one.
template <class W = QWidget>
W* ctl(const QString& name)
{
    return controlOf<W>(window(), name);
}

QString shown(const char* box)
{
    return ctl<QPlainTextEdit>(box)->toPlainText();
}

void press(const QString& button)
{
    ctl<QPushButton>(button)->click();
}

// Reads a pick-and-place file through the button and the chooser.
void readPkp(const QString& path)
{
    // The answer only applies while pick lives, and asked() must be exactly 1, so a read that
    // skipped the chooser fails here.
    FileChoiceAnswer pick(path);
    press("Command1_0");
    QCOMPARE(pick.asked(), 1);
}

} // namespace

class TestPkpWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TempFolders> folders;
    QString boardDir;
    QString board;

private Q_SLOTS:
    void init()
    {
        folders = std::make_unique<TempFolders>();
        boardDir = QDir::toNativeSeparators(folders->workFile("boards"));
        // Native separators let boardDir compare equal to lastdir() and to the paths in alert
        // texts.
        board = QDir::toNativeSeparators(writeFile(boardDir + "/main.pkp", smallBoard));
        popup("Util_pkptocohu");
        QVERIFY(window().isLoaded());
    }
    void cleanup()
    {
        // Unloading comes before the folders are removed, since unloading writes the settings
        // file.
        window().unload();
        folders.reset();
    }

    void readShowsBothSides()
    {
        readPkp(board);
        QCOMPARE(window().lastdir(), boardDir);
        // Every box ticked: J1 and the DNI part are left out; the display
        // keeps the Symb-Value column.
        QCOMPARE(shown("topdata"), QString("TOP.XY\nmain Vx TOP\nRefdes\tX\tY\tRotate\tPart#\t\tSymb-Value\n"
                                           "R1\t1500\t201\t270\t##########\tRES40-10k"));
        // C1's Y of -12.5 shows as -12 and its rotation of 90.5 as 90.
        QCOMPARE(shown("botdata"), QString("BOTTOM.XY\nmain Vx Bottom\nRefdes\tX\tY\tRotate\tPart#\t\tSymb-Value\n"
                                           "C1\t50\t-12\t90\t##########\tCAP10-100n"));
        // Clearing the boxes shows every placement at once.
        ctl<QCheckBox>("suppressjx")->click();
        QVERIFY(shown("topdata").contains("J1\t10\t20\t0"));
        QVERIFY(!shown("topdata").contains("R2"));
        ctl<QCheckBox>("suppressdni")->click();
        // Once DNI parts are shown, R2 with lower-case "top" lands on the top side.
        QVERIFY(shown("topdata").endsWith("R2\t1\t1\t0\t##########\tRES40-DNI"));
    }

    void mergeFillsPartNumbersAndOrphans()
    {
        readPkp(board);
        // The first row's quoted cell holds R1, C1 and R1 again, with a trailing space after
        // PN-1001. The second row gives C1 again, a row is blank, and Q9 is not on the board.
        const QString parts = writeFile(boardDir + "/bom.csv",
                                        "Refdes,Part#,Value\n\"R1, C1,R1\",PN-1001 ,10k\nC1,PN-7 X7R,100n\n\nQ9,PN-9,x\n");
        {
            FileChoiceAnswer pick(parts);
            press("Command1_1");
            QCOMPARE(pick.asked(), 1);
            QCOMPARE(pick.choosers.at(0).folder, boardDir);
            QCOMPARE(pick.choosers.at(0).mask, QString("*.csv"));
        }
        // R1 gets PN-1001 with the trailing space gone.
        QVERIFY(shown("topdata").endsWith("R1\t1500\t201\t270\tPN-1001\tRES40-10k"));
        // C1 keeps the number from its first row, PN-1001.
        QVERIFY(shown("botdata").endsWith("C1\t50\t-12\t90\tPN-1001\tCAP10-100n"));
        // Orphans collects the repeated R1, C1's second row cut at the space to PN-7, and Q9,
        // which has no placement.
        QCOMPARE(shown("orphans"), QString("Refdes\tPart#\nR1\tPN-1001\nC1\tPN-7\nQ9\tPN-9"));
        QCOMPARE(window().lastdir(), boardDir);

        // A parts list that cannot be read: an alert names it, the merged
        // numbers stay.
        const QString gone = boardDir + "/gone.csv";
        FileChoiceAnswer pick(gone);
        ModalAnswer pickAlert("Command1_0");
        pickAlert.setWindowName("Z_alert");
        press("Command1_1");
        QVERIFY(pickAlert.answered());
        QVERIFY(pickAlert.text().contains(gone));
        QVERIFY(shown("topdata").contains("PN-1001"));
    }

    void mergeWithoutExportDoesNothing()
    {
        {
            // Cancelling the read leaves no export loaded for the steps below.
            FileChoiceAnswer cancel = FileChoiceAnswer::cancel();
            press("Command1_0");
            QCOMPARE(cancel.asked(), 1);
        }
        ctl<QPlainTextEdit>("orphans")->setPlainText("kept");
        FileChoiceAnswer never(board);
        press("Command1_1");
        press("Command1_2");
        // Waiting lets any queued work run before the checks, so work that arrives late would
        // still be caught.
        QTest::qWait(100);
        // With nothing loaded, merging does not open the chooser, orphans keeps its text and no
        // file is written.
        QCOMPARE(never.asked(), 0);
        QCOMPARE(shown("orphans"), QString("kept"));
        QCOMPARE(shown("topdata"), QString());
        QVERIFY(!QFile::exists(boardDir + "/_TOP.TXT") && !QFile::exists(boardDir + "/main_TOP.TXT"));
    }

    void unreadableExportLeavesNothingLoaded()
    {
        readPkp(board);
        {
            // A folder path passes the chooser but cannot be read as a file.
            FileChoiceAnswer folder(boardDir); // a folder, not a file
            ModalAnswer folderAlert("Command1_0");
            folderAlert.setWindowName("Z_alert");
            press("Command1_0");
            QVERIFY(folderAlert.answered());
            QVERIFY(folderAlert.text().contains("Cannot read " + boardDir));
        }
        // A failed read clears both listings of the earlier board.
        QCOMPARE(shown("topdata"), QString());
        QCOMPARE(shown("botdata"), QString());
        FileChoiceAnswer never(board);
        press("Command1_1");
        // After the failed read, merging does not ask for a parts list.
        QCOMPARE(never.asked(), 0);
    }

    void outputFiles()
    {
        readPkp(board);
        retype(boxNamed(window(), "offset_0"), "100");
        // offset_0 is subtracted from X on both sides: R1 goes from 1500 to 1400 and C1 from 50 to
        // -50.
        pressEnter(boxNamed(window(), "offset_0"));
        QCOMPARE(boxNamed(window(), "offset_0")->text(), QString("100"));
        press("Command1_2");
        // "Symb in Output" ticked: five columns in the files.
        QCOMPARE(readFile(boardDir + "/main_TOP.TXT"),
                 QByteArray("TOP.XY\r\nmain Vx TOP\r\nRefdes\tX\tY\tRotate\tPart#\r\nR1\t1400\t201\t270\t##########\r\n"));
        QCOMPARE(readFile(boardDir + "/main_BOT.TXT"),
                 QByteArray("BOTTOM.XY\r\nmain Vx Bottom\r\nRefdes\tX\tY\tRotate\tPart#\r\nC1\t-50\t-12\t90\t##########\r\n"));
        QVERIFY(shown("topdata").endsWith("R1\t1400\t201\t270\t##########\tRES40-10k"));

        ctl<QCheckBox>("suppresssymb")->click();
        ctl<QCheckBox>("suppressex")->click();
        giveFocus(boxNamed(window(), "offset_1"));
        // The box turns -2.5e1 into -25, and subtracting it from Y 200.5 gives 225.5, written as
        // 226.
        paste(boxNamed(window(), "offset_1"), "-2.5e1");
        leaveBox(boxNamed(window(), "offset_1"));
        QCOMPARE(boxNamed(window(), "offset_1")->text(), QString("-25"));
        press("Command1_2");
        QCOMPARE(readFile(boardDir + "/main_TOP.TXT"),
                 QByteArray("TOP.XY\r\nmain Vx TOP\r\nRefdes\tX\tY\tRotate\tPart#\t\tSymb-Value\r\n"
                            "R1\t1400\t226\t270\t##########\tRES40-10k\r\n"));
    }

    void emptySideWritesHeadersOnly()
    {
        // This file has no header lines, and R2's layer is spelled BOTTOM.
        const QString topOnly =
            writeFile(boardDir + "/top.pkp", "\"R1\",\"1k\",\"R\",TOP,0,0,0\n\"R2\",\"1k\",\"R\",BOTTOM,0,0,0\n");
        readPkp(topOnly);
        press("Command1_2");
        // The bottom file holds only the three header lines. The line with "top Vx Bottom" takes
        // its name from the export file's base name.
        QCOMPARE(readFile(boardDir + "/top_BOT.TXT"), QByteArray("BOTTOM.XY\r\ntop Vx Bottom\r\nRefdes\tX\tY\tRotate\tPart#\r\n"));
        // The shown listing adds the Symb-Value heading that the file leaves out.
        QCOMPARE(shown("botdata"), QString("BOTTOM.XY\ntop Vx Bottom\nRefdes\tX\tY\tRotate\tPart#\t\tSymb-Value"));
    }

    void unwritableSideStillWritesTheOther()
    {
        readPkp(board);
        // A folder at the file's path makes the top write fail.
        QDir(boardDir).mkdir("main_TOP.TXT"); // a folder in the way
        ctl<QCheckBox>("suppressjx")->setChecked(false);
        ModalAnswer alert("Command1_0");
        press("Command1_2");
        // QTRY_VERIFY waits, because the alert may open after the press has returned.
        QTRY_VERIFY(alert.answered());
        QVERIFY(alert.text().contains(QDir::toNativeSeparators(boardDir + "/main_TOP.TXT")));
        // The failed top side does not stop the bottom file from being written.
        QVERIFY(readFile(boardDir + "/main_BOT.TXT").endsWith("C1\t50\t-12\t90\t##########\r\n"));
        // Unticking suppressjx brings J1 into the listing, so the showing still ran during the
        // failed write.
        QVERIFY(shown("topdata").contains("J1"));
    }

    // Another save of a side's file begun while the window writes it wins:
    // its contents stand, one alert names the file, and the other side is
    // still written.
    void newerSaveOfASideFile()
    {
        readPkp(board);
        const QString top = boardDir + "/main_TOP.TXT";
        AlertSink alerts;
        {
            NewerSaves other(top, "newer\r\n");
            press("Command1_2");
            QVERIFY(other.saves() > 0);
        }
        QCOMPARE(alerts.titles.size(), 1);
        // Exactly one alert is raised, and it names the top file.
        QVERIFY(alerts.texts.first().contains(top));
        QVERIFY(alerts.texts.first().contains("newer save"));
        // The top file keeps the other save's bytes, while the bottom file and the listing are
        // still produced.
        QCOMPARE(readFile(top), QByteArray("newer\r\n"));
        QVERIFY(readFile(boardDir + "/main_BOT.TXT").startsWith("BOTTOM.XY\r\nmain Vx Bottom\r\n"));
        QVERIFY(shown("topdata").startsWith("TOP.XY\nmain Vx TOP\n"));
    }

    // Coordinates from 1e15 on are written in digits like all others.
    void largeCoordinatesInDigits()
    {
        readPkp(writeFile(boardDir + "/far.pkp", "\"R1\",\"1k\",\"R\",TOP,0,1e20,-1e15\r\n"
                                                 "\"C1\",\"1n\",\"C\",BOT,0,999999999999999,2.5e15\r\n"));
        press("Command1_2");
        const QByteArray top = readFile(boardDir + "/far_TOP.TXT");
        const QByteArray bottom = readFile(boardDir + "/far_BOT.TXT");
        // 1e20 and -1e15 are written out in full digits, not in exponent form.
        QVERIFY2(top.contains("R1\t100000000000000000000\t-1000000000000000\t0\t"), top.constData());
        QVERIFY2(bottom.contains("C1\t999999999999999\t2500000000000000\t0\t"), bottom.constData());
    }

    // Sixteen digits and more keep every digit of the value held, in the
    // list shown and in the file, offset or not (17 digits hold the double
    // nearest to what the file says).
    void longCoordinatesKeepEveryDigit()
    {
        readPkp(writeFile(boardDir + "/long.pkp", "\"R1\",\"1k\",\"R\",TOP,0,1234567890123456,-1234567890123456\r\n"
                                                  "\"R2\",\"1k\",\"R\",TOP,0,12345678901234567,9007199254740991\r\n"));
        const QString r1 = "R1\t1234567890123456\t-1234567890123456\t0\t##########";
        // 12345678901234567 is held as the nearest double and shows as ...568. 9007199254740991 is
        // 2^53 - 1, which is exact.
        const QString r2 = "R2\t12345678901234568\t9007199254740991\t0\t##########";
        QVERIFY2(shown("topdata").endsWith(r1 + "\tR-1k\n" + r2 + "\tR-1k"), qPrintable(shown("topdata")));
        press("Command1_2");
        QVERIFY(readFile(boardDir + "/long_TOP.TXT").endsWith((r1 + "\r\n" + r2 + "\r\n").toLatin1()));
        retype(boxNamed(window(), "offset_0"), "1");
        pressEnter(boxNamed(window(), "offset_0"));
        // With an X offset of 1, R1's X becomes ...455, and its Y stays as it was.
        QVERIFY2(shown("topdata").contains("R1\t1234567890123455\t-1234567890123456\t"), qPrintable(shown("topdata")));
    }

    void offsetsNeverShowNonNumbers_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("box");
        QTest::newRow("text") << "abc" << "0";
        // -12.6 shows as -13 and 1.5e3 as 1500. Text that is not a number shows 0.
        QTest::newRow("negative fraction") << "-12.6" << "-13";
        // 1e400 overflows a double, and the box is expected to show "---".
        QTest::newRow("huge") << "1e400" << "---";
        QTest::newRow("exponent") << "1.5e3" << "1500";
    }
    void offsetsNeverShowNonNumbers()
    {
        QFETCH(QString, pasted);
        readPkp(board);
        QLineEdit* box = boxNamed(window(), "offset_0");
        giveFocus(box);
        paste(box, pasted);
        leaveBox(box);
        QTEST(box->text(), "box");
        const QString top = shown("topdata");
        // Whatever the box shows, the top listing must hold no infinity or NaN text.
        QVERIFY2(!top.contains("inf", Qt::CaseInsensitive) && !top.contains("nan", Qt::CaseInsensitive),
                 qPrintable(top));
    }

    void damagedExports_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("topLines");
        // An empty file leaves the three header lines of the top listing.
        QTest::newRow("empty") << QByteArray() << 3;
        // A row cut off after X still counts as one placement, giving 4 lines.
        QTest::newRow("truncated mid-line") << QByteArray("\"R1\",\"1k\",\"R\",TOP,0,1") << 4;
        // The length is taken as sizeof minus one, so the embedded NUL bytes stay in the data.
        static const char binary[] = "\"\0\x01\xff,\r\r\n\",top\0,1,2,3\n\x80\"";
        QTest::newRow("binary") << QByteArray(binary, sizeof binary - 1) << 3;
        // One value of 1,048,576 bytes still yields one placement.
        QTest::newRow("one long line") << QByteArray("\"R1\",\"") + QByteArray(1 << 20, 'x') + "\",\"R\",TOP,0,1,2" << 4;
        // Lone CR characters end lines too, giving two placements plus the three header lines.
        QTest::newRow("CR line ends") << QByteArray("\"R1\",\"1k\",\"R\",TOP,0,1,2\r\"R2\",\"1k\",\"R\",TOP,0,1,2\r") << 5;
    }
    void damagedExports()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, topLines);
        readPkp(writeFile(boardDir + "/bad.pkp", bytes));
        QCOMPARE(ctl<QPlainTextEdit>("topdata")->document()->blockCount(), topLines);
    }

    void pastOldCapacity()
    {
        QByteArray big;
        for (int i = 1; i <= 25000; ++i)
            big += "\"R" + QByteArray::number(i) + "\",\"1k\",\"R\",TOP,0," + QByteArray::number(i) + ",0\r\n";
        readPkp(writeFile(boardDir + "/big.pkp", big));
        QCOMPARE(window().placements().top.size(), size_t(25000));
        QPlainTextEdit* top = ctl<QPlainTextEdit>("topdata");
        // 25000 placements plus three header lines make 25003 blocks.
        QCOMPARE(top->document()->blockCount(), 25003);
        QCOMPARE(top->document()->lastBlock().text(), QString("R25000\t25000\t0\t0\t##########\tR-1k"));
    }

    // The placement files hold one byte per character: a UTF-8 export's
    // "é" goes in as it is, its "Ω" is refused and the old file stays.
    void outputOutsideLatin1()
    {
        const QString pkp = writeFile(boardDir + "/wide.pkp", "\"R1\",\"10k\xc3\xa9\",\"RES\",TOP,0,0,0\r\n"
                                                              "\"C1\",\"1\xce\xa9\",\"CAP\",BOT,0,0,0\r\n");
        const QByteArray old = "old bottom\r\n";
        writeFile(boardDir + "/wide_BOT.TXT", old);
        readPkp(pkp);
        // Clicking suppresssymb puts the value into the files, so the non-Latin-1 character
        // reaches the bottom write.
        ctl<QCheckBox>("suppresssymb")->click(); // the value goes into the files
        AlertSink alerts;
        press("Command1_2");
        QTRY_COMPARE(alerts.texts.size(), 1);
        QVERIFY(alerts.texts[0].contains(QStringLiteral("\u03A9")));
        QVERIFY(alerts.texts[0].contains("wide_BOT.TXT"));
        // The refused bottom write leaves the old file untouched. The top file is still written,
        // with é as a single byte.
        QCOMPARE(readFile(boardDir + "/wide_BOT.TXT"), old);
        QVERIFY(readFile(boardDir + "/wide_TOP.TXT").contains("RES-10k\xe9\r\n"));
    }

    // Reading, merging, showing and writing a large board serve the event
    // loop in short slices (each step between two returns to the loop
    // judged alone, so a busy machine cannot stretch the slicer's share
    // into a long slice); closing or quitting midway leaves the bottom
    // file (the last written) unwritten and the top file whole or absent,
    // never cut short.
    void largeBoardInSlices()
    {
        const int n = 40000;
        QByteArray pkp, parts;
        for (int i = 1; i <= n; ++i) {
            // Odd refs go on TOP and even refs on BOT, so each side gets n / 2 = 20000 placements.
            pkp += "\"R" + QByteArray::number(i) + "\",\"1k\",\"R\"," + (i % 2 ? "TOP" : "BOT") + ",0," +
                   QByteArray::number(i) + ",0\r\n";
            parts += "R" + QByteArray::number(i) + ",P" + QByteArray::number(i) + "\r\n";
        }
        // The extra X1 row matches no placement, so it is the only orphan.
        const QString partsFile = writeFile(boardDir + "/big.csv", parts + "X1,extra\r\n");
        const QString pkpFile = writeFile(boardDir + "/big.pkp", pkp);
        // busySeen is ANDed after each try, so it holds only if every try showed the busy sign.
        bool busySeen = true;
        const auto longest = LoopGaps::bestOfTries(LoopGaps::everyStep, [&](LoopGaps& gaps) {
            gaps.watchBusySign(window().form());
            gaps.restart();
            readPkp(pkpFile);
            {
                FileChoiceAnswer pick(partsFile);
                press("Command1_1");
            }
            press("Command1_2");
            gaps.stop();
            busySeen = busySeen && gaps.busySignSeen();
        });
        QVERIFY2(longest.share < LoopGaps::shareLimit(), qPrintable(longest.text()));
        QVERIFY(busySeen);
        QCOMPARE(shown("orphans"), QString("X1\textra"));
        QCOMPARE(ctl<QPlainTextEdit>("topdata")->document()->blockCount(), n / 2 + 3);
        const QByteArray top = readFile(boardDir + "/big_TOP.TXT");
        QCOMPARE(top.count('\n'), n / 2 + 3);
        // R39999 is the last odd ref, so it closes the top file, carrying its merged part number
        // P39999.
        QVERIFY(top.endsWith("R39999\t39999\t0\t0\tP39999\r\n"));

        for (bool quit : {false, true}) {
            // Both files are removed first, so whatever exists afterwards was written by this run.
            QFile::remove(boardDir + "/big_TOP.TXT");
            QFile::remove(boardDir + "/big_BOT.TXT");
            // EndMidway closes or quits the window while the wait cursor is up, so it acts during
            // the write.
            EndMidway end(window(), [] { return window().form()->cursor().shape() == Qt::WaitCursor; }, quit);
            press("Command1_2");
            QVERIFY(end.ended());
            // Delivering pending deferred deletes lets the window's teardown finish before
            // isLoaded is checked.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!window().isLoaded());
            QVERIFY(!QFile::exists(boardDir + "/big_BOT.TXT"));
            // The top file is either absent or equal to the full top file from the timed run.
            QVERIFY(!QFile::exists(boardDir + "/big_TOP.TXT") || readFile(boardDir + "/big_TOP.TXT") == top);
            popup("Util_pkptocohu");
            // The window is reopened and the board read again, so the next pass and cleanup find a
            // loaded window.
            readPkp(boardDir + "/big.pkp");
        }
    }

    // Options changed while a long showing runs are what the boxes end up
    // showing: the change waits for the run and is then shown whole, never
    // mixed with the lists of the options the run began with.
    void changeWhileShowing_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("tick") << "suppressjx";
        QTest::newRow("offset") << "offset_0";
    }
    void changeWhileShowing()
    {
        QFETCH(QString, change);
        const int n = 30000;
        QByteArray pkp;
        for (int i = 1; i <= n; ++i)
            pkp += QByteArray(i % 2 ? "\"J" : "\"R") + QByteArray::number(i) + "\",\"1k\",\"R\"," +
                   (i % 4 < 2 ? "TOP" : "BOT") + ",0," + QByteArray::number(i) + ",0\r\n";
        readPkp(writeFile(boardDir + "/many.pkp", pkp));
        QCheckBox* dni = ctl<QCheckBox>("suppressdni");
        bool changed = false;
        // The zero-delay timer makes the change only when the long showing returns to the event
        // loop.
        QTimer::singleShot(0, [&] {
            changed = true;
            if (change == "offset_0") {
                retype(boxNamed(window(), "offset_0"), "7");
                pressEnter(boxNamed(window(), "offset_0"));
            } else {
                ctl<QCheckBox>(change)->click();
            }
        });
        // There are no DNI parts here, so this click only starts a full showing of 30000
        // placements.
        dni->click(); // a long showing, the change made while it runs
        QVERIFY(changed);
        const QString top = shown("topdata"), bottom = shown("botdata");
        // What a showing with the final options alone gives.
        window().showdata(0);
        QCOMPARE(shown("topdata"), top);
        QCOMPARE(shown("botdata"), bottom);
        if (change == "offset_0") {
            // With offset 7, R30000's X is 30000 - 7 = 29993.
            QVERIFY(top.endsWith("R30000\t29993\t0\t0\t##########\tR-1k"));
        } else {
            // Unticking suppressjx shows J parts, so the top holds all 15000 top placements plus
            // three header lines.
            QCOMPARE(ctl<QPlainTextEdit>("topdata")->document()->blockCount(), n / 2 + 3);
            QVERIFY(top.contains("\nJ29997\t29997\t0\t0\t##########\tR-1k\n"));
        }
    }

    // An export past the largest board file is refused whole: the alert
    // names it and the cap, and nothing of it is shown.
    void exportPastTheCap()
    {
        const QString huge = QDir::toNativeSeparators(boardDir + "/huge.pkp");
        {
            QFile f(huge);
            // Resizing makes the file one byte past the cap without writing its contents.
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(boardFileMaxBytes + 1));
        }
        ModalAnswer alert("Command1_0");
        alert.setWindowName("Z_alert");
        readPkp(huge);
        QVERIFY(alert.answered());
        // The alert text must contain the exact message toolargetext builds for this path and cap.
        QVERIFY2(alert.text().contains(toolargetext(huge, boardFileMaxBytes)), qPrintable(alert.text()));
        QCOMPARE(shown("topdata"), QString());
    }

    void lastdirSurvivesReopening()
    {
        readPkp(board);
        window().unload();
        // Reading an export is enough for unload to store its folder on one CRLF-ended line.
        QCOMPARE(readFile(Util_pkptocohu::settingsPath()), (boardDir + "\r\n").toLatin1());
        popup("Util_pkptocohu");
        QCOMPARE(window().lastdir(), boardDir);
        FileChoiceAnswer pick = FileChoiceAnswer::cancel();
        press("Command1_0");
        QCOMPARE(pick.asked(), 1);
        QCOMPARE(pick.choosers.at(0).folder, boardDir);
        QCOMPARE(pick.choosers.at(0).mask, QString("*.pkp"));
        QCOMPARE(pick.choosers.at(0).title, QString("Select Proteus Pick-and-Place file"));
    }

    void settingsFallBackToWorkFolder_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("empty file") << QByteArray();
        // A remembered folder that does not exist also falls back to the work folder.
        QTest::newRow("folder gone") << QByteArray("/nonexistent/boards\r\n");
    }
    void settingsFallBackToWorkFolder()
    {
        QFETCH(QByteArray, contents);
        window().unload();
        writeFile(Util_pkptocohu::settingsPath(), contents);
        AlertSink alerts;
        popup("Util_pkptocohu");
        QCOMPARE(window().lastdir(), worktemp());
        // Both fallbacks are silent: no alert is raised.
        QCOMPARE(alerts.titles, QStringList());
    }

    // A c_pkp.ini the window cannot read (a NUL in its line) is named once
    // and starts the chooser in the work folder; it is kept at close unless
    // an export was read meanwhile.
    void unreadableSettingsFileKept_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("nothing read") << false;
        QTest::newRow("export read") << true;
    }
    void unreadableSettingsFileKept()
    {
        QFETCH(bool, chosen);
        window().unload();
        // The line holds boardDir, then a NUL byte, then CRLF.
        const UnreadableSetting ini(Util_pkptocohu::settingsPath(), boardDir.toLatin1() + '\0' + "\r\n");
        ini.opens([] { popup("Util_pkptocohu"); });
        QCOMPARE(window().lastdir(), worktemp());
        if (chosen)
            readPkp(board);
        // The expected folder is empty only when no export was read.
        ini.closes([] { window().unload(); }, chosen ? boardDir : QString());
    }
};

VOLTARIS_TEST(TestPkpWindow);
#include "test_pkpwindow.moc"
