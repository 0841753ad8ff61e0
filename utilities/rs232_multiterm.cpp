/*
 * Runs two side-by-side serial terminals, each pane with its own text buffer, PortController, open
 * flag and row of controls, all indexed 0 or 1. Typed keys, command lines, received data,
 * double-clicks and port choices all pass through process(), which picks the action by mode
 * number: 0 typed key, 1 received text, 3 command line, 254 clear, 255 port selection. Each
 * TermView draws straight from its pane's buffer, so every change to a buffer is followed by
 * shown() with the offset where the change began. With "Single Terminal" checked, port 1 cannot be
 * opened, and text received on either port lands in pane 1.
 */
#include "rs232_multiterm.h"
#include "termrules.h"
#include "termview.h"

#include "common/alert.h"
#include "common/controlchars.h"
#include "common/formbuilder.h"
#include "common/owntext.h"
#include "common/rs232_comportscanner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Each array is indexed like buffer, rs232 and portopen, so entry i of every member belongs to the
// same pane.
struct RS232_multiterm::Ui : Controls {
    std::array<TermView*, 2> terminal{};
    std::array<QLineEdit*, 2> commandbox{};
    std::array<QPushButton*, 2> command{};
    std::array<QCheckBox*, 2> hexdisplay{};
    std::array<QComboBox*, 2> portselect{};
    std::array<QComboBox*, 2> baudrateselect{};
    QCheckBox* singleterm = nullptr;
};

namespace {
// Background of the pane that does not have focus; the focused one is white.
const QColor inactiveGrey(225, 225, 225);
} // namespace

RS232_multiterm::RS232_multiterm() : ToolWindow(QStringLiteral("RS232_multiterm"), QSize(12480, 6300)) {}

RS232_multiterm::Ui* RS232_multiterm::ui() const
{
    return controls<Ui>();
}

void RS232_multiterm::build(QWidget* form)
{
    form->setWindowTitle(QStringLiteral("Dual RS232 Terminal"));
    auto* u = makeControls<Ui>();
    const QFont fixed = fixedFont();
    // onLoad selects entry 0, so the default rate is 19200, which also appears again in ascending
    // order.
    const char* const rates[12] = {"19200", "300",   "600",   "1200",   "2400",   "4800",
                                   "9600",  "19200", "38400", "57600", "115200", "230400"};

    for (int k = 0; k < 2; ++k) {
        const std::size_t i = std::size_t(k);
        // Pane 0 starts at 120 and pane 1 at 6360; each is 6000 wide, leaving a gap of 240.
        const double x = 120 + k * 6240;
        auto* t = place<TermView>(form, arrayName(QStringLiteral("terminal"), k), x, 120, 6000, 4560);
        t->setFont(fixed);
        t->setBuffer(&buffer[i]);
        u->terminal[i] = t;

        auto* c = place<QLineEdit>(form, arrayName(QStringLiteral("commandbox"), k), x, 4800, 4800, 315);
        c->setFont(fixed);
        u->commandbox[i] = c;
        auto* b = place<QPushButton>(form, arrayName(QStringLiteral("command"), k), x + 4920, 4770, 1080, 375);
        b->setText(QStringLiteral("Transmit"));
        u->command[i] = b;

        placeLabel(form, QStringLiteral("Com Port"), x, 5325, 900, 255, arrayName(QStringLiteral("Label_port"), k));
        auto* ps = place<QComboBox>(form, arrayName(QStringLiteral("portselect"), k), x + 960, 5280, 1920, 315);
        u->portselect[i] = ps;
        placeLabel(form, QStringLiteral("Baud Rate"), x + 3000, 5325, 900, 255,
                   arrayName(QStringLiteral("Label_baud"), k));
        auto* br = place<QComboBox>(form, arrayName(QStringLiteral("baudrateselect"), k), x + 3960, 5280, 1080, 315);
        for (const char* r : rates)
            br->addItem(QString::fromLatin1(r));
        u->baudrateselect[i] = br;
        auto* h = place<QCheckBox>(form, arrayName(QStringLiteral("hexdisplay"), k), x, 5760, 1500, 255);
        h->setText(QStringLiteral("Hexadecimal"));
        u->hexdisplay[i] = h;

        // Control keys (Ctrl+C is 3) go to the port like any other. The key
        // is the whole character, which may lie beyond U+FFFF: it has no
        // byte and sends nothing, where its low 16 bits would send one.
        onKeyPress(
            t,
            [this, k](int key) {
                // process() mode 0 reads only the first UTF-16 unit of what it is given.
                const char32_t c = char32_t(key);
                process(k, 0, QString::fromUcs4(&c, 1));
                return 0;
            },
            KeyPressScope::ControlKeysToo);
        onFocusIn(t, [this, k] { focusset(k); });
        // A double-click on the text area empties that pane's buffer.
        onDoubleClick(t->viewport(), [this, k] { process(k, 254, QString()); });
        onFocusIn(c, [this, k] { focusset(k); });
        // A character with no byte (above U+00FF, or half of one beyond
        // U+FFFF from a key) cannot go to the port: the line takes none,
        // so what it shows is what is sent.
        onKeyPress(c, [this, k](int key) {
            // Returning 0 swallows the key and returning it lets the line edit take it; Enter (13)
            // is swallowed and sends the line instead.
            if (key > 255)
                return 0;
            if (key != 13)
                return key;
            process(k, 3, QString());
            return 0;
        });
        on(b, &QPushButton::clicked, [this, k] {
            focusset(k);
            process(k, 3, QString());
        });
        // Only listed values can be chosen.
        onKeyPress(ps, [](int) { return 0; });
        onKeyPress(br, [](int) { return 0; });
        // Only a change of port reopens; a new baud rate takes effect at the next port selection,
        // and the rate box is disabled while the port is open.
        on(ps, &QComboBox::currentIndexChanged, [this, k] { process(k, 255, QString()); });
        on(&rs232[i], &PortController::dataArrived, [this, k] {
            const QString got = rs232[std::size_t(k)].read();
            // Empty reads are dropped, so mode 1 never appends nothing.
            if (!got.isEmpty())
                process(k, 1, got);
        });
        on(&rs232[i], &PortController::failed,
           [this, k](int number, const QString& description) { portFailed(k, number, description); });
    }
    // Beside terminal 2's "Hexadecimal", not over it.
    u->singleterm = place<QCheckBox>(form, QStringLiteral("singleterm"), 8040, 5760, 1800, 255);
    u->singleterm->setText(QStringLiteral("Single Terminal"));
    on(u->singleterm, &QCheckBox::toggled, [this] { singletermClick(); });
}

