// The Lumatile window's display-string fields, timed modes and help window,
// against the simulated socket through a pseudo-terminal.

#include "lumatilebench.h"

#include "support/alertsink.h"
#include "support/ptypair.h"
#include "support/quitting.h"
#include "support/tempfolders.h"
#include "support/testmain.h"
#include "support/typing.h"

#include "app/a_main.h"
#include "common/clock.h"
#include "common/formbuilder.h"
#include "common/pacing.h"
#include "common/rs232_comportscanner.h"
#include "common/rtfview.h"
#include "displays/ctrl_9693_lumatile.h"
#include "displays/ctrl_9693_lumatilehelp.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

using namespace lumatile;

namespace {

using Bench = LumatileBench;

} // namespace

// Each slot builds its own Bench, so no window, socket or field state carries from one test to the
// next; data slots feed the slot of the same name one row at a time.
class LumatileFieldsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The columns hold the field typed into, the keys typed, the text the box holds after Enter,
    // and the commands the simulated socket must receive. Six digits is the width the fitted texts
    // show, and a short entry is padded with its last kept character: "1021" in underscore drops
    // the 2, keeps "101" and pads to "101111". In "hi 2!#" the '#' is dropped and '!' pads to "HI
    // 2!!".
    void perDigitFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("fitted");
        QTest::addColumn<QStringList>("sent");
        // Every field except sentence is expected to send its own command first and then an M
        // command carrying the untouched default message "AAAAAA".
        QTest::newRow("fonts 12") << "fonts" << "12" << "122222" << QStringList{cmd("F122222"), cmd("MAAAAAA")};
        QTest::newRow("fonts u") << "fonts" << "1u!" << "1U!!!!" << QStringList{cmd("F1U!!!!"), cmd("MAAAAAA")};
        QTest::newRow("effects x dropped") << "effects" << "x3" << "333333"
                                           << QStringList{cmd("E333333"), cmd("MAAAAAA")};
        QTest::newRow("speeds cut") << "speeds" << "9876543210" << "987654"
                                    << QStringList{cmd("S987654"), cmd("MAAAAAA")};
        QTest::newRow("underscore") << "underscore" << "1021" << "101111"
                                    << QStringList{cmd("U101111"), cmd("MAAAAAA")};
        QTest::newRow("emptied") << "underscore" << "" << "000000" << QStringList{cmd("U000000"), cmd("MAAAAAA")};
        QTest::newRow("message") << "sentence" << "hi 2!#" << "HI 2!!" << QStringList{cmd("MHI 2!!")};
        // Only ten keys are accepted by the typing limit, and the result is then cut to the six
        // digits.
        QTest::newRow("eleventh key dropped") << "sentence" << "abcdefghijk" << "ABCDEF" << QStringList{cmd("MABCDEF")};
    }
    // The box text is compared at once, but the commands travel through the pseudo-terminal, so
    // QTRY_COMPARE waits for them to arrive.
    void perDigitFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, fitted);
        QFETCH(QStringList, sent);
        Bench b;
        b.enter(field, typed);
        QCOMPARE(b.text(field), fitted);
        QTRY_COMPARE(b.sim.commands(), sent);
    }

    // Typing stops at ten characters while the digit count is six, and leaving the box cuts to
    // six. Text1 takes two keys. Leaving it with "12" makes twelve digits, so fonts is padded with
    // its last character: "123456" plus six '6'.
    void typingLimitsAndLeaving()
    {
        Bench b;
        retype(b.edit("fonts"), "123456789012");
        QCOMPARE(b.text("fonts"), QStringLiteral("1234567890"));
        leaveBox(b.edit("fonts"));
        QCOMPARE(b.text("fonts"), QStringLiteral("123456"));
        retype(b.edit("Text1"), "123");
        QCOMPARE(b.text("Text1"), QStringLiteral("12"));
        leaveBox(b.edit("Text1"));
        QCOMPARE(b.text("fonts"), QStringLiteral("123456666666"));
        b.enter("Text1", "20");
        QCOMPARE(b.text("sentence").size(), 20);
        // Text the program set is kept whole; typing stops at the limit.
        typeInto(b.edit("sentence"), "B");
        // The program filled sentence with twenty 'A' when the count became 20, so the typed 'B'
        // is refused at the limit.
        QCOMPARE(b.text("sentence"), QString(20, u'A'));
        giveFocus(b.edit("effects"));
        // Pasting skips the key filter. On leaving, 'y' and the non-Latin-1 letter are dropped,
        // and the lone '7' is padded to the twenty digits.
        paste(b.edit("effects"), QString::fromUtf8("7\u0101y"));
        leaveBox(b.edit("effects"));
        QCOMPARE(b.text("effects"), QString(20, u'7'));
        retype(b.edit("xcount"), "12345678");
        QCOMPARE(b.text("xcount"), QStringLiteral("123456"));
        // None of these edits was ended with Enter on a per-digit field, and the digit count
        // change sends nothing either, so the socket must have stayed silent.
        QTest::qWait(50);
        QCOMPARE(b.sim.commands(), QStringList());
    }

    // Text1 is clamped to 1..20: "0" becomes 1 and "25" becomes 20. A paste keeps only its digits,
    // and "abc" leaves nothing, which also gives 1.
    void numberOfDigits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("n");
        QTest::newRow("8") << "8" << false << "8";
        QTest::newRow("3") << "3" << false << "3";
        QTest::newRow("0") << "0" << false << "1";
        QTest::newRow("25") << "25" << false << "20";
        QTest::newRow("pasted letters") << "4abc" << true << "4";
        QTest::newRow("pasted text") << "abc" << true << "1";
    }
    // After Enter on Text1, every per-digit field is reset to n zeros and sentence to n 'A'. For n
    // = 8 that is "00000000" and "AAAAAAAA", with no command sent.
    void numberOfDigits()
    {
        QFETCH(QString, typed);
        QFETCH(bool, paste);
        QFETCH(QString, n);
        Bench b;
        // The global scope operator is needed because the bool named paste shadows the paste
        // helper here.
        if (paste)
            ::paste(b.edit("Text1"), typed);
        else
            retype(b.edit("Text1"), typed);
        pressEnter(b.edit("Text1"));
        QCOMPARE(b.text("Text1"), n);
        for (const char* f : {"fonts", "effects", "speeds", "underscore"})
            QCOMPARE(b.text(f), QString(n.toInt(), u'0'));
        QCOMPARE(b.text("sentence"), QString(n.toInt(), u'A'));
        QTest::qWait(30);
        QCOMPARE(b.sim.commands(), QStringList());
    }

    // Without UDC, letters are upper-cased and '#' is refused. With UDC they pass unchanged.
    // U+00E9 is upper-cased to U+00C9. A code above 255 is refused even with UDC. An empty "sent"
    // means the box keeps its default "A" and nothing is written.
    void characterBox_data()
    {
        QTest::addColumn<bool>("udc");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("sent"); // "" when nothing is sent
        QTest::newRow("b") << false << int('b') << "B";
        QTest::newRow("# dropped") << false << int('#') << "";
        QTest::newRow("blank") << false << int(' ') << " ";
        QTest::newRow("# with UDC") << true << int('#') << "#";
        QTest::newRow("b with UDC") << true << int('b') << "b";
        QTest::newRow("e acute") << false << 0xe9 << QString(QChar(0xc9));
        QTest::newRow("above 255") << true << 0x101 << "";
    }
    void characterBox()
    {
        QFETCH(bool, udc);
        QFETCH(int, key);
        QFETCH(QString, sent);
        Bench b;
        b.w.form()->findChild<QCheckBox*>("udcset")->setChecked(udc);
        // Any character, as the keyboard delivers it (not only ASCII keys).
        giveFocus(b.edit("charout"));
        // The key code is Qt::Key_unknown and the character travels only in the event text, so the
        // box must go by the text, not by the key code.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(key)));
        QApplication::sendEvent(b.edit("charout"), &press);
        QTest::qWait(30);
        if (sent.isEmpty()) {
            QCOMPARE(b.text("charout"), QStringLiteral("A"));
            QCOMPARE(b.sim.commands(), QStringList());
            return;
        }
        QCOMPARE(b.text("charout"), sent);
        // An accepted key is sent as a message straight away; Enter then sends the same character
        // once more.
        QTRY_COMPARE(b.messages(), QStringList{sent});
        pressEnter(b.edit("charout"));
        QTRY_COMPARE(b.messages(), (QStringList{sent, sent}));
    }

    // Start and Stop are kept in 10..125 and reordered if reversed, and 13 is moved up to 14.
    // Delay is kept in 1..2000 with non-digits removed, so "1x2" becomes 12.
    void animationBoxes_data()
    {
        QTest::addColumn<QStringList>("typed"); // Start, Stop, Delay
        QTest::addColumn<QStringList>("result");
        QTest::newRow("swap") << QStringList{"65", "48", "100"} << QStringList{"48", "65", "100"};
        QTest::newRow("start 13") << QStringList{"13", "20", "100"} << QStringList{"14", "20", "100"};
        QTest::newRow("both high") << QStringList{"200", "130", "100"} << QStringList{"125", "125", "100"};
        QTest::newRow("low start") << QStringList{"2", "9", "0"} << QStringList{"10", "10", "1"};
        QTest::newRow("long delay") << QStringList{"48", "57", "5000"} << QStringList{"48", "57", "2000"};
        QTest::newRow("letter in delay") << QStringList{"48", "57", "1x2"} << QStringList{"48", "57", "12"};
    }
    // The normalised Delay must also become timer 1's interval, in milliseconds as the timed tests
    // use it.
    void animationBoxes()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, result);
        Bench b;
        // Leaving a box normalises all three, so Start and Stop are pasted
        // and only Delay is typed.
        paste(b.edit("animation_0"), typed[0]);
        paste(b.edit("animation_1"), typed[1]);
        retype(b.edit("animation_2"), typed[2]);
        pressEnter(b.edit("animation_2"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(b.text(arrayName("animation", i)), result[i]);
        QCOMPARE(b.w.timer1Interval(), result[2].toInt());
        // A letter typed into Start or Stop stands for its code.
        retype(b.edit("animation_1"), "a");
        QCOMPARE(b.text("animation_1"), QStringLiteral("97"));
        retype(b.edit("animation_0"), "A");
        QCOMPARE(b.text("animation_0"), QStringLiteral("65"));
    }

    // With a 1 ms Delay, mode 0 sends each character six times. "acc" reads 48 right after the
    // check, the first message is '1', and after '9' the run wraps back to '0'. That gives twelve
    // messages in the order listed.
    void animateWrapsAndRepeats()
    {
        Bench b;
        b.enter("animation_2", "1");
        b.mode(0)->setChecked(true);
        QCOMPARE(b.text("acc"), QStringLiteral("48"));
        QTRY_VERIFY_WITH_TIMEOUT(b.messages().size() >= 12, 5000);
        b.mode(0)->setChecked(false);
        const QStringList m = b.messages();
        QCOMPARE(m.mid(0, 12), (QStringList{"111111", "222222", "333333", "444444", "555555", "666666", "777777",
                                             "888888", "999999", "000000", "111111", "222222"}));
    }

    // Start 13 animates from 14: the socket never sees CR or "!" as a character.
    void animateNeverSendsReservedCodes()
    {
        Bench b;
        // Start is first set to 12 with Enter, then retyped as 13 without it; checking the mode
        // must normalise the pending 13 to 14 before animating.
        b.enter("animation_0", "12");
        b.enter("animation_1", "35");
        b.enter("animation_2", "1");
        retype(b.edit("animation_0"), "13");
        b.mode(0)->setChecked(true);
        QCOMPARE(b.text("animation_0"), QStringLiteral("14"));
        QCOMPARE(b.text("acc"), QStringLiteral("14"));
        // Codes 14..35 without 33 are 21 codes, so 25 messages cover more than one full pass and
        // check the wrap as well.
        QTRY_VERIFY_WITH_TIMEOUT(b.messages().size() >= 25, 8000);
        b.mode(0)->setChecked(false);
        for (const QString& m : b.messages()) {
            const int code = m.at(0).unicode();
            QVERIFY2(code >= 14 && code <= 35 && code != 33, qPrintable(QString::number(code)));
        }
    }

    // ManualClock fixes "now" at 09:05:07 on 7 March 2024, and ClockOverride makes the window read
    // it for as long as `use` lives.
    void countTimeAndDate()
    {
        ManualClock clock(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 7)));
        ClockOverride use(clock);
        Bench b;
        b.edit("xcount")->setText("7");
        // Mode 3 counts from the value in xcount, sending six zero-padded digits: 7 becomes
        // "000007".
        b.mode(3)->setChecked(true);
        QTRY_VERIFY(b.messages().size() >= 2);
        // Going straight to Time leaves Time checked, with its own interval.
        b.mode(1)->setChecked(true);
        QVERIFY(!b.mode(3)->isChecked());
        QVERIFY(b.mode(1)->isChecked());
        QCOMPARE(b.w.timer1Interval(), 10);
        // The box counts every count written; the last may still be on the
        // line. The socket gets them all, in order, before the time.
        const int written = b.text("xcount").toInt() - 7;
        QTRY_VERIFY(b.messages().size() >= written);
        const QStringList counted = b.messages().mid(0, written);
        QVERIFY(counted.size() >= 2);
        for (int k = 0; k < counted.size(); ++k)
            QCOMPARE(counted[k], QString::number(7 + k).rightJustified(6, u'0'));

        // Time is sent as HHMMSS, and only when it changes. After 200 ms there is still one
        // "090507". After the clock moves to 21:05:08 there is a second message.
        QTRY_COMPARE(b.messages().mid(counted.size()), QStringList{"090507"});
        QTest::qWait(200);
        QCOMPARE(b.messages().mid(counted.size()), QStringList{"090507"});
        clock.setNow(QDateTime(QDate(2024, 3, 7), QTime(21, 5, 8)));
        QTRY_COMPARE(b.messages().mid(counted.size()), (QStringList{"090507", "210508"}));

        b.mode(2)->setChecked(true);
        QVERIFY(!b.mode(1)->isChecked());
        // Date is sent as MMDDYY: 7 March 2024 gives "030724" and 25 December 2024 gives "122524".
        QTRY_COMPARE(b.messages().mid(counted.size() + 2), QStringList{"030724"});
        QTest::qWait(200);
        clock.setNow(QDateTime(QDate(2024, 12, 25), QTime(0, 0, 0)));
        QTRY_COMPARE(b.messages().mid(counted.size() + 2), (QStringList{"030724", "122524"}));

        // Unchecking the running mode leaves none running.
        b.mode(2)->setChecked(false);
        const qsizetype sent = b.messages().size();
        clock.setNow(QDateTime(QDate(2025, 1, 1), QTime(1, 2, 3)));
        QTest::qWait(150);
        QCOMPARE(b.messages().size(), sent);
    }

    // The count goes past 999999 in the box, but only six digits reach the line, so the second
    // message is "000000".
    void countPastSixDigitsAndStatusCode()
    {
        Bench b;
        b.edit("xcount")->setText("999999");
        b.enter("animation_2", "20");
        b.mode(3)->setChecked(true);
        QTRY_VERIFY(b.messages().size() >= 2);
        b.mode(3)->setChecked(false);
        QCOMPARE(b.messages().mid(0, 2), (QStringList{"999999", "000000"}));
        QVERIFY(b.text("xcount").toInt() > 999999);
        b.enter("xcount", "735148");
        // The status line reports the Delay box's value of 20 as the interval.
        QCOMPARE(b.text("statusbox"), QStringLiteral("Timer interval is currently:  20"));
    }

    void watchdogOnceAfterLoad()
    {
        // This bench starts with interval 0. The check fires once, writes the out-of-range message
        // and sets the interval to 10. After the box is cleared it stays empty for 250 ms, so the
        // check does not run again.
        Bench b(false);
        QCOMPARE(b.w.timer1Interval(), 0);
        QTRY_COMPARE(b.text("statusbox"), QStringLiteral("Timer 1 interval was out of range at  0"));
        QCOMPARE(b.w.timer1Interval(), 10);
        b.edit("statusbox")->clear();
        QTest::qWait(250);
        QCOMPARE(b.text("statusbox"), QString());
    }

    // A mode clicked during an upload waits for it: every code is written
    // once, with its own pattern.
    void animateWaitsForUpload()
    {
        QStringList accShown; // outlives the window's box
        Bench b;
        b.w.uploadPacing = 1;
        b.enter("animation_2", "1");
        // The mode is checked from the event loop via a zero-delay timer after the ninth command,
        // so the click lands while the upload is running.
        QObject::connect(&b.sim, &BoardSimulator::commandReceived, &b.sim, [&] {
            if (b.sim.commands().size() == 9)
                QTimer::singleShot(0, [&] { b.mode(0)->setChecked(true); });
        });
        // Using the simulator as the connection's context ends this lambda when the Bench is
        // destroyed, which happens before accShown goes away.
        QObject::connect(b.edit("acc"), &QLineEdit::textChanged, &b.sim, [&](const QString& t) {
            if (b.w.uploading())
                accShown << t;
        });
        b.click(Ctrl_9693_lumatile::WriteAll);
        QVERIFY(b.mode(0)->isChecked());
        // No animation step inside the upload: its commands are the font
        // command, then a write and a one-character message per code, and
        // "acc" shows each code once, in order, moved by nothing else.
        QTRY_VERIFY(b.sim.commands().size() >= 229);
        // 229 commands make one F command plus a W and an M for each of 114 codes; c.at(3) is the
        // letter after the "$B7" prefix.
        const QStringList upload = b.sim.commands().mid(0, 229);
        QString letters;
        for (const QString& c : upload) {
            letters += c.at(3);
            // A 5-character M command is the prefix, 'M' and one character, so no six-character
            // animation message slipped into the upload.
            if (c.startsWith("$B7M"))
                QCOMPARE(c.size(), 5);
        }
        QCOMPARE(letters, "F" + QString("WM").repeated(114));
        QStringList codes;
        for (int code = 10; code <= 125; ++code)
            if (writableCode(code))
                codes << QString::number(code);
        QCOMPARE(accShown, codes);
        QString written;
        for (const QString& c : b.sim.commands())
            if (c.startsWith("$B7W")) {
                written += c.at(4);
                // Each W command carries its code at index 4 and, after it, exactly that code's
                // pattern from fontarray.
                QCOMPARE(c.mid(5), b.w.fontarray[c.at(4).unicode()]);
            }
        QString all;
        for (int code = 10; code <= 125; ++code)
            if (writableCode(code))
                all += QChar(code);
        QCOMPARE(written, all);
        // A six-character message after the upload shows the waiting animation did start once the
        // upload ended.
        QTRY_VERIFY(b.messages().last().size() == 6);
        b.mode(0)->setChecked(false);
    }

    void closeDuringCount()
    {
        Bench b;
        b.enter("animation_2", "1");
        b.mode(3)->setChecked(true);
        QTRY_VERIFY(b.messages().size() >= 3);
        // Every count written before the close reaches the socket, and
        // nothing after it.
        const int written = b.text("xcount").toInt();
        b.close();
        // Flushing deferred deletes makes anything the close scheduled with deleteLater actually
        // go before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!b.w.isLoaded());
        QTRY_COMPARE(b.messages().size(), written);
        QTest::qWait(150);
        QCOMPARE(b.messages().size(), written);
        // After the window is shown again, the count mode must not still be checked.
        b.w.show();
        QVERIFY(!b.mode(3)->isChecked());
    }

    void quitDuringUpload()
    {
        Bench b;
        b.w.uploadPacing = 2;
        // The traffic log counts the commands written: none after the quit,
        // and those before it all reach the socket.
        b.box<QCheckBox>("logtraffic")->setChecked(true);
        int atQuit = -1;
        QObject::connect(&b.sim, &BoardSimulator::commandReceived, &b.sim, [&] {
            // At the seventh command the number already logged is kept, and quitting is flagged
            // once.
            if (b.sim.commands().size() == 7 && atQuit < 0) {
                atQuit = b.logged();
                setQuitting(true);
            }
        });
        b.click(Ctrl_9693_lumatile::WriteAll);
        // Read right after click returns, to prove the upload had already stopped by then.
        const bool ended = !b.w.uploading();
        const int written = b.logged();
        QTRY_COMPARE(b.sim.commands().size(), written);
        QTest::qWait(60);
        // Cleared before the assertions, because a failing QVERIFY returns early and would leave
        // quitting set for the tests that follow.
        setQuitting(false);
        QVERIFY(ended);
        QCOMPARE(written, atQuit);
        QCOMPARE(b.sim.commands().size(), written);
    }

    // Quitting the program in the middle of an upload still saves "lu.ini".
    void quitDuringUploadSavesSettings()
    {
        Bench b;
        b.w.uploadPacing = 2;
        const QString path = Ctrl_9693_lumatile::settingsPath();
        // Removing the file first means its existence afterwards proves it was saved during this
        // quit.
        QFile::remove(path);
        // The expected file is the fontfile box text followed by CRLF.
        const QByteArray saved = b.text("fontfile").toLatin1() + "\r\n";
        QObject::connect(&b.sim, &BoardSimulator::commandReceived, &b.sim, [&] {
            if (b.sim.commands().size() == 7)
                QTimer::singleShot(0, [&] { closeOrQuit(b.w, true); });
        });
        b.click(Ctrl_9693_lumatile::WriteAll);
        QVERIFY(closedAndRecovered(b.w, true));
        // Fewer than the 229 upload commands arrived, so the quit cut the upload short.
        QVERIFY(b.sim.commands().size() < 229);
        QVERIFY(QFile::exists(path));
        QCOMPARE(readFile(path), saved);
    }

    void helpWindow()
    {
        Bench b(false);
        QTest::mouseClick(b.w.form()->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        auto& h = FormSlots::get<Ctrl_9693_lumatilehelp>();
        QVERIFY(h.visible());
        QCOMPARE(h.caption(), QStringLiteral("Lumatiles Protocol Help"));
        auto* list = h.form()->findChild<QListWidget*>("helplist");
        auto* page = h.form()->findChild<RtfView*>("helprtf");
        // There are 14 rows, and row 0 is a placeholder that shows an empty page.
        QCOMPARE(list->count(), 14);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Select help subject"));
        QCOMPARE(page->toPlainText(), QString());

        list->setCurrentRow(3);
        QCOMPARE(list->item(3)->text(), QStringLiteral("Commands"));
        QVERIFY2(page->toPlainText().contains("$B7W"), qPrintable(page->toPlainText()));
        const QString shown = page->toPlainText();
        // Going back to the placeholder leaves the last page on display.
        list->setCurrentRow(0);
        QCOMPARE(page->toPlainText(), shown);

        // With the page file removed, selecting the topic shows the install notice rather than
        // stale text.
        QVERIFY(QFile::remove(b.tf.appFile("lu_commands.rtf")));
        list->setCurrentRow(3);
        QCOMPARE(page->toPlainText(), QStringLiteral("Help file not installed!  Please run the latest voltaris installer."));

        // A damaged page shows what can be made of it.
        const QByteArray intro = readFile(b.tf.appFile("lu_intro.rtf"));
        // The second half of the page is replaced by an unclosed group, a bad hex escape and an
        // out-of-range Unicode escape.
        writeFile(b.tf.appFile("lu_intro.rtf"), intro.left(intro.size() / 2) + "{\\b\\'zz\\u99999999");
        list->setCurrentRow(1);
        QVERIFY(page->toPlainText().contains("Lumatile"));
    }

    void everyTopicHasItsPage()
    {
        const QStringList topics = Ctrl_9693_lumatilehelp::topics();
        QCOMPARE(topics.size(), 14);
        QCOMPARE(Ctrl_9693_lumatilehelp::pageOf("FONT: UDC INIT"), QStringLiteral("udc.rtf"));
        // Row 0 is the placeholder and has no page. Every other topic must open as "lu_" plus its
        // page name in the source data folder. It must convert to more than 100 characters with no
        // backslash left over from unconverted RTF.
        for (const QString& t : topics.mid(1)) {
            const QString path = QDir(sourceDataDir()).filePath("lu_" + Ctrl_9693_lumatilehelp::pageOf(t));
            QFile f(path);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
            QTextDocument doc;
            rtfToDocument(f.readAll(), &doc);
            QVERIFY2(doc.toPlainText().trimmed().size() > 100, qPrintable(path));
            QVERIFY2(!doc.toPlainText().contains("\\"), qPrintable(path));
        }
    }
};

VOLTARIS_TEST(LumatileFieldsTest);

#include "test_lumatilefields.moc"
