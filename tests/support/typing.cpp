/*
 * Drives tool-window widgets as a user would. giveFocus shows and activates the top-level window
 * and then focuses the widget; the typing, Enter and input-method helpers call it first when
 * needed, then send keys or events through QTest or sendEvent. dragOver finds a caret gap by
 * probing pixels and replays a drag as an enter, a series of moves, then a drop or a leave.
 * HandleDrag keeps a mouse press on a scroll bar's handle held across calls.
 */
#include "typing.h"

#include "common/toolwindow.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QDropEvent>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>

#include <algorithm>

QLineEdit* boxNamed(ToolWindow& window, const QString& name)
{
    auto* b = window.form()->findChild<QLineEdit*>(name);
    // The search covers only form()'s children, and nullptr is returned after the warning.
    if (!b)
        qWarning("no box %s on %s", qPrintable(name), qPrintable(window.className()));
    return b;
}

void giveFocus(QWidget* w)
{
    QWidget* top = w->window();
    if (!top->isVisible())
        top->show();
    top->activateWindow();
    QApplication::setActiveWindow(top);
    // When the widget's grandparent is a QMdiSubWindow, that sub-window is focused first so that
    // it becomes the active one in the MDI area.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
        sub->setFocus();
    w->setFocus(Qt::OtherFocusReason);
    // Delivers the activation and focus events before any keys are sent.
    QApplication::processEvents();
}

void typeInto(QLineEdit* box, const QString& keys)
{
    if (!box->hasFocus())
        giveFocus(box);
    QTest::keyClicks(box, keys);
}

void retype(QLineEdit* box, const QString& keys)
{
    giveFocus(box);
    // With all text selected, the first typed key replaces it.
    box->selectAll();
    QTest::keyClicks(box, keys);
}

DragSeen dragOver(QLineEdit* box, const QMimeData& data, int at, DragEnd end)
{
    DragSeen seen;
    // The middle of the stretch of the box that stands for the gap.
    const int y = box->height() / 2;
    // Scans every pixel column along the middle row and keeps the first and last x whose nearest
    // caret position is `at`. For example, if columns 40 to 46 map to gap 5, the target is x 43.
    int first = -1, last = -1;
    for (int x = 0; x < box->width(); ++x) {
        if (box->cursorPositionAt(QPoint(x, y)) != at)
            continue;
        if (first < 0)
            first = x;
        last = x;
    }
    if (first < 0) {
        qWarning("no gap %d shown in %s", at, qPrintable(box->objectName()));
        return seen;
    }
    const QPoint target((first + last) / 2, y);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    // The drag enters at x 1, or at x 0 when the target itself is column 0.
    QPoint p(std::min(1, target.x()), y);
    QDragEnterEvent enter(p, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    seen.taken = enter.isAccepted();
    if (!seen.taken) {
        QApplication::processEvents();
        return seen;
    }
    // followed stays true only if the caret matched the pointer after the enter and after every
    // move.
    seen.followed = box->cursorPosition() == box->cursorPositionAt(p);
    while (p.x() != target.x()) {
        // Moves in 3-pixel steps with the last step clipped to the target: from 1 to 43 it passes
        // 4, 7 and so on up to 40, then 43.
        p.setX(std::min(p.x() + 3, target.x()));
        QDragMoveEvent move(p, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &move);
        seen.followed = seen.followed && box->cursorPosition() == box->cursorPositionAt(p);
    }
    if (end == DragEnd::Drop) {
        QDropEvent drop(QPointF(target), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
    } else {
        QDragLeaveEvent leave;
        QApplication::sendEvent(box, &leave);
    }
    QApplication::processEvents();
    return seen;
}

bool dropText(QLineEdit* box, const QString& text, int at)
{
    QMimeData data;
    data.setText(text);
    const DragSeen seen = dragOver(box, data, at, DragEnd::Drop);
    return seen.taken && seen.followed;
}

void pressEnter(QLineEdit* box)
{
    if (!box->hasFocus())
        giveFocus(box);
    QTest::keyClick(box, Qt::Key_Return);
}

void leaveBox(QLineEdit* box)
{
    // No other widget takes the focus; processEvents delivers the focus-out that runs the box's
    // leave handling.
    box->clearFocus();
    QApplication::processEvents();
}

void paste(QLineEdit* box, const QString& text)
{
    box->selectAll();
    // insert replaces the selection without any key events.
    box->insert(text);
}

QPoint subControlCentre(QAbstractSlider* s, QStyle::ComplexControl cc, QStyle::SubControl sc)
{
    // The option is filled from the widget's current state so that the style computes the same
    // geometry it paints. upsideDown is forced to false.
    QStyleOptionSlider opt;
    opt.initFrom(s);
    opt.orientation = s->orientation();
    opt.minimum = s->minimum();
    opt.maximum = s->maximum();
    opt.sliderPosition = s->sliderPosition();
    opt.sliderValue = s->value();
    opt.singleStep = s->singleStep();
    opt.pageStep = s->pageStep();
    opt.upsideDown = false;
    if (auto* sl = qobject_cast<QSlider*>(s)) {
        opt.tickPosition = sl->tickPosition();
        opt.subControls = QStyle::SC_SliderHandle | QStyle::SC_SliderGroove;
    }
    return s->style()->subControlRect(cc, &opt, sc, s).center();
}

HandleDrag::HandleDrag(QScrollBar* bar) : m_bar(bar)
{
    giveFocus(bar);
    // The press lands on the centre of the handle.
    m_at = subControlCentre(bar, QStyle::CC_ScrollBar, QStyle::SC_ScrollBarSlider);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, m_at);
    m_down = true;
}

HandleDrag::~HandleDrag()
{
    // Releases the button if it is still held, so later tests do not start with it down.
    if (m_down)
        release();
}

void HandleDrag::moveBy(int pixels)
{
    // The pointer moves only along the bar's own axis.
    if (m_bar->orientation() == Qt::Horizontal)
        m_at.rx() += pixels;
    else
        m_at.ry() += pixels;
    QTest::mouseMove(m_bar, m_at);
}

void HandleDrag::release()
{
    // Cleared first so that the destructor does not release a second time.
    m_down = false;
    QTest::mouseRelease(m_bar, Qt::LeftButton, Qt::NoModifier, m_at);
}

bool takesInputMethodText(QWidget* w)
{
    // What the platform asks the focused widget before it keeps keys for it.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(w, &query);
    // A widget that leaves ImEnabled unanswered yields an invalid QVariant, which counts as false.
    return query.value(Qt::ImEnabled).toBool();
}

void commitInputText(QWidget* w, const QString& composing, const QString& text)
{
    if (!w->hasFocus())
        giveFocus(w);
    // The preedit event shows the composing text uncommitted, with no attributes. The following
    // commit event replaces it with the final text.
    QInputMethodEvent preedit(composing, {});
    QApplication::sendEvent(w, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(w, &commit);
}
