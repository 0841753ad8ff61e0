#include "boxstart.h"

#include <QDropEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QObject>
#include <QPointer>

namespace {

// Whether the box holds the focus of its window. An active popup (the box's
// own context menu) or another application's window leaves it so: the user
// comes back to the caret and selection where they left them.
bool holdsFocus(QLineEdit* box)
{
    const QWidget* w = box;
    while (w->focusProxy())
        w = w->focusProxy();
    const QWidget* focused = box->window()->focusWidget();
    // An editable combo box holds the focus for its line edit.
    return focused == w || (focused && focused->focusProxy() == box) || box->hasFocus();
}

class StartShown : public QObject {
public:
    using QObject::QObject;

    void check(QLineEdit* box)
    {
        // A drag over the box moves its caret to where the text would go,
        // and the drop inserts at the caret: the caret follows the pointer
        // until the drag has left or dropped.
        if (box == m_dragTarget)
            return;
        const qsizetype length = box->text().size();
        if (!holdsFocus(box)) {
            // A selection made from code (a select-all before the focus
            // comes) is kept; setText clears any, so a new text always
            // shows its start.
            if (box->cursorPosition() != 0 && !box->hasSelectedText())
                box->setCursorPosition(0);
        } else if (box == m_entered && length > 0 && box->selectedText().size() == length
                   && box->cursorPosition() == length) {
            // A box entered with its whole text selected (by Tab, or by the
            // window's select-on-focus) would show the tail too: the caret
            // goes to the start, the selection stays whole.
            box->setSelection(int(length), -int(length));
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Events also come while the box is being destroyed, when it is a
        // QLineEdit no more (a focus out among them).
        auto* box = qobject_cast<QLineEdit*>(watched);
        switch (event->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            // Back from a popup or another application: the caret and the
            // selection are where the user left them.
            m_entered = why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason ? box : nullptr;
            break;
        }
        case QEvent::FocusOut: {
            m_entered = nullptr;
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            // Leaving for a popup or another application keeps the caret,
            // as the focus comes back to it.
            if (box && why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason)
                box->setCursorPosition(0);
            break;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove:
            // Only a box that takes a drag hears the rest of it: a leave or
            // a drop ends the hold. One that refuses the enter hears nothing
            // more of that drag, so a hold on it would never end. A line
            // edit takes a drag that carries plain text, unless it is
            // read-only; hasText() would also count a file manager's URLs,
            // which the box refuses.
            if (box && !box->isReadOnly()
                && static_cast<QDropEvent*>(event)->mimeData()->hasFormat(QStringLiteral("text/plain")))
                m_dragTarget = box;
            break;
        case QEvent::DragLeave:
        case QEvent::Drop:
            // The box has not handled the event yet: the drop's text goes
            // in at the caret first, then a box without the focus shows its
            // start again, as does one the drag only passed over.
            if (!box)
                break;
            if (event->type() == QEvent::Drop)
                m_dragTarget = box;
            QMetaObject::invokeMethod(
                this,
                [this, box = QPointer<QLineEdit>(box)] {
                    if (m_dragTarget == box)
                        m_dragTarget = nullptr;
                    if (box)
                        check(box);
                },
                Qt::QueuedConnection);
            break;
        // From the user's first key or click on, the caret is theirs.
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::InputMethod:
            m_entered = nullptr;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QLineEdit> m_entered;
    QPointer<QLineEdit> m_dragTarget;
};

} // namespace

void showStartsOfBoxes(QWidget* form)
{
    auto* filter = new StartShown(form);
    for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
        box->installEventFilter(filter);
        // A new text of the old one's length leaves the caret's number as
        // it was, so the text and the selection are watched too.
        const auto check = [filter, box] { filter->check(box); };
        QObject::connect(box, &QLineEdit::cursorPositionChanged, box, check);
        QObject::connect(box, &QLineEdit::selectionChanged, box, check);
        QObject::connect(box, &QLineEdit::textChanged, box, check);
        filter->check(box);
    }
}
