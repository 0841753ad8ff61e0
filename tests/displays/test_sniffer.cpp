// The two-channel serial sniffer: its record codec and capture rows, and
// the window against a simulated sniffer board through a pseudo-terminal.

#include "snifferboard.h"

#include "support/alertsink.h"
#include "support/controllerbench.h"
#include "support/fakeport.h"
#include "support/ptypair.h"
#include "support/refusingport.h"
#include "support/testmain.h"
#include "support/windowread.h"

#include "common/formbuilder.h"
#include "common/randomsource.h"
#include "displays/ctrl_8546_rs232sniffer.h"
#include "displays/snifferrows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// Character the window shows where a column has nothing printable: in the text row for bytes
// outside 32 to 126, and in both hex rows when the channel had no byte.
const QChar ph(snifferPlaceholder);

// Builds a record as a QString with one code unit per value, so 0x80 stays the code unit 0x80;
// snifferChannels takes records in this form.
QString bytes(std::initializer_list<int> list)
{
    QString s;
    for (int b : list)
        s += QChar(b);
    return s;
}

// The page as shown: A high, A low, A text, B text, B high, B low.
struct Page {
    QString ah, al, at, bt, bh, bl;
};

// Bench over the sniffer window and its simulated board, whose helpers find the form's controls by
// object name. Boxes 0 and 1 hold the A and B text rows, and 2 to 5 hold the A and B hex digits;
// page() reorders them into display order.
struct Bench : ControllerBench<Ctrl_8546_rs232sniffer, SnifferBoard> {
    using ControllerBench::ControllerBench;
    QString box(int i) const { return w.form()->findChild<QLineEdit*>(arrayName("buffdata", i))->text(); }
    Page page() const { return {box(2), box(3), box(0), box(1), box(4), box(5)}; }
    QString label(const char* name) const { return w.form()->findChild<QLabel*>(name)->text(); }
    QScrollBar* position() const { return w.form()->findChild<QScrollBar*>("bposition"); }
    QComboBox* depth() const { return w.form()->findChild<QComboBox*>("bdepth"); }
    // The port list's text; the tests read "Select" as no port chosen.
    QString port() const { return portselect()->currentText(); }
    // Command1 buttons by index: 0 clears the buffers, 1 to 5 each send one test record, and 6
    // sends a burst, as testButtons checks.
    void click(int i) const
    {
        QTest::mouseClick(w.form()->findChild<QPushButton*>(arrayName("Command1", i)), Qt::LeftButton);
    }
    // Waits until the window holds `columns` columns and shows them.
    bool shows(int columns) const
    {
        // The charcount label is the sign that the window has taken in every column; the wait
        // gives up after five seconds and returns false.
        return QTest::qWaitFor([&] { return label("charcount") == QString::number(columns); }, 5000);
    }
};

} // namespace

class SnifferTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The first byte of a record has bit 7 set and bits 6 to 4 clear. Bit 3 flags no A byte and
    // bit 1 no B byte; bit 2 adds 128 to A and bit 0 adds 128 to B. The value 256 means no byte.
    // For "high A", 0x84 with 'a' gives 97 + 128 = 225. For "stray high data bits", 0x85 with 0xFF
    // data gives 255 on each side, so the data byte's own top bit adds nothing.
    void channels_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::newRow("ab") << bytes({0x80, 'a', 'b'}) << true << 97 << 98;
        QTest::newRow("high A") << bytes({0x84, 'a', 'b'}) << true << 225 << 98;
        QTest::newRow("high B") << bytes({0x81, 'a', 'b'}) << true << 97 << 226;
        QTest::newRow("no A") << bytes({0x88, 0x00, 'b'}) << true << 256 << 98;
        QTest::newRow("no B") << bytes({0x82, 'a', 0x00}) << true << 97 << 256;
        // A "no byte" flag empties the column whatever the data bits say.
        QTest::newRow("no A, data bits set") << bytes({0x88, 0x7F, 'b'}) << true << 256 << 98;
        QTest::newRow("no A, high bit set") << bytes({0x8C, 0x7F, 'b'}) << true << 256 << 98;
        QTest::newRow("neither") << bytes({0x8B, 0x7F, 0x7F}) << true << 256 << 256;
        QTest::newRow("stray high data bits") << bytes({0x85, 0xFF, 0xFF}) << true << 255 << 255;
        QTest::newRow("bits 6-4 set") << bytes({0x90, 'a', 'b'}) << false << -1 << -1;
        QTest::newRow("ff start") << bytes({0xFF, 'a', 'b'}) << false << -1 << -1;
        QTest::newRow("short") << bytes({0x80, 'a'}) << false << -1 << -1;
        QTest::newRow("empty") << QString() << false << -1 << -1;
    }
    // Both outputs start at -1, so the rejected rows also prove that snifferChannels leaves them
    // untouched.
    void channels()
    {
        QFETCH(QString, record);
        QFETCH(bool, ok);
        QFETCH(int, a);
        QFETCH(int, b);
        int ga = -1, gb = -1;
        QCOMPARE(snifferChannels(record, ga, gb), ok);
        QCOMPARE(ga, a);
        QCOMPARE(gb, b);
    }

    // Each column is three characters: the byte as text, then its high and low hex digits. Only 32
    // to 126 show as themselves. The value 256 gives a blank text and placeholders for both
    // digits. For 126 the column is '~', '7', 'E'.
    void columns()
    {
        const QList<std::tuple<int, QString>> cases{
            {97, "a61"}, {32, " 20"}, {126, "~7E"}, {127, QString(ph) + "7F"}, {0, QString(ph) + "00"},
            {31, QString(ph) + "1F"}, {225, QString(ph) + "E1"}, {255, QString(ph) + "FF"},
            {256, QString(" ") + ph + ph}};
        for (const auto& [value, text] : cases) {
            const auto c = snifferColumn(value);
            QCOMPARE(QString(c.data(), 3), text);
        }
    }

    // The rows keep the last `depth` columns, oldest first; a smaller depth
    // applies at the next append; a page is at most 128 columns.
    void rowsBoundedByDepth()
    {
        SnifferRows rows;
        rows.setDepth(1024);
        // Here 1030 printable A bytes with no B byte are appended. The first six fall off, so the
        // text row opens with column 6, the character 6 % 95 + 32 = 38.
        for (int i = 0; i < 1030; ++i)
            rows.append(i % 95 + 32, 256);
        QCOMPARE(rows.count(), 1024);
        QCOMPARE(rows.row(SnifferRows::AText).at(0), QChar(6 % 95 + 32));
        QCOMPARE(rows.row(SnifferRows::BText), QString(1024, u' '));
        // Pages take a 1-based offset. From 1 they give a full 128 columns, from 1000 the last
        // 1024 - 1000 + 1 = 25 columns, and past the end nothing.
        QCOMPARE(rows.page(SnifferRows::ALow, 1).size(), 128);
        QCOMPARE(rows.page(SnifferRows::ALow, 1000).size(), 25);
        QCOMPARE(rows.page(SnifferRows::ALow, 1025), QString());
        rows.setDepth(2048);
        for (int i = 0; i < 40000; ++i)
            rows.append(65, 66);
        QCOMPARE(rows.count(), 2048);
        // Shrinking the depth keeps all 2048 columns until the next append trims them to 1024.
        rows.setDepth(1024);
        QCOMPARE(rows.count(), 2048);
        rows.append(67, 68);
        QCOMPARE(rows.count(), 1024);
        // The last two B text characters are 66 and 68, which are 'B' and 'D'.
        QCOMPARE(rows.row(SnifferRows::BText).right(2), QStringLiteral("BD"));
        rows.clear();
        QCOMPARE(rows.row(SnifferRows::AHigh), QString());
    }

    // Each row's chunks go to the board in turn. Bytes that cannot start a record are dropped: the
    // 0x41 in the first row, and "zz\x01" and " ~~" in the last. In "90 dropped" the start 0x90 is
    // rejected. Its 'a' and 'b' lack bit 7, so they cannot start a record either. Only the record
    // for '1' and '2', hex 31 and 32, remains.
    void streams_data()
    {
        QTest::addColumn<QList<QByteArray>>("writes");
        QTest::addColumn<QStringList>("page"); // A high, A low, A text, B text, B high, B low
        QTest::newRow("leading byte dropped") << QList<QByteArray>{"\x41\x80\x61\x62"}
                                              << QStringList{"6", "1", "a", "b", "6", "2"};
        QTest::newRow("split record") << QList<QByteArray>{"\x80\x61", "\x62"}
                                      << QStringList{"6", "1", "a", "b", "6", "2"};
        QTest::newRow("90 dropped") << QList<QByteArray>{"\x90\x61\x62", "\x80\x31\x32"}
                                    << QStringList{"3", "1", "1", "2", "3", "2"};
        QTest::newRow("placeholder and blank") << QList<QByteArray>{"\x80\x7F\x20"}
                                               << QStringList{"7", "F", ph, " ", "2", "0"};
        // The no-A flag gives column A a blank and placeholders even though its data byte is 0x7F.
        QTest::newRow("no-byte flag with data") << QList<QByteArray>{"\x88\x7F\x62", "\x80\x61\x63"}
                                                << QStringList{QString(ph) + "6", QString(ph) + "1", " a", "bc",
                                                               "66", "23"};
        QTest::newRow("garbage between") << QList<QByteArray>{QByteArray("zz\x01\x80\x61\x62 ~~", 8),
                                                              QByteArray("\x80\x63\x64", 3)}
                                         << QStringList{"66", "13", "ac", "bd", "66", "24"};
    }
    // page[2] is the A text row, one character per column, so its length is the column count to
    // wait for. The offset label stays at 1 for a capture this short.
    void streams()
    {
        QFETCH(QList<QByteArray>, writes);
        QFETCH(QStringList, page);
        Bench b;
        // Each chunk read before the next goes: the window gets them apart.
        for (const QByteArray& chunk : writes)
            b.feed(chunk);
        QVERIFY(b.shows(int(page[2].size())));
        QTRY_COMPARE(b.page().at, page[2]);
        const Page p = b.page();
        QCOMPARE((QStringList{p.ah, p.al, p.at, p.bt, p.bh, p.bl}), page);
        QCOMPARE(b.label("showoffset"), QStringLiteral("1"));
    }

    // Each test button writes its record once; looped back, the page shows
    // the records as the board reports them.
    void testButtons()
    {
        Bench b;
        // The records that buttons 1 to 5 send, in order. Button 6 sends record 5 ten times and
        // then record 4 ten times.
        const QList<QByteArray> written{QByteArray("\x80""ab"), QByteArray("\x84""ab"), QByteArray("\x81""ab"),
                                        QByteArray("\x88\x00""b", 3), QByteArray("\x82""a\x00", 3)};
        for (int i = 1; i <= 5; ++i) {
            // Clearing the board's log before each click leaves only that click's bytes to
            // compare.
            b.sim.forget();
            b.click(i);
            QTRY_COMPARE(b.sim.received(), written[i - 1]);
        }
        b.sim.forget();
        b.click(6);
        QTRY_COMPARE(b.sim.received(), written[4].repeated(10) + written[3].repeated(10));

        // Clearing first makes the looped-back capture start from zero columns.
        b.click(0);
        QCOMPARE(b.label("charcount"), QStringLiteral("0"));
        b.sim.forget();
        b.sim.setLoopback(true);
        for (int i = 1; i <= 6; ++i)
            b.click(i);
        // Looped back, buttons 1 to 6 give 5 + 20 = 25 columns.
        QVERIFY(b.shows(25));
        QTRY_COMPARE(b.page().at.size(), 25);
        const Page p = b.page();
        // Column by column, 225 shows the placeholder in text. The no-A records show a blank in
        // text and placeholders in hex. The last 20 columns are the burst.
        QCOMPARE(p.at, QString("a") + ph + "a a" + QString("a").repeated(10) + QString(" ").repeated(10));
        QCOMPARE(p.ah, QString("6E6") + ph + "6" + QString("6").repeated(10) + QString(ph).repeated(10));
        QCOMPARE(p.al, QString("111") + ph + "1" + QString("1").repeated(10) + QString(ph).repeated(10));
        QCOMPARE(p.bt, QString("bb") + ph + "b " + QString(" ").repeated(10) + QString("b").repeated(10));
        QCOMPARE(p.bh, QString("66E6") + ph + QString(ph).repeated(10) + QString("6").repeated(10));
        QCOMPARE(p.bl, QString("222") + "2" + ph + QString(ph).repeated(10) + QString("2").repeated(10));

        // "Clear Buffers" empties the page.
        b.click(0);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(b.box(i), QString());
        QCOMPARE(b.label("charcount"), QStringLiteral("0"));
        QCOMPARE(b.label("showoffset"), QStringLiteral("1"));
        QCOMPARE(b.position()->value(), 1);
    }

    void depthAndScrolling()
    {
        Bench b;
        // The default depth is 1024, and the scroll range ends at 1024 - 128 = 896, the last
        // offset that still fills a 128-column page.
        QCOMPARE(b.depth()->currentText(), QStringLiteral("1024"));
        QCOMPARE(b.position()->maximum(), 896);
        b.sim.sendRaw(SnifferBoard::stream(1030));
        QVERIFY(b.shows(1024));
        // The oldest six columns fell off: the page starts at column 6.
        QTRY_COMPARE(b.page().al.left(2), QStringLiteral("67"));
        QCOMPARE(b.box(2).size(), 128);
        // The scroll value is the 1-based offset itself, echoed by the offset label.
        b.position()->setValue(897 - 1);
        QCOMPARE(b.label("showoffset"), QStringLiteral("896"));
        QCOMPARE(b.box(0).size(), 128);
        // The box holds exactly the rows' page at that offset.
        QCOMPARE(b.box(0), b.w.rows.page(SnifferRows::AText, 896));
        b.depth()->setCurrentIndex(b.depth()->findText("32768"));
        // A depth of 32768 moves the range end to 32768 - 128 = 32640.
        QCOMPARE(b.position()->maximum(), 32640);
        // Clearing empties the page and sets the scroll value back to 1.
        b.click(0);
        QCOMPARE(b.box(0), QString());
        QCOMPARE(b.position()->value(), 1);
    }

    // Each failure of a port gives one alert with its reason, and the window
    // goes on working with the next port chosen. A port that opens but runs
    // slower than the board is no port for it: back to "Select" without a
    // word. RTS is never switched, so a port that cannot switch it serves.
    void refusingPort()
    {
        FakePorts fakes;
        auto bad = fakes.line("fake-bad");
        auto good = fakes.line("fake-good");
        Bench b(false, "fake-bad:fake-good");
        // These are the hooks that runRefusals calls: how to choose the failing port, how to make
        // it fail, and the checks for no port, an open port and a window that is usable again.
        RefusalWindow win;
        win.choose = [&] { b.choose("fake-bad"); };
        win.provoke = [&](Refusal) { b.click(1); };
        win.noPort = [&] {
            QCOMPARE(b.port(), QStringLiteral("Select"));
            QCOMPARE(b.w.serial.portopen, 0);
        };
        win.open = [&] {
            QCOMPARE(b.port(), QStringLiteral("fake-bad"));
            QVERIFY(b.w.serial.portopen);
            // The window opens at 256000 baud with DTR on, and a test button writes its record to
            // that port.
            QCOMPARE(bad->baud, 256000);
            QVERIFY(bad->outputs & portline::DTR);
            bad->written.clear();
            b.click(1);
            QCOMPARE(bad->written, QByteArray("\x80""ab"));
        };
        win.usable = [&] {
            b.choose("fake-good");
            QCOMPARE(b.port(), QStringLiteral("fake-good"));
            QVERIFY(b.w.serial.portopen);
            QCOMPARE(good->baud, 256000);
            QVERIFY(good->outputs & portline::DTR);
            good->written.clear();
            b.click(1);
            b.click(2);
            QCOMPARE(good->written, QByteArray("\x80""ab\x84""ab"));
            b.choose("Select");
            QVERIFY(!good->open);
        };
        QList<RefusalCase> table = refusalTable();
        // An extra case goes before "DTR at open": a port slower than the board gives no alert
        // title.
        table.insert(refusalIndex(table, QStringLiteral("DTR at open")), {QStringLiteral("slower than the board"), Refusal::Slow, false, QString(), QString(), false});
        // RTS at open becomes a case with no alert, in which the port stays open.
        RefusalCase& rts = refusalCase(table, QStringLiteral("RTS at open"));
        rts.title.clear();
        rts.mentions.clear();
        rts.staysOpen = true;
        runRefusals(*bad, 256000, table, win);
    }

    // The depth is chosen from the list only: typed keys change nothing.
    void depthIgnoresTyping()
    {
        Bench b(false);
        b.depth()->setFocus();
        // Typing digits into the depth list must leave both the depth and the scroll range as they
        // were.
        QTest::keyClicks(b.depth(), "3216");
        QCOMPARE(b.depth()->currentText(), QStringLiteral("1024"));
        QCOMPARE(b.position()->maximum(), 896);
    }

    void noPortAndVanish()
    {
        AlertSink alerts;
        Bench b(false);
        // With no port open, sending a record raises "Serial port error".
        b.click(1);
        QTRY_COMPARE(alerts.titles, QStringList{"Serial port error"});
        b.choose(b.pty.path());
        b.sim.sendRaw(SnifferBoard::stream(200));
        QVERIFY(b.shows(200));
        // The board vanishing mid-capture raises one "Com port error", drops the port back to
        // "Select" and closes it.
        b.sim.vanish();
        QTRY_COMPARE(alerts.titles, (QStringList{"Serial port error", "Com port error"}));
        // The pause gives any repeated alert time to show before the count is checked.
        QTest::qWait(100);
        QCOMPARE(alerts.titles.size(), 2);
        QCOMPARE(b.port(), QStringLiteral("Select"));
        QCOMPARE(b.w.serial.portopen, 0);
        QVERIFY(!b.w.serial.rs232.isOpen());
        // Clearing still works with no port.
        b.click(0);
        QCOMPARE(b.label("charcount"), QStringLiteral("0"));
    }

    // Whatever arrives, the rows stay aligned and within the depth.
    void anyByteStream_data()
    {
        QTest::addColumn<QByteArray>("flood");
        // A fixed seed makes the random row the same on every run.
        seedRandomSource(37);
        QByteArray random(200000, '\0');
        for (char& c : random)
            c = char(randomSource().below(256));
        QTest::newRow("random") << random;
        // 90000 is 3 × 30000, while 90001 leaves one byte past the last whole three-byte span.
        QTest::newRow("all 80") << QByteArray(90000, '\x80');
        QTest::newRow("all 00") << QByteArray(200000, '\0');
        QTest::newRow("all 8F") << QByteArray(90001, '\x8F');
        QTest::newRow("long valid flood") << SnifferBoard::stream(60000);
    }
    void anyByteStream()
    {
        QFETCH(QByteArray, flood);
        Bench b;
        // The flood read whole (the sniffer has the one port), also what
        // waited at the board for room on the line.
        b.sim.sendRaw(flood);
        // Waits until the window has read the flood, along with what the board held before the
        // port opened.
        waitUntilRead(b.w.serial, b.sim, b.m_sentBeforeOpen);
        QCOMPARE(b.w.serial.received(), qint64(flood.size()));
        // At most two bytes wait unparsed, which is less than one whole three-byte record.
        QVERIFY(b.w.serial.ReceiveBuffer.size() <= 2);
        const int n = b.w.rows.count();
        // The default depth bounds the rows, and each of the six rows keeps one character per
        // column.
        QVERIFY(n <= 1024);
        for (auto r : {SnifferRows::AText, SnifferRows::BText, SnifferRows::AHigh, SnifferRows::ALow,
                       SnifferRows::BHigh, SnifferRows::BLow})
            QCOMPARE(b.w.rows.row(r).size(), n);
        QTRY_COMPARE(b.label("charcount"), QString::number(n));
        // Every shown box has the length of the A text box.
        for (int i = 1; i < 6; ++i)
            QCOMPARE(b.box(i).size(), b.box(0).size());
    }
};

VOLTARIS_TEST(SnifferTest);
#include "test_sniffer.moc"
