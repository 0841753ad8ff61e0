// The dual serial terminal through its widgets: a pseudo-terminal per port
// with a simulated far end, fake ports for modem lines and failures.

#include "support/boardsim.h"
#include "support/costgrowth.h"
#include "support/extraports.h"
#include "support/fakeport.h"
#include "support/findcontrol.h"
#include "support/modal.h"
#include "support/ptypair.h"
#include "support/refusingport.h"
#include "support/tempfolders.h"
#include "support/testmain.h"
#include "support/typing.h"

#include "common/alert.h"
#include "common/formbuilder.h"
#include "utilities/rs232_multiterm.h"
#include "utilities/termrules.h"
#include "utilities/termview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

const QString DEL(QChar(127));

struct Term {
    // Loads the terminal with `extraPorts` (fakes' names) among its ports.
    explicit Term(const QStringList& extraPorts = {})
    {
        const ExtraPorts more(extraPorts);
        w.load();
        w.show();
    }
    ~Term() { w.unload(); }
    template <class T>
    T* ctl(const char* name, int k) const
    {
        return controlOf<T>(w, arrayName(QString::fromLatin1(name), k));
    }
    QComboBox* portselect(int k) const { return ctl<QComboBox>("portselect", k); }
    QComboBox* baud(int k) const { return ctl<QComboBox>("baudrateselect", k); }
    TermView* terminal(int k) const { return ctl<TermView>("terminal", k); }
    QLineEdit* commandbox(int k) const { return ctl<QLineEdit>("commandbox", k); }
    QPushButton* command(int k) const { return ctl<QPushButton>("command", k); }
    QCheckBox* hex(int k) const { return ctl<QCheckBox>("hexdisplay", k); }
    QCheckBox* single() const { return w.form()->findChild<QCheckBox*>("singleterm"); }
    QString display(int k) const { return terminal(k)->text(); }
    bool choose(int k, const QString& port) const
    {
        const int i = portselect(k)->findText(port);
        if (i < 0)
            return false;
        portselect(k)->setCurrentIndex(i);
        return true;
    }
    void typeKeys(int k, const QString& keys) const
    {
        giveFocus(terminal(k));
        QTest::keyClicks(terminal(k), keys);
    }
    void transmit(int k, const QString& line) const
    {
        commandbox(k)->setText(line);
        QTest::mouseClick(command(k), Qt::LeftButton);
    }

    TempFolders tf;
    RS232_multiterm& w = FormSlots::get<RS232_multiterm>();
};

// A terminal whose port 1 is open on a pseudo-terminal with a far end, its
// display in text or hex mode.
struct Port1 {
    explicit Port1(bool hex = false)
    {
        t.hex(0)->setChecked(hex);
        open = t.choose(0, pty.path());
    }
    PtyPair pty;
    BoardSimulator sim{pty};
    Term t;
    bool open = false;
};

// The display of a received stream taken one byte at a time.
QString byteByByte(const QByteArray& stream, bool hex)
{
    QString buffer;
    for (char c : stream) {
        const QChar ch{char16_t(uchar(c))};
        termrules::appendReceived(buffer, QStringView(&ch, 1), hex);
    }
    return termrules::displayText(buffer);
}

// The line of a user's report: 72 characters, so the row wraps.
const QByteArray reportLine("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");

QByteArray everyByte()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    return all;
}

// Two pixels that look alike: a neighbour's faint anti-aliased edge (the
// underscore reaches a tenth of a pixel left of its cell) is no character.
bool alike(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 32 && std::abs(qGreen(a) - qGreen(b)) <= 32
        && std::abs(qBlue(a) - qBlue(b)) <= 32;
}

bool alike(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!alike(a.pixel(x, y), b.pixel(x, y)))
                return false;
    return true;
}

// What a display shows, read from a picture of it. Every character of its
// text on the rows wholly in view is drawn in its cell, and each cell lies inside
// the display, so under neither the scroll bar nor another cell: a
// character as it looks drawn alone in the display's face, on the
// highlight where it is selected (offsets selFrom to selTo), the cursor as
// a solid block. Nothing is drawn outside the cells. Returns what is
// wrong, empty when nothing is; `drawn` counts the cells compared.
QString drawnWrong(TermView* view, qsizetype selFrom = 0, qsizetype selTo = 0, qsizetype* drawn = nullptr)
{
    const QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect port = view->viewport()->geometry();
    const QRect inside(QPoint(0, 0), port.size());
    const QColor paper = view->viewport()->palette().color(QPalette::Base);
    const QColor highlight = view->palette().color(QPalette::Highlight);
    const QColor ink = view->palette().color(QPalette::Text);
    const QFontMetrics fm(view->font());
    const QString text = view->text();
    QImage covered(port.size(), QImage::Format_RGB32);
    covered.fill(Qt::black);
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QRect cell = view->cellRect(i);
        const QString which =
            QStringLiteral("character %1 (\"%2\")").arg(i).arg(c == DEL[0] ? QStringLiteral("DEL") : QString(c));
        if (c == u'\r' || c == u'\n') {
            if (!cell.isNull())
                return which + QStringLiteral(" is a line break with a cell");
            continue;
        }
        if (cell.isNull())
            return which + QStringLiteral(" has no cell");
        if (cell.top() < 0 || cell.bottom() >= port.height())
            continue; // a row not wholly in view
        if (!inside.contains(cell))
            return which + QStringLiteral(" has its cell (%1,%2 %3x%4) outside the display (%5x%6)")
                               .arg(cell.x()).arg(cell.y()).arg(cell.width()).arg(cell.height())
                               .arg(port.width()).arg(port.height());
        const bool selected = i >= selFrom && i < selTo;
        const QImage got = shot.copy(cell.translated(port.topLeft()));
        if (c == DEL[0]) {
            // A solid block: one colour on the cell's background, over
            // most of the cell.
            const QRgb back = (selected ? highlight : paper).rgb();
            const QRgb block = got.pixel(got.rect().center());
            int solid = 0;
            for (int y = 0; y < got.height(); ++y)
                for (int x = 0; x < got.width(); ++x) {
                    const QRgb px = got.pixel(x, y);
                    if (!alike(px, back) && !alike(px, block))
                        return which + QStringLiteral(": the cursor is not a solid block");
                    solid += px == block;
                }
            if (alike(block, back) || solid < got.width() * got.height() / 2)
                return which + QStringLiteral(": the cursor is not a solid block");
        } else {
            QImage want(cell.size(), QImage::Format_RGB32);
            want.fill(selected ? highlight : paper);
            QPainter p(&want);
            p.setFont(view->font());
            p.setPen(ink);
            p.drawText(QPoint(0, fm.ascent()), QString(c));
            p.end();
            if (!alike(got, want))
                return which + QStringLiteral(" is not drawn whole in its cell (%1,%2)").arg(cell.x()).arg(cell.y());
        }
        QPainter(&covered).fillRect(cell, Qt::white);
        ++n;
    }
    for (int y = 0; y < port.height(); ++y)
        for (int x = 0; x < port.width(); ++x)
            if (covered.pixel(x, y) != qRgb(255, 255, 255)
                && !alike(shot.pixel(port.topLeft() + QPoint(x, y)), paper.rgb()))
                return QStringLiteral("something is drawn outside the cells, at %1,%2").arg(x).arg(y);
    if (drawn)
        *drawn = n;
    return QString();
}