void RS232_multiterm::onLoad()
{
    // Loading closes both ports, empties both buffers and resets both selectors before the views
    // are rebound.
    initchars();
    // A fixed list: the ports this system could have, none opened or probed.
    const QStringList ports = portCandidates();
    for (std::size_t i = 0; i < 2; ++i) {
        rs232[i].close();
        portopen[i] = false;
        buffer[i].clear();
        QComboBox* ps = ui()->portselect[i];
        // Blocked so that refilling and resetting the list does not emit currentIndexChanged and
        // reach portinit().
        const QSignalBlocker quiet(ps);
        ps->clear();
        ps->addItem(QStringLiteral("Select"));
        ps->addItems(ports);
        ps->setCurrentIndex(0);
        ui()->baudrateselect[i]->setCurrentIndex(0);
    }
    update();
}

void RS232_multiterm::onUnload()
{
    for (std::size_t i = 0; i < 2; ++i) {
        rs232[i].close();
        portopen[i] = false;
    }
}

void RS232_multiterm::onActivate()
{
    ui()->terminal[0]->setFocus();
    focusset(0);
    update();
}

void RS232_multiterm::process(int index, int mode, const QString& data)
{
    // Callbacks may arrive after the window is unloaded; those and any index other than 0 or 1 are
    // ignored.
    if ((index != 0 && index != 1) || !isLoaded())
        return;
    Ui* u = ui();
    std::size_t i = std::size_t(index);
    switch (mode) {
    case 0: {
        if (!portopen[i] || data.isEmpty())
            return;
        const termrules::Piece piece = termrules::typedKey(data.at(0), u->hexdisplay[i]->isChecked());
        if (piece.sent.isEmpty())
            return;
        // The old size is where new text begins, so the view rewraps only from there.
        const qsizetype from = buffer[i].size();
        buffer[i] += piece.shown;
        shown(index, from);
        send(index, piece.sent);
        return;
    }
    case 1: {
        // In single-terminal mode both ports' received text goes to pane 1 and uses pane 1's hex
        // setting.
        if (u->singleterm->isChecked())
            i = 1;
        const qsizetype from = buffer[i].size();
        termrules::appendReceived(buffer[i], data, u->hexdisplay[i]->isChecked());
        shown(int(i), from);
        return;
    }
    case 3: {
        if (!portopen[i])
            return;
        const QString line = u->commandbox[i]->text();
        if (line.isEmpty())
            return;
        const bool hex = u->hexdisplay[i]->isChecked();
        // A line that holds a character with no byte all the same (pasted)
        // is not sent short of it: the user hears which one. In hex mode
        // only the digits count, and it is one of the rest.
        if (const qsizetype bad = firstUnfitChar(line); !hex && bad >= 0) {
            alertbox(QStringLiteral("Character not allowed"),
                     QStringLiteral("The command line holds the character ") + characterName(line, bad)
                         + QStringLiteral(", which the port cannot send (one byte per character). Nothing was sent."),
                     0);
            return;
        }
        const QList<termrules::Piece> pieces = termrules::commandPieces(line, hex);
        // In hex mode a line that yields no pieces gets a beep; in text mode it is dropped
        // silently.
        if (pieces.isEmpty()) {
            if (hex)
                beep();
            return;
        }
        const qsizetype from = buffer[i].size();
        // One write per piece, as the far end may time each; the display is
        // refreshed once for the whole line.
        for (const termrules::Piece& p : pieces) {
            buffer[i] += p.shown;
            // A failed write has already gone to portFailed(); the remaining pieces are not sent,
            // but what was appended stays shown.
            if (!send(index, p.sent))
                break;
        }
        // Writing and failure handling ran in between, so the window is checked again before the
        // view is touched.
        if (isLoaded() && !aborted())
            shown(index, from);
        return;
    }
    case 254:
        // Rewrapping from offset 0 redraws the emptied pane from the top.
        buffer[i].clear();
        shown(index, 0);
        return;
    case 255:
        portinit(index);
        return;
    default:
        return;
    }
}

