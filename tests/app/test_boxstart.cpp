// A value longer than its box must show its beginning: the leading digits
// carry the magnitude. What a box holds is not what it shows, so these
// tests look at the drawn box.

#include "support/alertsink.h"
#include "support/boardsim.h"
#include "support/ptypair.h"
#include "support/quitting.h"
#include "support/testmain.h"
#include "support/typing.h"
#include "windowwalk.h"

#include "common/formbuilder.h"
#include "common/z_selectfile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSignalBlocker>
#include <QTest>
#include <QUrl>

namespace {
// Whether the box is drawn showing the start of its text: drawn again with
// its caret at the start, it looks the same. A box showing only the tail of
// a text wider than itself looks different then.
// The box drawn with its caret at its start or its end, out of the
// program's sight; a whole selection stays whole. The caret is put back
// after.
QImage drawnWithCaretAt(QLineEdit* box, bool atStart)
{
    const QSignalBlocker quiet(box);
    const int length = int(box->text().size());
    const bool whole = length > 0 && box->selectedText().size() == length;
    const int caret = box->cursorPosition();
    const auto put = [&](int at) {
        if (!whole)
            box->setCursorPosition(at);
        else
            at == 0 ? box->setSelection(length, -length) : box->setSelection(0, length);
    };
    put(atStart ? 0 : length);
    const QImage drawn = box->grab().toImage();
    put(caret);
    return drawn;
}

bool showsStart(QLineEdit* box)
{
    return box->grab().toImage() == drawnWithCaretAt(box, true);
}

// A text the box cannot show whole.
bool overflows(QLineEdit* box)
{
    return box->fontMetrics().horizontalAdvance(box->text()) > box->contentsRect().width() - 4;
}

// The L/C/R resonance window opened from the menu, and its boxes.
struct Resonance {
    static ToolWindow& open()
    {
        mainWindow().popup(QStringLiteral("rlc_resonance"));
        return windowFor(QStringLiteral("rlc_resonance"));
    }
    ToolWindow& w = open();
    QLineEdit* inductance = boxNamed(w, QStringLiteral("spec_0"));
    QLineEdit* capacitance = boxNamed(w, QStringLiteral("spec_1"));
    QLineEdit* fr = boxNamed(w, QStringLiteral("fr"));
    bool ok() const { return inductance && capacitance && fr; }
};

bool editable(QLineEdit* box, QWidget* form)
{
    return !box->objectName().isEmpty() && box->isEnabled() && box->isVisibleTo(form) && !box->isReadOnly();
}
} // namespace

class TestBoxStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY(frameActive()); }
    void cleanup() { unloadAllWindows(); }

    // A long value typed into each box of each window, then Tab: every box
    // but the one the focus went to, the typed one and the results the
    // window wrote among them, shows the start of its text.
    void everyBoxShowsItsStart()
    {
        AlertSink alerts;
        QStringList wrong;
        int typedBoxes = 0, longTexts = 0;
        forEachShownWindow([&](const WindowEntry& e, ToolWindow&, QWidget* form) {
            for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
                if (!editable(box, form))
                    continue;
                giveFocus(box);
                if (!box->hasFocus())
                    continue;
                ++typedBoxes;
                box->selectAll();
                QTest::keyClicks(box, QStringLiteral("123456789123456789"));
                // Tab goes where the user's would: to the focused widget.
                if (QWidget* focused = QApplication::focusWidget())
                    QTest::keyClick(focused, Qt::Key_Tab);
                if (!form->isVisible())
                    return; // the window closed itself on that entry
                for (QLineEdit* other : form->findChildren<QLineEdit*>()) {
                    // The box the focus went to shows its start when it
                    // came in with its text selected whole.
                    const bool entered = other->hasFocus()
                                         && other->selectedText().size() == other->text().size();
                    if (!other->isVisibleTo(form) || !overflows(other)
                        || (other->hasFocus() ? !entered : other->hasSelectedText()))
                        continue;
                    ++longTexts;
                    if (!showsStart(other))
                        wrong << QStringLiteral("%1: after %2, %3 shows \"%4\" without its start")
                                     .arg(e.name, box->objectName(), other->objectName(), other->text());
                }
            }
        });
        wrong.removeDuplicates();
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 times, among them:\n").arg(wrong.size())
                                             + QStringList(wrong.mid(0, 8)).join(u'\n')));
        // The walk reached the boxes, and many held texts wider than themselves.
        QVERIFY2(typedBoxes >= 300 && longTexts >= 200, qPrintable(QStringLiteral("%1 %2").arg(typedBoxes).arg(longTexts)));
    }

    // The resonance of 0.1 uH with 0.0001 uF is 50.3 MHz: the window must
    // show "50329212...", not a tail read as 329 kHz.
    void resonanceShowsItsMegahertz()
    {
        Resonance r;
        QVERIFY(r.ok());
        ToolWindow& w = r.w;
        QLineEdit *inductance = r.inductance, *capacitance = r.capacitance, *fr = r.fr;
        retype(inductance, QStringLiteral("0.1"));
        QTest::keyClick(inductance, Qt::Key_Tab);
        QVERIFY(capacitance->hasFocus());
        retype(capacitance, QStringLiteral("0.0001"));
        QTest::keyClick(capacitance, Qt::Key_Tab);
        QCOMPARE(fr->text(), QStringLiteral("50329212.097915"));
        QVERIFY(overflows(fr));

        // The window as drawn, the result box's part of it, against the box
        // drawn with its start in view and with its tail in view.
        const QImage window = w.form()->grab().toImage();
        const QRect at(fr->mapTo(w.form(), QPoint(0, 0)), fr->size());
        const QImage shown = window.copy(at);
        const QImage start = drawnWithCaretAt(fr, true).convertToFormat(shown.format());
        const QImage tail = drawnWithCaretAt(fr, false).convertToFormat(shown.format());
        QVERIFY(start != tail);
        QVERIFY(shown == start);

        // Written again with the same text (some windows rewrite every
        // result on each pass), it still shows its start.
        fr->setCursorPosition(0);
        fr->setText(fr->text());
        QVERIFY(showsStart(fr));

        // Tabbed into from the last input, its text selected whole, it
        // still shows its start.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(fr->hasFocus());
        QCOMPARE(fr->selectedText(), fr->text());
        QVERIFY(showsStart(fr));
    }

    // The box being typed in keeps its caret where the user put it, also
    // when the program writes another box meanwhile.
    void typingKeepsTheCaret()
    {
        Resonance r;
        QVERIFY(r.ok());
        QLineEdit* inductance = r.inductance;
        retype(inductance, QStringLiteral("123456789.123"));
        QCOMPARE(inductance->cursorPosition(), 13);
        QTest::keyClick(inductance, Qt::Key_Left);
        QTest::keyClick(inductance, Qt::Key_Left);
        QTest::keyClicks(inductance, QStringLiteral("4"));
        QCOMPARE(inductance->text(), QStringLiteral("123456789.1423"));
        QCOMPARE(inductance->cursorPosition(), 12);
    }

    // Text dropped onto a box goes in where it was dropped, in the box
    // that has the focus and in one that has not; the drop caret follows
    // the pointer meanwhile, and the window computes from what was made.
    void dropLandsWhereDropped()
    {
        Resonance r;
        QVERIFY(r.ok());
        QLineEdit *inductance = r.inductance, *capacitance = r.capacitance, *fr = r.fr;
        retype(inductance, QStringLiteral("0.1"));
        QTest::keyClick(inductance, Qt::Key_Tab);
        retype(capacitance, QStringLiteral("0.0001"));
        QVERIFY(capacitance->hasFocus());
        const QString held = inductance->text();
        QVERIFY(held.startsWith(QStringLiteral("0.1")));

        // Into the box the focus is not in: between "0." and "1".
        QVERIFY(dropText(inductance, QStringLiteral("5"), 2));
        QCOMPARE(inductance->text(), "0.5" + held.mid(2));
        QVERIFY(capacitance->hasFocus());
        const QString result = fr->text();
        retype(inductance, "0.5" + held.mid(2));
        QCOMPARE(fr->text(), result);

        // Into the box the focus is in.
        retype(inductance, QStringLiteral("0.1"));
        QVERIFY(dropText(inductance, QStringLiteral("77"), 2));
        QCOMPARE(inductance->text(), QStringLiteral("0.771"));
        QVERIFY(inductance->hasFocus());

        // A value made longer than its box by the drop shows its start once
        // dropped, not the caret at the dropped text's end.
        giveFocus(capacitance);
        const QString value = inductance->text();
        const QString dropped(40, u'9');
        QVERIFY(dropText(inductance, dropped, 3));
        QCOMPARE(inductance->text(), value.left(3) + dropped + value.mid(3));
        QVERIFY(overflows(inductance));
        QVERIFY(showsStart(inductance));
    }

    // The dual terminal's command line, the focus in the display: the
    // dropped text goes between E and F, and so does what the board gets.
    void droppedIntoTheCommandLine()
    {
        PtyPair pty;
        BoardSimulator sim(pty);
        mainWindow().popup(QStringLiteral("rs232_multiterm"));
        ToolWindow& w = windowFor(QStringLiteral("rs232_multiterm"));
        auto* port = w.form()->findChild<QComboBox*>(arrayName(QStringLiteral("portselect"), 0));
        QLineEdit* line = boxNamed(w, arrayName(QStringLiteral("commandbox"), 0));
        auto* transmit = w.form()->findChild<QPushButton*>(arrayName(QStringLiteral("command"), 0));
        QWidget* display = w.form()->findChild<QWidget*>(arrayName(QStringLiteral("terminal"), 0));
        QVERIFY(port && line && transmit && display);
        port->setCurrentIndex(port->findText(pty.path()));
        QVERIFY(port->currentIndex() > 0);
        retype(line, QStringLiteral("ABCDEFGHIJ"));
        giveFocus(display);
        QVERIFY(dropText(line, QStringLiteral("X"), 5));
        QCOMPARE(line->text(), QStringLiteral("ABCDEXFGHIJ"));
        QTest::mouseClick(transmit, Qt::LeftButton);
        QTRY_COMPARE(sim.received(), QByteArray("ABCDEXFGHIJ"));
    }

    // A drag a box refuses (a read-only one, or data without plain text: an
    // image, or files from a file manager, whose URLs QMimeData::hasText
    // counts as text and a line edit does not) leaves it as it was, and the
    // box shows the start of its next long value: it hears nothing more of
    // that drag than the enter, so nothing must wait for the drag's end.
    // Where the drag is let go does not matter.
    void refusedDragLeavesTheBox_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("carries"); // what the drag holds: text, an image or URLs
        QTest::addColumn<QString>("capacitance");
        QTest::addColumn<QString>("value"); // the long value the box gets after
        QTest::newRow("text over the read-only result")
            << "fr" << "text" << "0.000001" << "159154943071.114000";
        QTest::newRow("an image over an input")
            << "spec_1" << "image" << "123456789012346000" << "123456789012346000.000000";
        QTest::newRow("files over an input")
            << "spec_1" << "urls" << "123456789012346000" << "123456789012346000.000000";
    }
    void refusedDragLeavesTheBox()
    {
        QFETCH(QString, name);
        QFETCH(QString, carries);
        QFETCH(QString, capacitance);
        QFETCH(QString, value);
        Resonance r;
        QVERIFY(r.ok());
        QLineEdit* box = boxNamed(r.w, name);
        QVERIFY(box);
        giveFocus(r.inductance);
        const QString text = box->text();
        const int caret = box->cursorPosition();
        const QImage drawn = box->grab().toImage();

        QMimeData data;
        if (carries == "image") {
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(Qt::red);
            data.setImageData(picture);
        } else if (carries == "urls") {
            data.setUrls({QUrl::fromLocalFile(QStringLiteral("/home/user/readings.csv"))});
            QVERIFY(data.hasText() && !data.hasFormat(QStringLiteral("text/plain")));
        } else {
            data.setText(QStringLiteral("12345"));
        }
        QVERIFY(!dragOver(box, data, 1, DragEnd::Drop).taken);
        QCOMPARE(box->text(), text);
        QCOMPARE(box->cursorPosition(), caret);
        QVERIFY(!box->hasSelectedText());
        QVERIFY(box->grab().toImage() == drawn);

        retype(r.inductance, QStringLiteral("0.000001"));
        retype(r.capacitance, capacitance);
        leaveBox(r.capacitance);
        QCOMPARE(box->text(), value);
        QVERIFY(overflows(box));
        QVERIFY(showsStart(box));
    }

    // A text drag crosses an input the focus is not in and is let go over
    // the window's background, which takes no drop: the box hears the
    // enter, the moves and the leave as the pointer moves on. It then shows
    // the start of a long value, as before the drag.
    void dragCrossingABoxLeavesItShowingItsStart()
    {
        Resonance r;
        QVERIFY(r.ok());
        QLineEdit *inductance = r.inductance, *capacitance = r.capacitance;
        giveFocus(inductance);
        const QString text = capacitance->text();
        QMimeData data;
        data.setText(QStringLiteral("5"));
        const DragSeen seen = dragOver(capacitance, data, 2, DragEnd::Leave);
        QVERIFY(seen.taken && seen.followed);
        QCOMPARE(capacitance->text(), text);

        retype(capacitance, QStringLiteral("123456789012346000"));
        leaveBox(capacitance);
        QCOMPARE(capacitance->text(), QStringLiteral("123456789012346000.000000"));
        QVERIFY(overflows(capacitance));
        QVERIFY(showsStart(capacitance));
    }

    // Every box of every window takes a dropped character where it was
    // dropped, whoever has the focus. What the drop made is read off the
    // box's edit signal: a window may write its boxes again at once.
    void everyBoxTakesADropInPlace()
    {
        QStringList wrong;
        int dropped = 0;
        forEachShownWindow([&](const WindowEntry& e, ToolWindow&, QWidget* form) {
            for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
                if (!editable(box, form) || !box->isVisible() || box->text().size() < 2 || box->hasFocus())
                    continue;
                const QString before = box->text();
                QSignalSpy edits(box, &QLineEdit::textEdited);
                const bool followed = dropText(box, QStringLiteral("7"), 1);
                if (edits.isEmpty() && box->text() == before)
                    continue; // a full box takes nothing more
                ++dropped;
                const QString made = edits.isEmpty() ? box->text() : edits.front().front().toString();
                const QString want = before.left(1) + "7" + before.mid(1);
                if (!followed || made != want)
                    wrong << QStringLiteral("%1: %2 made \"%3\", not \"%4\"%5")
                                 .arg(e.name, box->objectName(), made, want,
                                      followed ? QString() : QStringLiteral(", the caret left the pointer"));
                // What the window saves at its unload stays as it was for the
                // tests after this one.
                box->setText(before);
            }
        });
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 boxes, among them:\n").arg(wrong.size())
                                             + QStringList(wrong.mid(0, 8)).join(u'\n')));
        QVERIFY2(dropped >= 100, qPrintable(QString::number(dropped)));
    }

    // A mouse drag across a box's whole text selects it all, the caret
    // where the mouse let go.
    void mouseDragSelectsTheText()
    {
        Resonance r;
        QVERIFY(r.ok());
        QLineEdit* inductance = r.inductance;
        retype(inductance, QStringLiteral("12.5"));
        QTest::keyClick(inductance, Qt::Key_Tab);
        QVERIFY(!inductance->hasFocus());
        const int y = inductance->height() / 2;
        QTest::mousePress(inductance, Qt::LeftButton, {}, QPoint(3, y));
        QMouseEvent drag(QEvent::MouseMove, QPointF(inductance->width() - 3, y),
                         inductance->mapToGlobal(QPointF(inductance->width() - 3, y)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(inductance, &drag);
        QTest::mouseRelease(inductance, Qt::LeftButton, {}, QPoint(inductance->width() - 3, y));
        QVERIFY(inductance->hasFocus());
        QCOMPARE(inductance->selectedText(), inductance->text());
        QCOMPARE(inductance->cursorPosition(), int(inductance->text().size()));
    }

    // The box's own context menu leaves the user's selection as it was, so
    // its Copy copies what was selected.
    void contextMenuCopiesTheSelection()
    {
        Resonance r;
        QVERIFY(r.ok());
        QLineEdit* inductance = r.inductance;
        retype(inductance, QStringLiteral("123.456"));
        inductance->setSelection(1, 4);
        QCOMPARE(inductance->selectedText(), QStringLiteral("23.4"));
        const QPoint at(inductance->width() / 2, inductance->height() / 2);
        QContextMenuEvent ask(QContextMenuEvent::Mouse, at, inductance->mapToGlobal(at));
        QApplication::sendEvent(inductance, &ask);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* copy = nullptr;
        for (QAction* a : menu->actions())
            if (a->text().remove(u'&').startsWith(QLatin1String("Copy")))
                copy = a;
        QVERIFY(copy);
        QVERIFY(copy->isEnabled());
        QApplication::clipboard()->clear();
        copy->trigger();
        menu->close();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("23.4"));
        QTRY_VERIFY(inductance->hasFocus());
        QCOMPARE(inductance->selectedText(), QStringLiteral("23.4"));
    }

    // A form closed while one of its boxes holds the focus goes without a
    // crash: the box's last events may come while it is being destroyed.
    void closedWithTheFocusInABox_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("close box") << 0;
        QTest::newRow("quit") << 1;
        QTest::newRow("the chooser, a window of its own") << 2;
    }
    void closedWithTheFocusInABox()
    {
        QFETCH(int, how);
        ToolWindow* w = nullptr;
        QPointer<QLineEdit> box;
        if (how == 2) {
            w = &FormSlots::get<Z_selectfile>();
            w->load();
            w->form()->show();
            box = w->form()->findChild<QLineEdit*>(QStringLiteral("filemask"));
        } else {
            Resonance r;
            w = &r.w;
            box = r.inductance;
        }
        QVERIFY(box);
        retype(box, QStringLiteral("123456789123456789"));
        QVERIFY(box->hasFocus());
        if (how == 2) {
            w->unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            closeOrQuit(*w, how == 1);
            QVERIFY(closedAndRecovered(*w, how == 1));
        }
        QVERIFY(!box);
        QVERIFY(!w->isLoaded());
        QVERIFY(frameActive());
    }
};

VOLTARIS_TEST(TestBoxStart);
#include "test_boxstart.moc"