// The characters of a text that take a cell: all but line breaks.
qsizetype cellsOf(const QString& text)
{
    return text.size() - text.count(u'\r') - text.count(u'\n');
}

// Points a quarter of a cell into the character at i: the left quarter is
// before it, the right quarter after it.
QPoint beforeChar(const TermView* view, qsizetype i)
{
    const QRect c = view->cellRect(i);
    return QPoint(c.left() + c.width() / 4, c.center().y());
}
QPoint afterChar(const TermView* view, qsizetype i)
{
    const QRect c = view->cellRect(i);
    return QPoint(c.right() - c.width() / 4, c.center().y());
}

// A drag with the left button held, from one point of the display to another.
void drag(TermView* view, QPoint from, QPoint to)
{
    QWidget* port = view->viewport();
    QTest::mousePress(port, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, port->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &move);
    QTest::mouseRelease(port, Qt::LeftButton, {}, to);
}

// The characters of one byte's notation in a display's text ("41 ",
// "[0B]", "A"): offsets from and to.
struct Notation {
    qsizetype from, to;
};

// Appends the bytes to a terminal buffer one at a time, as received in
// `hex` mode, and adds the notation of each to `units` (leaving out a line
// break, which the byte after a CR brings).
void receiveBytes(QString& buffer, const QByteArray& bytes, bool hex, std::vector<Notation>& units)
{
    for (char c : bytes) {
        const QChar ch{char16_t(uchar(c))};
        qsizetype from = buffer.size();
        termrules::appendReceived(buffer, QStringView(&ch, 1), hex);
        while (from < buffer.size() && (buffer[from] == u'\r' || buffer[from] == u'\n'))
            ++from;
        if (from < buffer.size())
            units.push_back({from, buffer.size()});
    }
}

// How the notations are drawn, and what is wrong with it: each lies on one
// row, its characters in consecutive cells, and one that begins a row in the
// middle of a line did not fit on the row before. The display's first row
// must be a line longer than a row, to give the cells a row holds. `moved`
// gets the first notation that begins a row although the row before has
// cells left. Empty when nothing is wrong.
QString notationsWrong(const TermView* view, const std::vector<Notation>& units, qsizetype* moved)
{
    const QRect origin = view->cellRect(0);
    const QString text = view->text();
    // Bounded by the text: a view that put it all on one row must fail
    // here, not loop.
    qsizetype rowCells = 0;
    while (rowCells < text.size() && view->cellRect(rowCells).y() == origin.y())
        ++rowCells;
    if (rowCells == text.size())
        return QStringLiteral("the whole text is drawn on one row");
    for (const Notation& u : units) {
        const QRect first = view->cellRect(u.from);
        const QString which = QStringLiteral("\"%1\" at %2").arg(text.mid(u.from, u.to - u.from)).arg(u.from);
        for (qsizetype i = u.from + 1; i < u.to; ++i) {
            const QRect c = view->cellRect(i);
            if (c.y() != first.y() || c.x() != first.x() + int(i - u.from) * first.width())
                return which + QStringLiteral(" is not drawn in one piece on one row");
        }
        const QRect previous = view->cellRect(u.from - 1);
        if (first.x() != origin.x() || previous.isNull())
            continue; // not at a row's start, or at a line's
        const qsizetype filled = (previous.x() - origin.x()) / previous.width() + 1;
        if (filled + (u.to - u.from) <= rowCells)
            return which + QStringLiteral(" begins a row, but fitted on the row before (%1 of %2 cells filled)")
                               .arg(filled).arg(rowCells);
        if (filled < rowCells && *moved < 0)
            *moved = u.from;
    }
    return QString();
}

} // namespace

class MultitermTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void laidOut()
    {
        PtyPair pty;
        const int opens = pty.opens();
        Term t;
        QCOMPARE(t.w.caption(), QStringLiteral("Dual RS232 Terminal"));
        const QStringList rates{"19200", "300",   "600",   "1200",  "2400",   "4800",
                                "9600",  "19200", "38400", "57600", "115200", "230400"};
        for (int k = 0; k < 2; ++k) {
            QStringList items;
            for (int i = 0; i < t.baud(k)->count(); ++i)
                items << t.baud(k)->itemText(i);
            QCOMPARE(items, rates);
            QCOMPARE(t.baud(k)->currentIndex(), 0);
            QCOMPARE(t.portselect(k)->itemText(0), QStringLiteral("Select"));
            QCOMPARE(t.portselect(k)->currentIndex(), 0);
            QVERIFY(t.portselect(k)->findText(pty.path()) > 0);
            QCOMPARE(t.command(k)->text(), QStringLiteral("Transmit"));
            QCOMPARE(t.hex(k)->text(), QStringLiteral("Hexadecimal"));
            QCOMPARE(t.display(k), DEL);
        }
        QCOMPARE(t.single()->text(), QStringLiteral("Single Terminal"));
        // The list is not probed: no port was opened to fill it.
        QCOMPARE(pty.opens(), opens);
        // Typing into the selectors chooses nothing.
        QTest::keyClicks(t.portselect(0), "/dS");
        QTest::keyClicks(t.baud(0), "3");
        QCOMPARE(t.portselect(0)->currentIndex(), 0);
        QCOMPARE(t.baud(0)->currentIndex(), 0);
    }

    void receivedDisplay_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QString>("shown");
        QTest::newRow("CR LF") << QByteArray("A\r\nB") << false << "A\r\nB" + DEL;
        QTest::newRow("lone CR") << QByteArray("A\rB") << false << "A\r\nB" + DEL;
        QTest::newRow("lone LF") << QByteArray("A\nB") << false << "A[0A]B" + DEL;
        QTest::newRow("DEL, 128, 255") << QByteArray("\x7f\x80\xff") << false << DEL + "[80][FF]" + DEL;
        QTest::newRow("NUL and ESC") << QByteArray("\0\x1b", 2) << false << "[00][1B]" + DEL;
        QTest::newRow("hex") << QByteArray("\r\n\0\xff", 4) << true << "0D 0A 00 FF " + DEL;
    }
    void receivedDisplay()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, hex);
        QFETCH(QString, shown);
        PtyPair pty;
        BoardSimulator sim(pty);
        Term t;
        t.hex(0)->setChecked(hex);
        QVERIFY(t.choose(0, pty.path()));
        sim.send(bytes);
        QTRY_COMPARE(t.display(0), shown);
        QCOMPARE(t.display(1), DEL);
    }

    // Every character received is drawn inside the display, in a cell of
    // its own, in text and hex mode: the last of a long row is under
    // neither the scroll bar nor the cursor, a bracketed byte is whole at a
    // row's end.
    void receivedDrawn_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("hex");
        QTest::newRow("long row") << reportLine << false;
        QTest::newRow("every byte") << everyByte() << false;
        QTest::newRow("every byte, hex") << everyByte() << true;
    }
    void receivedDrawn()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, hex);
        Port1 p(hex);
        QVERIFY(p.open);
        TermView* view = p.t.terminal(0);
        giveFocus(view); // on screen, as a user sees it
        p.sim.send(bytes);
        const QString want = byteByByte(bytes, hex);
        QTRY_COMPARE(p.t.display(0), want);
        QVERIFY(view->rowCount() > 1);
        qsizetype drawn = 0;
        const QString wrong = drawnWrong(view, 0, 0, &drawn);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QCOMPARE(drawn, cellsOf(want));
    }

    // A click or a drag lands on the character drawn under the mouse: the
    // selection is drawn on the cells dragged over, and copying takes
    // their characters.
    void selectionFollowsTheDrawing()
    {
        Port1 p;
        QVERIFY(p.open);
        TermView* view = p.t.terminal(0);
        giveFocus(view);
        p.sim.send(reportLine);
        QTRY_COMPARE(p.t.display(0), reportLine + DEL);
        QWidget* port = view->viewport();
        const qsizetype from = reportLine.indexOf('X'), to = reportLine.lastIndexOf('5');
        QVERIFY(view->cellRect(from).y() < view->cellRect(to).y()); // over a row's end
        QTest::mouseClick(port, Qt::LeftButton, {}, afterChar(view, 20));
        QCOMPARE(view->caret(), 21);
        QTest::mouseClick(port, Qt::LeftButton, {}, beforeChar(view, 20));
        QCOMPARE(view->caret(), 20);

        drag(view, beforeChar(view, from), afterChar(view, to));
        const QString chosen = QString::fromLatin1(reportLine.mid(from, to - from + 1));
        QCOMPARE(view->selectedText(), chosen);
        const QString wrong = drawnWrong(view, from, to + 1);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QApplication::clipboard()->clear();
        QTest::keyClick(view, Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), chosen);
    }

    // The notation of a byte is never cut at a row's end, so no one reads
    // bytes that never came ("55 5" and "6 57", "[0B" and "]"): every byte
    // value, at the window's own size, after a line of text that fills a
    // row. Clicks and drags land where the characters are drawn, and a
    // selection over the row's end copies what was received.
    void byteNotationsStayWhole_data()
    {
        QTest::addColumn<bool>("hex");
        QTest::newRow("text") << false;
        QTest::newRow("hex") << true;
    }
    void byteNotationsStayWhole()
    {
        QFETCH(bool, hex);
        Port1 p;
        QVERIFY(p.open);
        TermView* view = p.t.terminal(0);
        giveFocus(view);
        QString buffer;
        std::vector<Notation> units;
        receiveBytes(buffer, reportLine + "\r\n", false, units);
        p.sim.send(reportLine + "\r\n");
        QTRY_COMPARE(p.t.display(0), termrules::displayText(buffer));
        p.t.hex(0)->setChecked(hex);
        units.clear();
        receiveBytes(buffer, everyByte(), hex, units);
        p.sim.send(everyByte());
        QTRY_COMPARE(p.t.display(0), termrules::displayText(buffer));

        qsizetype moved = -1;
        const QString wrong = notationsWrong(view, units, &moved);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY(moved >= 0);

        view->verticalScrollBar()->setValue(0);
        const auto k = std::find_if(units.begin(), units.end(), [&](const Notation& u) { return u.from == moved; });
        QVERIFY(k != units.begin() && k + 1 < units.end());
        const Notation lastOfRow = k[-1], nextRow = k[1];
        QVERIFY(view->cellRect(nextRow.to - 1).bottom() < view->viewport()->height());
        // In the cells the moved notation left empty: the caret goes after
        // the row's last character, before the notation.
        const QRect end = view->cellRect(lastOfRow.to - 1);
        const QPoint gap(end.right() + end.width() * 3 / 2, end.center().y());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, gap);
        QCOMPARE(view->caret(), moved);

        drag(view, beforeChar(view, lastOfRow.from), afterChar(view, nextRow.to - 1));
        const QString chosen = buffer.mid(lastOfRow.from, nextRow.to - lastOfRow.from);
        QCOMPARE(view->selectedText(), chosen);
        const QString drawn = drawnWrong(view, lastOfRow.from, nextRow.to);
        QVERIFY2(drawn.isEmpty(), qPrintable(drawn));
        QApplication::clipboard()->clear();
        QTest::keyClick(view, Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), chosen);
    }

    // Typed one key at a time, a look-alike of a notation stays whole too:
    // the key that ends it may come when its start already ends a row.
    void typedNotationsStayWhole()
    {
        Port1 p;
        QVERIFY(p.open);
        TermView* view = p.t.terminal(0);
        p.t.typeKeys(0, QString::fromLatin1(reportLine));
        QTest::keyClick(view, Qt::Key_Return);
        QString typed = QString::fromLatin1(reportLine) + QStringLiteral("\r\n");
        std::vector<Notation> units;
        for (int n = 0; n < 40; ++n)
            for (const QString& piece : {QStringLiteral("[0B]"), QStringLiteral("x"), QStringLiteral("41 ")}) {
                units.push_back({typed.size(), typed.size() + piece.size()});
                typed += piece;
                QTest::keyClicks(view, piece);
            }
        QCOMPARE(p.t.display(0), typed + DEL);
        qsizetype moved = -1;
        const QString wrong = notationsWrong(view, units, &moved);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY(moved >= 0);
        QTRY_COMPARE(p.sim.received().size(), typed.size());
    }

    // Only a notation wider than a whole row is split; the next one still
    // moves whole to a row of its own.
    void narrowView()
    {
        Port1 p;
        QVERIFY(p.open);
        TermView* view = p.t.terminal(0);
        const QRect origin = view->cellRect(0);
        const int cw = origin.width(), rh = origin.height();
        // Three cells and a half between the margins.
        view->resize(view->width() - view->viewport()->width() + 2 * origin.x() + 3 * cw + cw / 2, view->height());
        p.sim.send("\x0b" "41 A");
        QTRY_COMPARE(p.t.display(0), "[0B]41 A" + DEL);
        const int row[9] = {0, 0, 0, 1, 2, 2, 2, 3, 3}, col[9] = {0, 1, 2, 0, 0, 1, 2, 0, 1};
        for (int i = 0; i < 9; ++i)
            QCOMPARE(view->cellRect(i).topLeft(), origin.topLeft() + QPoint(col[i] * cw, row[i] * rh));
        const QString wrong = drawnWrong(view);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // A received line exactly one row wide fills the row, and its CR LF
    // takes no cell: what follows is on the very next row, with no blank
    // row between, whether the line break comes in the line's read, in a
    // read of its own, or cut between its CR and LF. After every read each
    // character is drawn where a row of 47 cells puts it.
    void lineOneRowWide_data()
    {
        QTest::addColumn<QByteArrayList>("reads");
        const QByteArray line = reportLine.left(47);
        QTest::newRow("one read") << QByteArrayList{line + "\r\nX"};
        QTest::newRow("line break in the next read") << QByteArrayList{line, "\r\nX"};
        QTest::newRow("CR ending the line's read") << QByteArrayList{line + "\r", "\nX"};
    }
    void lineOneRowWide()
    {
        QFETCH(QByteArrayList, reads);
        constexpr int columns = 47;
        Port1 p;
        QVERIFY(p.open);
        TermView* view = p.t.terminal(0);
        giveFocus(view);
        const QRect origin = view->cellRect(0);
        const int cw = origin.width(), rh = origin.height();
        // The window's own size, where the face gives it 47 columns.
        view->resize(view->width() - view->viewport()->width() + 2 * origin.x() + columns * cw + cw / 2,
                     view->height());
        QString buffer;
        for (int r = 0; r < reads.size(); ++r) {
            const QByteArray& read = reads[r];
            p.sim.send(read);
            termrules::appendReceived(buffer, QString::fromLatin1(read), false);
            const QString want = termrules::displayText(buffer);
            QTRY_COMPARE(p.t.display(0), want);
            // Row and column of each character as a terminal of 47 columns
            // puts it: a full row wraps only when one more cell is wanted,
            // and a line break ends the line without a cell.
            int row = 0, col = 0;
            for (qsizetype i = 0; i < want.size(); ++i) {
                const QString which = QStringLiteral("after read %1, character %2").arg(r + 1).arg(i);
                if (want[i] == u'\r' || want[i] == u'\n') {
                    QVERIFY2(view->cellRect(i).isNull(), qPrintable(which + " is a line break with a cell"));
                    if (want[i] == u'\n') {
                        ++row;
                        col = 0;
                    }
                    continue;
                }
                if (col == columns) {
                    ++row;
                    col = 0;
                }
                QVERIFY2(view->cellRect(i).topLeft() == origin.topLeft() + QPoint(col * cw, row * rh),
                         qPrintable(which + QStringLiteral(" is not at row %1, column %2").arg(row).arg(col)));
                ++col;
            }
            QCOMPARE(view->rowCount(), row + 1);
            qsizetype drawn = 0;
            const QString wrong = drawnWrong(view, 0, 0, &drawn);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
            QCOMPARE(drawn, cellsOf(want));
        }
        QCOMPARE(p.t.display(0), reportLine.left(47) + "\r\nX" + DEL);
    }

    // A final CR shows the cursor on the next line while the buffer keeps
    // it; a CR ending one read and an LF starting the next make one break.
    void crAtTheEndOfARead()
    {
        PtyPair pty;
        BoardSimulator sim(pty);
        Term t;
        QVERIFY(t.choose(0, pty.path()));
        sim.send("A\r");
        QTRY_COMPARE(t.display(0), "A\r\n" + DEL);
        QCOMPARE(t.w.buffer[0], QStringLiteral("A\r"));
        sim.send("\nB");
        QTRY_COMPARE(t.display(0), "A\r\nB" + DEL);
        QCOMPARE(t.w.buffer[0], QStringLiteral("A\r\nB"));
    }

    void commandLines_data()
    {
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text with ^m and ^M") << false << "ab^mcde^M" << QByteArray("ab\r\ncde\r\n")
                                             << "ab\r\ncde\r\n" + DEL;
        QTest::newRow("caret before other, caret last") << false << "^x^" << QByteArray("^x^") << "^x^" + DEL;
        QTest::newRow("Latin-1 letter") << false << QStringLiteral("ab\u00e9") << QByteArray("ab\xe9")
                                        << QStringLiteral("ab\u00e9") + DEL;
        QTest::newRow("hex with blanks") << true << "1 a 2" << QByteArray("\x01\xa2") << "01 A2 " + DEL;
        QTest::newRow("hex upper case") << true << "1A2" << QByteArray("\x01\xa2") << "01 A2 " + DEL;
        QTest::newRow("hex among garbage") << true << "x0z0,ff!" << QByteArray("\x00\xff", 2) << "00 FF " + DEL;
        // Only the digits count: a character with no byte is one more of the rest.
        QTest::newRow("hex beside no byte") << true << QStringLiteral("0a\u20ac") << QByteArray("\x0a") << "0A " + DEL;
    }
    void commandLines()
    {
        QFETCH(bool, hex);
        QFETCH(QString, line);
        QFETCH(QByteArray, sent);
        QFETCH(QString, shown);
        PtyPair pty;
        BoardSimulator sim(pty);
        Term t;
        t.hex(0)->setChecked(hex);
        QVERIFY(t.choose(0, pty.path()));
        t.transmit(0, line);
        QTRY_COMPARE(sim.received(), sent);
        QCOMPARE(t.display(0), shown);
        // The line stays, ready to go again; Enter in it sends it too.
        QCOMPARE(t.commandbox(0)->text(), line);
        pressEnter(t.commandbox(0));
        QTRY_COMPARE(sim.received(), sent + sent);
    }

    void nothingToSend()
    {
        PtyPair pty;
        BoardSimulator sim(pty);
        Term t;
        // No port: keys and command lines are neither shown nor sent.
        t.typeKeys(0, "ab");
        t.transmit(0, "cd");
        QCOMPARE(t.display(0), DEL);

        QVERIFY(t.choose(0, pty.path()));
        t.hex(0)->setChecked(true);
        const int beeps = beepCount();
        t.transmit(0, "xyz ghij");
        QCOMPARE(beepCount() - beeps, 1);
        t.transmit(0, "");
        QCOMPARE(beepCount() - beeps, 1);
        QCOMPARE(t.display(0), DEL);
        // The first line with a digit is the first byte the board gets.
        t.transmit(0, "7");
        QTRY_COMPARE(sim.received(), QByteArray("\x07"));
        QCOMPARE(t.display(0), "07 " + DEL);
    }

    void typedKeys()
    {
        PtyPair pty;
        BoardSimulator sim(pty);
        Term t;
        QVERIFY(t.choose(0, pty.path()));
        t.typeKeys(0, "a~");
        QTest::keyClick(t.terminal(0), Qt::Key_Return);
        // A character with no byte value is neither shown nor sent (the
        // key after it shows it went without a byte).
        QTest::sendKeyEvent(QTest::Click, t.terminal(0), Qt::Key_unknown, QStringLiteral("\u20ac"), Qt::NoModifier);
        QTest::keyClick(t.terminal(0), Qt::Key_Escape);
        QTRY_COMPARE(sim.received(), QByteArray("a~\r\n\x1b"));
        QCOMPARE(t.display(0), "a~\r\n[1B]" + DEL);

        t.hex(0)->setChecked(true);
        t.typeKeys(0, "z");
        QTest::keyClick(t.terminal(0), Qt::Key_Return);
        QTRY_COMPARE(sim.received(), QByteArray("a~\r\n\x1bz\r"));
        QCOMPARE(t.display(0), "a~\r\n[1B]7A 0D " + DEL);
        QCOMPARE(t.terminal(0)->caret(), t.w.buffer[0].size());

        // Double-click clears the terminal.
        QTest::mouseDClick(t.terminal(0)->viewport(), Qt::LeftButton);
        QCOMPARE(t.display(0), DEL);
    }

    // A letter composed with a dead key or a compose key reaches the port
    // as the one character typed: the display is open to the input method,
    // so the platform keeps the dead key for it, and the letter sends the
    // byte the key that types it sends. A dead key alone sends nothing.
    void composedLetters()
    {
        PtyPair pty;
        BoardSimulator sim(pty);
        Term t;
        QVERIFY(t.choose(0, pty.path()));
        giveFocus(t.terminal(0));
        QVERIFY(takesInputMethodText(t.terminal(0)));
        QTest::sendKeyEvent(QTest::Click, t.terminal(0), Qt::Key_Dead_Circumflex, QString(), Qt::NoModifier);
        commitInputText(t.terminal(0), QStringLiteral("^"), QStringLiteral("\u00EA"));
        commitInputText(t.terminal(0), QStringLiteral("\u00B4"), QStringLiteral("\u00E9"));
        QTest::sendKeyEvent(QTest::Click, t.terminal(0), Qt::Key_Eacute, QStringLiteral("\u00E9"), Qt::NoModifier);
        QTRY_COMPARE(sim.received(), QByteArray("\xEA\xE9\xE9"));
        QCOMPARE(t.display(0), "[EA][E9][E9]" + DEL);
    }

    // A character beyond U+FFFF, committed by an input method or typed,
    // sends nothing and shows nothing, in text and hex mode: no byte the
    // user did not type (its code cut to 16 bits would be "A" and LF).
    void charactersWithNoByte_data()
    {
        QTest::addColumn<bool>("hex");
        QTest::newRow("text") << false;
        QTest::newRow("hex") << true;
    }
    void charactersWithNoByte()
    {
        QFETCH(bool, hex);
        Port1 p(hex);
        QVERIFY(p.open);
        TermView* view = p.t.terminal(0);
        for (const char32_t c : {U'\U00020041', U'\U0001000A', U'\u20AC'})
            commitInputText(view, QString(), QString::fromUcs4(&c, 1));
        const char32_t cjk = U'\U00020041';
        QTest::sendKeyEvent(QTest::Click, view, Qt::Key_unknown, QString::fromUcs4(&cjk, 1), Qt::NoModifier);
        // The letter typed after them is the first byte that goes.
        p.t.typeKeys(0, "z");
        QTRY_COMPARE(p.sim.received(), QByteArray("z"));
        QCOMPARE(p.t.display(0), (hex ? QStringLiteral("7A ") : QStringLiteral("z")) + DEL);
    }

    // The command line takes no character its port cannot send, typed or
    // committed, so what it shows is what goes; a composed Latin-1 letter
    // it takes.
    void commandLineTakesWhatCanGo()
    {
        Port1 p;
        QVERIFY(p.open);
        QLineEdit* box = p.t.commandbox(0);
        giveFocus(box);
        QTest::keyClick(box, Qt::Key_A);
        const char32_t cjk = U'\U00020041';
        for (const QString& key : {QStringLiteral("\u20AC"), QString::fromUcs4(&cjk, 1)})
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, key, Qt::NoModifier);
        for (const char32_t c : {U'\U00020041', U'\U0001000A', U'\u20AC'})
            commitInputText(box, QString(), QString::fromUcs4(&c, 1));
        commitInputText(box, QString(), QStringLiteral("b\u20ACc"));
        commitInputText(box, QStringLiteral("\u00B4"), QStringLiteral("\u00E9"));
        QCOMPARE(box->text(), QStringLiteral("abc\u00E9"));
        QTest::mouseClick(p.t.command(0), Qt::LeftButton);
        QTRY_COMPARE(p.sim.received(), QByteArray("abc\xE9"));
        QCOMPARE(p.t.display(0), QStringLiteral("abc\u00E9") + DEL);
    }

    // A line that holds such a character all the same (pasted) is not cut
    // short without a word: Transmit names the character and sends
    // nothing, and the line stays as it was.
    void commandLineNotSendable_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("named");
        const char32_t cjk = U'\U00020041';
        QTest::newRow("euro") << QStringLiteral("a\u20ACb") << QStringLiteral("\"\u20AC\" (U+20AC)");
        QTest::newRow("euro first") << QStringLiteral("\u20ACab") << QStringLiteral("\"\u20AC\" (U+20AC)");
        QTest::newRow("beyond U+FFFF") << "x" + QString::fromUcs4(&cjk, 1)
                                       << "\"" + QString::fromUcs4(&cjk, 1) + "\" (U+20041)";
    }
    void commandLineNotSendable()
    {
        QFETCH(QString, line);
        QFETCH(QString, named);
        Port1 p;
        QVERIFY(p.open);
        QLineEdit* box = p.t.commandbox(0);
        paste(box, line);
        {
            ModalAnswer answer("Command1_0");
            QTest::mouseClick(p.t.command(0), Qt::LeftButton);
            QVERIFY(answer.answered());
            QCOMPARE(answer.title(), QStringLiteral("Character not allowed"));
            QVERIFY2(answer.text().contains(named), qPrintable(answer.text()));
        }
        {
            ModalAnswer answer("Command1_0");
            pressEnter(box);
            QVERIFY(answer.answered());
        }
        QCOMPARE(box->text(), line);
        QCOMPARE(p.t.display(0), DEL);

        paste(box, QStringLiteral("ok"));
        QTest::mouseClick(p.t.command(0), Qt::LeftButton);
        // The first bytes the board gets: nothing went before them.
        QTRY_COMPARE(p.sim.received(), QByteArray("ok"));
    }

    // What the hex display shows, copied into the hex command line, sends
    // the same bytes again.
    void hexDisplayCopiedBack()
    {
        PtyPair pty;
        BoardSimulator sim(pty);
        Term t;
        t.hex(0)->setChecked(true);
        QVERIFY(t.choose(0, pty.path()));
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        sim.send(all);
        QTRY_COMPARE(t.w.buffer[0].size(), 3 * 256);
        t.terminal(0)->selectAll();
        t.transmit(0, t.terminal(0)->selectedText());
        QTRY_COMPARE(sim.received(), all);
    }

    void singleTerminal()
    {
        PtyPair pty;
        BoardSimulator sim(pty);
        Term t;
        QTest::mouseClick(t.single(), Qt::LeftButton);
        QVERIFY(t.single()->isChecked());
        QVERIFY(!t.portselect(1)->isEnabled());
        QVERIFY(!t.baud(1)->isEnabled());
        QVERIFY(!t.commandbox(1)->isEnabled());
        QVERIFY(t.choose(0, pty.path()));
        sim.send("hi\r\n");
        QTRY_COMPARE(t.display(1), "hi\r\n" + DEL);
        QCOMPARE(t.display(0), DEL);
        t.typeKeys(0, "x");
        QTRY_COMPARE(sim.received(), QByteArray("x"));
        QCOMPARE(t.display(0), "x" + DEL);
        // Terminal 2's format holds for what port 1 receives.
        t.hex(1)->setChecked(true);
        sim.send("A");
        QTRY_COMPARE(t.display(1), "hi\r\n41 " + DEL);

        QTest::mouseClick(t.single(), Qt::LeftButton);
        QVERIFY(t.portselect(1)->isEnabled() && t.baud(1)->isEnabled() && t.commandbox(1)->isEnabled());
    }

    void choosingPorts()
    {
        PtyPair a, b;
        FakePorts fakes;
        auto line = fakes.line("fake-term");
        Term t({"fake-term"});
        {
            ModalAnswer none("Command1_0", 300);
            t.w.process(0, 255, QString()); // "Select", never opened: nothing
            QCOMPARE(t.w.portopen[0], false);

            QVERIFY(t.choose(0, a.path()));
            QVERIFY(PortController::heldOpen(a.path()));
            QVERIFY(!t.baud(0)->isEnabled());
            QVERIFY(t.choose(0, b.path()));
            QVERIFY(!PortController::heldOpen(a.path()));
            QVERIFY(PortController::heldOpen(b.path()));
            QTest::qWait(300);
            QVERIFY(!none.answered());
        }

        // Terminal 2 cannot have the port terminal 1 holds.
        {
            ModalAnswer answer("Command1_0");
            QVERIFY(t.choose(1, b.path()));
            QVERIFY(answer.answered());
            QCOMPARE(answer.title(), QStringLiteral("Com port open error"));
            QVERIFY(answer.text().contains(QStringLiteral("Port already open")));
        }
        QCOMPARE(t.portselect(1)->currentIndex(), 0);
        QVERIFY(t.baud(1)->isEnabled() && t.single()->isEnabled());
        QCOMPARE(t.w.portopen[1], false);

        // Port 2 on the fake: the chosen rate, DTR on, RTS off.
        t.baud(1)->setCurrentIndex(t.baud(1)->findText("115200"));
        QVERIFY(t.choose(1, "fake-term"));
        QVERIFY(line->open);
        QCOMPARE(line->baud, 115200);
        QCOMPARE(line->outputs, portline::DTR);
        QVERIFY(!t.single()->isEnabled() && !t.baud(1)->isEnabled());
        QVERIFY(t.choose(1, "Select"));
        QVERIFY(!line->open);
        QVERIFY(t.single()->isEnabled() && t.baud(1)->isEnabled());

        // Closing the window with only port 2 open closes it.
        QVERIFY(t.choose(0, "Select"));
        QVERIFY(t.choose(1, a.path()));
        t.w.unload();
        QVERIFY(!PortController::heldOpen(a.path()));
        QVERIFY(!PortController::heldOpen(b.path()));
    }

    void vanishedListedPort()
    {
        // Listed through a link of its own: a freed pseudo-terminal number can
        // be taken at once by another program, the link's name cannot.
        QTemporaryDir dir;
        auto pty = std::make_unique<PtyPair>();
        const QString path = dir.filePath("term-link");
        QVERIFY(QFile::link(pty->path(), path));
        Term t({path});
        pty.reset();
        QVERIFY(QFile::remove(path));
        ModalAnswer answer("Command1_0");
        QVERIFY(t.choose(0, path));
        QVERIFY(answer.answered());
        QCOMPARE(answer.title(), QStringLiteral("Com port open error"));
        QCOMPARE(t.portselect(0)->currentIndex(), 0);
        QCOMPARE(t.w.portopen[0], false);
    }

    // A stream of every byte value with CR, LF and CR LF mixed in, cut into
    // random reads: the display is the byte-by-byte rendering.
    void chunkedStream_data()
    {
        QTest::addColumn<bool>("hex");
        QTest::newRow("text") << false;
        QTest::newRow("hex") << true;
    }
    void chunkedStream()
    {
        QFETCH(bool, hex);
        std::mt19937 rng(1234);
        QByteArray stream;
        const char* ends[3] = {"\r", "\n", "\r\n"};
        while (stream.size() < 60000) {
            for (int b = 0; b < 256; b += 1 + int(rng() % 7))
                stream += char(b);
            stream += ends[rng() % 3];
        }
        PtyPair pty;
        BoardSimulator sim(pty);
        Term t;
        t.hex(0)->setChecked(hex);
        QVERIFY(t.choose(0, pty.path()));
        for (qsizetype at = 0; at < stream.size();) {
            const qsizetype n = std::min<qsizetype>(1 + rng() % 700, stream.size() - at);
            sim.send(stream.mid(at, n));
            at += n;
            // Some pieces reach the window alone, others merged.
            if (rng() % 3 == 0)
                QTest::qWait(int(rng() % 3));
        }
        const QString want = byteByByte(stream, hex);
        QTRY_COMPARE_WITH_TIMEOUT(t.display(0).size(), want.size(), 20000);
        QCOMPARE(t.display(0), want);
        // The layout kept up read by read equals one made from scratch.
        TermView* view = t.terminal(0);
        const qsizetype rows = view->rowCount();
        QVERIFY(rows > 1);
        view->setBuffer(&t.w.buffer[0]);
        QCOMPARE(view->rowCount(), rows);
        view->selectAll();
        QCOMPARE(view->selectedText(), want);
    }

    // A read costs the same however much the display holds: eight times
    // the reads into one display cost about eight times as much, not the
    // sixty-four of laying out all it holds on every read. Lines longer
    // than a row in text mode; in hex mode one line that grows without end.
    void costPerReadIsFlat_data()
    {
        QTest::addColumn<bool>("hex");
        QTest::newRow("text") << false;
        QTest::newRow("hex") << true;
    }
    void costPerReadIsFlat()
    {
#ifdef __SANITIZE_ADDRESS__
        // The checked build holds freed memory back and takes fresh pages
        // for every allocation, whose cost swings with the machine's load.
        QSKIP("costs are compared in the normal build");
#endif
        QFETCH(bool, hex);
        FakePorts fakes;
        auto line = fakes.line("fake-term");
        Term t({"fake-term"});
        t.hex(0)->setChecked(hex);
        QVERIFY(t.choose(0, "fake-term"));
        TermView* view = t.terminal(0);
        giveFocus(view); // on screen, laid out at its own width
        const QString* held = &t.w.buffer[0];
        // A meter's replies, three to a line of 72 characters.
        auto reply = [](int k) {
            return QByteArray::number(k).rightJustified(5, '0') + " V=+12.345 I=0.678 "
                   + (k % 3 == 2 ? "\r\n" : "");
        };
        auto size = [&](int reads) {
            QString buffer;
            for (int k = 0; k < reads; ++k)
                termrules::appendReceived(buffer, QString::fromLatin1(reply(k)), hex);
            const QString want = termrules::displayText(buffer);
            return CostGrowth::Size{QLocale(QLocale::English).toString(reads) + QStringLiteral(" reads"),
                                    [line, view, held, reads, want, reply] {
                                        // The user empties the display first.
                                        QTest::mouseDClick(view->viewport(), Qt::LeftButton);
                                        for (int k = 0; k < reads; ++k) {
                                            line->feed(reply(k));
                                            QCoreApplication::processEvents();
                                        }
                                        // The rows kept up read by read are
                                        // those of a layout from scratch.
                                        const qsizetype rows = view->rowCount();
                                        view->setBuffer(held);
                                        return view->text() == want && view->rowCount() == rows;
                                    }};
        };
        const CostGrowth g = CostGrowth::measure({size(500), size(4000), size(32000)}, 24);
        QVERIFY2(g.ok, qPrintable(g.report));
        qInfo("%s", qPrintable(g.report));
    }

    // Control keys typed into a terminal go to its port; copying has the
    // gestures that type no control character.
    void controlKeysAreSent()
    {
        PtyPair pty;
        BoardSimulator sim(pty);
        Term t;
        QVERIFY(t.choose(0, pty.path()));
        giveFocus(t.terminal(0));
        for (Qt::Key k : {Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Y, Qt::Key_Z, Qt::Key_B})
            QTest::keyClick(t.terminal(0), k, Qt::ControlModifier);
        // As the platform delivers it: the control character as the text.
        QTest::sendKeyEvent(QTest::Click, t.terminal(0), Qt::Key_BracketLeft, QStringLiteral("\x1b"),
                            Qt::ControlModifier);
        QTRY_COMPARE(sim.received(), QByteArray("\x01\x03\x16\x18\x19\x1a\x02\x1b"));
        QCOMPARE(t.display(0), "[01][03][16][18][19][1A][02][1B]" + DEL);

        // Copy by Ctrl+Insert, Ctrl+Shift+C and the context menu; none sends.
        auto copied = [&](auto gesture) {
            QApplication::clipboard()->setText(QStringLiteral("before"));
            t.terminal(0)->selectAll();
            gesture();
            return QApplication::clipboard()->text();
        };
        const QString all = "[01][03][16][18][19][1A][02][1B]" + DEL;
        QCOMPARE(copied([&] { QTest::keyClick(t.terminal(0), Qt::Key_Insert, Qt::ControlModifier); }), all);
        QCOMPARE(copied([&] { QTest::keyClick(t.terminal(0), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier); }),
                 all);
        QCOMPARE(copied([&] {
                     const QPoint at = t.terminal(0)->viewport()->rect().center();
                     QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at,
                                                 t.terminal(0)->viewport()->mapToGlobal(at));
                     QApplication::sendEvent(t.terminal(0)->viewport(), &menuEvent);
                     auto* menu = t.terminal(0)->findChild<QMenu*>();
                     QVERIFY(menu && menu->isVisible());
                     menu->findChild<QAction*>("copy")->trigger();
                     menu->close();
                 }),
                 all);
        // The key typed after them is the next byte the board gets.
        t.typeKeys(0, "k");
        QTRY_COMPARE(sim.received(), QByteArray("\x01\x03\x16\x18\x19\x1a\x02\x1bk"));
        QCOMPARE(t.display(0), "[01][03][16][18][19][1A][02][1B]k" + DEL);

        // The command line keeps the usual editing shortcuts.
        t.commandbox(0)->setText(QStringLiteral("abc"));
        giveFocus(t.commandbox(0));
        QTest::keyClick(t.commandbox(0), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(t.commandbox(0)->selectedText(), QStringLiteral("abc"));
    }

    // A port that refuses each operation in turn: one alert each, and the
    // terminal works on with a good port.
    void refusingPort()
    {
        PtyPair pty;
        BoardSimulator sim(pty);
        FakePorts fakes;
        auto bad = fakes.line("fake-bad");
        Term t({"fake-bad"});
        QByteArray sent;
        RefusalWindow win;
        win.choose = [&] { QVERIFY(t.choose(1, "fake-bad")); };
        win.provoke = [&](Refusal) { t.typeKeys(1, "q"); };
        win.noPort = [&] {
            QCOMPARE(t.w.portopen[1], false);
            QCOMPARE(t.portselect(1)->currentIndex(), 0);
            QVERIFY(t.baud(1)->isEnabled() && t.single()->isEnabled());
        };
        win.usable = [&] {
            // The same terminal on a good port.
            QVERIFY(t.choose(1, pty.path()));
            t.typeKeys(1, "k");
            sent += 'k';
            QTRY_COMPARE(sim.received(), sent);
            QVERIFY(t.choose(1, "Select"));
        };
        runRefusals(*bad, 19200, refusalTable(), win);
    }

    void portFailsWhileOpen()
    {
        PtyPair one, two, three;
        BoardSimulator sim1(one), sim2(two), sim3(three);
        FakePorts fakes;
        auto line = fakes.line("fake-term");
        Term t({"fake-term"});
        QVERIFY(t.choose(0, one.path()));
        QVERIFY(t.choose(1, two.path()));
        sim1.send(QByteArray(20000, 'x'));
        const int beeps = beepCount();
        {
            // Closed before the alert, so nothing comes from the port while
            // it is up.
            ModalAnswer answer("Command1_0");
            bool closedFirst = false;
            answer.setBeforePress([&](QWidget*) {
                closedFirst = !t.w.rs232[0].isOpen() && t.portselect(0)->currentIndex() == 0;
            });
            sim1.vanish();
            QTRY_VERIFY(answer.answered());
            QVERIFY(closedFirst);
            QCOMPARE(answer.title(), QStringLiteral("Com port error"));
        }
        QCOMPARE(t.portselect(0)->currentIndex(), 0);
        QVERIFY(t.baud(0)->isEnabled());
        QCOMPARE(t.w.portopen[0], false);
        QVERIFY(!PortController::heldOpen(one.path()));
        {
            ModalAnswer second("Command1_0", 300);
            QTest::qWait(300);
            QVERIFY(!second.answered());
            QCOMPARE(beepCount() - beeps, 1);
        }

        // The other terminal carries on; the first opens a port again.
        sim2.send("ok");
        QTRY_COMPARE(t.display(1), "ok" + DEL);
        QVERIFY(t.choose(0, three.path()));
        sim3.send("back");
        QTRY_VERIFY(t.display(0).endsWith("back" + DEL));

        // Port 2 failing gives "Single Terminal" back; a refused write ends
        // the same way.
        QVERIFY(t.choose(1, "fake-term"));
        QVERIFY(!t.single()->isEnabled());
        {
            ModalAnswer answer("Command1_0");
            line->fail();
            QTRY_VERIFY(answer.answered());
            QCOMPARE(answer.title(), QStringLiteral("Com port error"));
        }
        QVERIFY(t.single()->isEnabled() && t.baud(1)->isEnabled());
        QCOMPARE(t.portselect(1)->currentIndex(), 0);
        line->present = true;
        line->failWrites = true;
        QVERIFY(t.choose(1, "fake-term"));
        {
            ModalAnswer answer("Command1_0");
            t.typeKeys(1, "q");
            QTRY_VERIFY(answer.answered());
            QCOMPARE(answer.title(), QStringLiteral("Com port error"));
        }
        QCOMPARE(t.w.portopen[1], false);
        QCOMPARE(t.portselect(1)->currentIndex(), 0);
    }

    void closingWhileBusy()
    {
        PtyPair one, two;
        BoardSimulator sim1(one), sim2(two);
        {
            Term t;
            t.hex(1)->setChecked(true);
            QVERIFY(t.choose(0, one.path()));
            QVERIFY(t.choose(1, two.path()));
            sim1.sendRaw(QByteArray(1000 * 1000, 'q'));
            sim2.sendRaw(QByteArray(1000 * 1000, '\r'));
            QTRY_VERIFY(t.w.buffer[0].size() > 1000 && t.w.buffer[1].size() > 1000);
        }
        QTest::qWait(50);
        QVERIFY(!FormSlots::get<RS232_multiterm>().isLoaded());

        // Closed from inside the failure alert.
        Term t;
        QVERIFY(t.choose(0, one.path()));
        ModalAnswer answer("Command1_0");
        answer.setBeforePress([&](QWidget*) { t.w.unload(); });
        sim1.vanish();
        QTRY_VERIFY(answer.answered());
        QTest::qWait(50);
        QVERIFY(!t.w.isLoaded());
        QVERIFY(!PortController::heldOpen(one.path()));
    }
};

VOLTARIS_TEST(MultitermTest);
#include "test_multiterm.moc"