void RS232_multiterm::shown(int index, qsizetype from)
{
    TermView* t = ui()->terminal[std::size_t(index)];
    // The view rewraps from the changed offset; moving the caret to the end scrolls the newest
    // text into view.
    t->bufferChanged(from);
    t->setCaret(buffer[std::size_t(index)].size());
}

void RS232_multiterm::update()
{
    for (std::size_t i = 0; i < 2; ++i) {
        TermView* t = ui()->terminal[i];
        // setBuffer() lays the whole pane out again, unlike bufferChanged().
        t->setBuffer(&buffer[i]);
        t->setCaret(buffer[i].size());
    }
}

bool RS232_multiterm::send(int index, const QString& bytes)
{
    const std::size_t i = std::size_t(index);
    // A closed port sends nothing and reports false, which ends the piece loop in mode 3.
    if (!portopen[i])
        return false;
    try {
        rs232[i].write(bytes);
        return true;
    } catch (const VError& e) {
        // Write errors arrive as VError and are routed to the same handler as the port's failed
        // signal.
        portFailed(index, e.number(), e.description());
        return false;
    }
}

void RS232_multiterm::closePort(int index)
{
    const std::size_t i = std::size_t(index);
    rs232[i].close();
    portopen[i] = false;
    // After unload only the port and its flag are reset; the widgets are left alone.
    if (!isLoaded())
        return;
    Ui* u = ui();
    if (u->portselect[i]->currentIndex() != 0) {
        // Blocked so resetting the selector to "Select" does not call portinit() again.
        const QSignalBlocker quiet(u->portselect[i]);
        u->portselect[i]->setCurrentIndex(0);
    }
    u->baudrateselect[i]->setEnabled(true);
    // portinit() disables the single-terminal box while port 1 is open; closing it enables the box
    // again.
    if (index == 1)
        u->singleterm->setEnabled(true);
}

void RS232_multiterm::portinit(int index)
{
    Ui* u = ui();
    const std::size_t i = std::size_t(index);
    // While single-terminal mode is on, port 1 is never opened from its selector.
    if (index == 1 && u->singleterm->isChecked())
        return;
    const int choice = u->portselect[i]->currentIndex();
    // Index 0 is the "Select" entry: choosing it closes an open port and opens nothing.
    if (choice <= 0) {
        if (portopen[i])
            closePort(index);
        return;
    }
    try {
        // The old connection is closed first, and portopen stays false until open() returns, so a
        // throw leaves the pane marked closed.
        rs232[i].close();
        portopen[i] = false;
        // The settings string is the chosen rate plus no parity, 8 data bits and 1 stop bit, e.g.
        // "9600,n,8,1".
        rs232[i].open(u->portselect[i]->itemText(choice), u->baudrateselect[i]->currentText() + QStringLiteral(",n,8,1"));
        rs232[i].setDtr(true);
        rs232[i].setRts(false);
        portopen[i] = true;
        u->baudrateselect[i]->setEnabled(false);
        if (index == 1)
            u->singleterm->setEnabled(false);
    } catch (const VError& e) {
        // On failure the port is closed, its selector returns to "Select", and the error is shown.
        setHandledError(e);
        closePort(index);
        alertbox(QStringLiteral("Com port open error"), e.description(), 0);
    }
}

void RS232_multiterm::portFailed(int index, int number, const QString& description)
{
    // Failures on a port already marked closed are ignored, so a lost port is reported and closed
    // only once.
    if (!portopen[std::size_t(index)])
        return;
    // The other terminal carries on.
    PortController::reportLost(VError(number, description), [this, index] { closePort(index); });
}

void RS232_multiterm::focusset(int index)
{
    if ((index != 0 && index != 1) || !isLoaded())
        return;
    Ui* u = ui();
    for (std::size_t i = 0; i < 2; ++i) {
        const QColor c = int(i) == index ? colors::white : inactiveGrey;
        u->terminal[i]->setBackground(c);
        setBackColor(u->commandbox[i], c);
    }
    // The caret goes to the end of the focused pane's buffer.
    u->terminal[std::size_t(index)]->setCaret(buffer[std::size_t(index)].size());
}

void RS232_multiterm::singletermClick()
{
    Ui* u = ui();
    const bool single = u->singleterm->isChecked();
    // Baud rate stays disabled while port 1 is open, even when single-terminal mode is turned off.
    u->portselect[1]->setEnabled(!single);
    u->baudrateselect[1]->setEnabled(!single && !portopen[1]);
    u->commandbox[1]->setEnabled(!single);
    // The receive pane is no tab stop; it still shows what port 1 receives.
    u->terminal[1]->setFocusPolicy(single ? Qt::ClickFocus : Qt::StrongFocus);
}
