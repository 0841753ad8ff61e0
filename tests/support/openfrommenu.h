#pragma once
// Opening a window as the user does: by its item in the main window's menu.

#include "app/a_main.h"
#include "common/toolwindow.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>

// Opens window W afresh from its menu item (the QAction of that name):
// W is unloaded first, so it starts from its load state, and what the
// open queued is served before this returns. With no such item W stays
// unloaded and off screen, so `QVERIFY(openFromMenu<W>(item).visible())`
// fails, as it does when the item opens another window.
template <class W>
W& openFromMenu(const QString& item)
{
    W& w = FormSlots::get<W>();
    w.unload();
    if (auto* action = mainWindow().menuBar()->findChild<QAction*>(item)) {
        action->trigger();
        QApplication::processEvents();
    } else {
        qWarning("no menu item %s", qPrintable(item));
    }
    return w;
}
