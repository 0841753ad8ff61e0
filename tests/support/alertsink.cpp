/*
 * Every 10 ms, finds the visible modal widget, appends its title and its text-widget contents to
 * parallel lists, runs an optional callback, then dismisses the modal.
 */
#include "alertsink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

AlertSink::AlertSink() : m_timer(new QTimer(this))
{
    m_timer->setInterval(10);
    // The timer is parented to this object, so it stops with it.
    connect(m_timer, &QTimer::timeout, this, &AlertSink::poll);
    m_timer->start();
}

void AlertSink::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    titles << modal->windowTitle();
    QStringList said;
    for (QObject* o : modal->findChildren<QObject*>()) {
        if (auto* te = qobject_cast<QTextEdit*>(o))
            said << te->toPlainText();
        else if (auto* pe = qobject_cast<QPlainTextEdit*>(o))
            said << pe->toPlainText();
        else if (auto* la = qobject_cast<QLabel*>(o))
            said << la->text();
        else if (auto* le = qobject_cast<QLineEdit*>(o))
            said << le->text();
    }
    // The texts are joined by newlines, giving one entry per poll, matched by index to titles.
    texts << said.join(QLatin1Char('\n'));
    if (whileOpen) {
        // The QPointer turns null if the callback deletes the dialog.
        const QPointer<QWidget> open(modal);
        whileOpen();
        // If the callback closed or replaced the modal, it is left alone.
        if (!open || QApplication::activeModalWidget() != open)
            return;
    }
    // The named button is clicked if present; otherwise the modal is closed.
    if (auto* b = modal->findChild<QAbstractButton*>(QStringLiteral("Command1_0")))
        b->click();
    else
        modal->close();
}
