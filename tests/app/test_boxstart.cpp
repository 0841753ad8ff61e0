// A value longer than its box must show its beginning: the leading digits
// carry the magnitude. What a box holds is not what it shows, so these
// tests look at the drawn box.

#include "support/alertsink.h"
#include "support/testmain.h"
#include "support/typing.h"
#include "windowwalk.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTest>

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
        mainWindow().popup(QStringLiteral("rlc_resonance"));
        ToolWindow& w = windowFor(QStringLiteral("rlc_resonance"));
        QLineEdit* inductance = boxNamed(w, QStringLiteral("spec_0"));
        QLineEdit* capacitance = boxNamed(w, QStringLiteral("spec_1"));
        QLineEdit* fr = boxNamed(w, QStringLiteral("fr"));
        QVERIFY(inductance && capacitance && fr);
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
        mainWindow().popup(QStringLiteral("rlc_resonance"));
        ToolWindow& w = windowFor(QStringLiteral("rlc_resonance"));
        QLineEdit* inductance = boxNamed(w, QStringLiteral("spec_0"));
        QVERIFY(inductance);
        retype(inductance, QStringLiteral("123456789.123"));
        QCOMPARE(inductance->cursorPosition(), 13);
        QTest::keyClick(inductance, Qt::Key_Left);
        QTest::keyClick(inductance, Qt::Key_Left);
        QTest::keyClicks(inductance, QStringLiteral("4"));
        QCOMPARE(inductance->text(), QStringLiteral("123456789.1423"));
        QCOMPARE(inductance->cursorPosition(), 12);
    }
};

VOLTARIS_TEST(TestBoxStart);
#include "test_boxstart.moc"
