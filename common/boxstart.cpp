#include "boxstart.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QObject>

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

void showStart(QLineEdit* box)
{
    // A selection made from code (a select-all before the focus comes) is
    // kept; setText clears any, so a new text always shows its start.
    if (box->cursorPosition() != 0 && !box->hasSelectedText() && !holdsFocus(box))
        box->setCursorPosition(0);
}

class StartShown : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            // Leaving for a popup or another application keeps the caret,
            // as the focus comes back to it.
            if (why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason)
                static_cast<QLineEdit*>(watched)->setCursorPosition(0);
        }
        return false;
    }
};

} // namespace

void showStartsOfBoxes(QWidget* form)
{
    auto* filter = new StartShown(form);
    for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
        box->installEventFilter(filter);
        // A new text of the old one's length leaves the caret's number as
        // it was, so the text and the selection are watched too.
        const auto check = [box] { showStart(box); };
        QObject::connect(box, &QLineEdit::cursorPositionChanged, box, check);
        QObject::connect(box, &QLineEdit::selectionChanged, box, check);
        QObject::connect(box, &QLineEdit::textChanged, box, check);
        showStart(box);
    }
}
