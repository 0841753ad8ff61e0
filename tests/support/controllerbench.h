#pragma once
// A controller window on a bench: temporary folders, a pseudo-terminal with
// a board simulator on its far end, the window loaded and shown, and the
// port chosen. Extra port names (fakes) can join the window's port list.
//
//   struct Bench : ControllerBench<Ctrl_1234_thing, ThingBoard> { using ControllerBench::ControllerBench; };
//   Bench b;                 // connected to b.sim
//   Bench b(false);          // no port chosen
//   Bench b(false, "fake-x") // "fake-x" listed too

#include "support/boardsim.h"
#include "support/extraports.h"
#include "support/modal.h"
#include "support/ptypair.h"
#include "support/quitting.h"
#include "support/tempfolders.h"
#include "support/windowread.h"

#include "app/a_main.h"
#include "common/rs232_comportscanner.h"
#include "common/serialcontroller.h"
#include "common/toolwindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>

#include <functional>

template <class Window, class Board>
struct ControllerBench {
    explicit ControllerBench(bool connect = true, const QString& extraPort = QString())
    {
        {
            const ExtraPorts more({extraPort});
            w.load();
            w.show();
        }
        if (connect)
            choose(pty.path());
    }
    ~ControllerBench()
    {
        if (w.isLoaded())
            w.unload();
        FormSlots::get<RS232_comportscanner>().unload();
    }
    ControllerBench(const ControllerBench&) = delete;
    ControllerBench& operator=(const ControllerBench&) = delete;

    QComboBox* portselect() const { return w.form()->template findChild<QComboBox*>("portselect"); }
    void choose(const QString& port)
    {
        portselect()->setCurrentIndex(portselect()->findText(port));
        m_sentBeforeOpen = sim.sentBytes();
    }
    int portIndex() const { return portselect()->currentIndex(); }
    // Loads the window afresh (its port list scanned again) and chooses a port.
    void reopen(const QString& port)
    {
        w.unload();
        w.show();
        choose(port);
    }
    QLineEdit* edit(const QString& name) const { return w.form()->template findChild<QLineEdit*>(name); }
    QString text(const QString& name) const { return edit(name)->text(); }
    // Sends bytes and waits until the window has read and handled every one.
    void feed(const QByteArray& bytes)
    {
        sim.send(bytes);
        settle();
    }
    // Waits until the window has read every byte the board sent since the
    // port was chosen: its data event, which hands them to process(), has
    // then run. The line taking them (pending() empty) proves nothing yet.
    void settle() const { waitUntilRead(w.serial, sim, m_sentBeforeOpen); }

    // The board's end closes: one "Com port error" alert, the port closed,
    // the selector back on "Select". meanwhile, when given, is what the
    // user does at once after the close, before the window may have noticed
    // it (a click that writes to the board).
    void vanish(const std::function<void()>& meanwhile = {})
    {
        ModalAnswer alert("Command1_0");
        sim.vanish();
        if (meanwhile)
            meanwhile();
        QTRY_VERIFY(alert.answered());
        QCOMPARE(alert.title(), QStringLiteral("Com port error"));
        ModalAnswer second("Command1_0", 200);
        QTest::qWait(200);
        QVERIFY(!second.answered());
        QCOMPARE(w.serial.portopen, 0);
        QCOMPARE(portIndex(), 0);
    }
    // The user closes the window, or quits the program.
    void close(bool quit) const { closeOrQuit(w, quit); }
    // Waits for the window to go, and stands the program up again after a
    // quit. The loop is then served a while, so that anything the closed
    // window left behind (a reply on its way, a pacing timer) has had its
    // chance to change what it shows when it is loaded again.
    void closed(bool quit) const
    {
        QVERIFY(closedAndRecovered(w, quit));
        QTest::qWait(50);
    }

    TempFolders tf;
    PtyPair pty;
    qint64 m_sentBeforeOpen = 0;
    Board sim{pty};
    Window& w = FormSlots::template get<Window>();
};
