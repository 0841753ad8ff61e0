#include "support/loopwaits.h"
#include "support/modal.h"
#include "support/otherprogram.h"
#include "support/quitting.h"
#include "support/testmain.h"
#include "support/typing.h"

#include "app/a_main.h"
#include "common/alert.h"
#include "common/formbuilder.h"
#include "common/pacing.h"
#include "common/toolwindow.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <malloc.h>

// A small window that follows the model: a member kept across loads, a
// load counter, a button whose handler waits.
class Probe_window : public ToolWindow {
    Q_OBJECT
public:
    Probe_window() : ToolWindow("Probe_window", QSize(3000, 2000)) {}
    int loads = 0;
    int unloads = 0;
    int kept = 0;          // never set by the load handler
    bool failLoad = false; // the load handler raises an error
    bool waitEnded = false;
    bool formAfterWait = false;
    QString typed;

    void waitInHandler(int hundredths)
    {
        guarded([&] {
            auto* ui = controls<Ui>();
            delay(hundredths);
            waitEnded = true;
            // The controls of a closed window still exist until we return.
            formAfterWait = ui && ui->box && ui->box->objectName() == "box";
        });
    }

protected:
    struct Ui : Controls {
        QLineEdit* box = nullptr;
        QPushButton* go = nullptr;
    };
    void build(QWidget* form) override
    {
        form->setWindowTitle("Probe");
        auto* ui = makeControls<Ui>();
        ui->box = place<QLineEdit>(form, "box", 100, 100, 1500, 300);
        ui->go = place<QPushButton>(form, "go", 100, 600, 1500, 300);
        on(ui->box, &QLineEdit::textChanged, [this](const QString& t) { typed = t; });
        on(ui->go, &QPushButton::clicked, [] { throw VError(8018, "The port is not open"); });
    }
    void onLoad() override
    {
        ++loads;
        if (failLoad)
            throw VError(53, "File not found");
    }
    void onUnload() override { ++unloads; }
};

class TestWindowModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadUnloadKeepsMembers()
    {
        Probe_window& w = FormSlots::get<Probe_window>();
        QCOMPARE(&w, &FormSlots::get<Probe_window>());
        QVERIFY(!w.isLoaded());
        QVERIFY(!w.visible()); // reading Visible loads it, hidden
        QVERIFY(w.isLoaded());
        QCOMPARE(w.loads, 1);
        w.kept = 42;
        w.show();
        QVERIFY(w.visible());
        QVERIFY(w.form()->findChild<QLineEdit*>("box"));
        w.unload();
        QVERIFY(!w.isLoaded());
        QCOMPARE(w.unloads, 1);
        QCOMPARE(w.kept, 42);
        w.load();
        QCOMPARE(w.loads, 2);
        w.setTop(1500);
        w.setLeft(300);
        QCOMPARE(w.top(), 1500.0);
        QCOMPARE(w.left(), 300.0);
        w.unload();
    }

    // A window whose load handler fails says why and stays closed: shown
    // from code, as from the menu, it is not shown half built.
    void showAfterAFailedLoad()
    {
        Probe_window& w = FormSlots::get<Probe_window>();
        w.failLoad = true;
        const int unloads = w.unloads;
        ModalAnswer answer("Command1_0");
        w.show();
        QVERIFY(answer.answered());
        QVERIFY2(answer.text().contains("File not found"), qPrintable(answer.text()));
        QVERIFY(!w.isLoaded());
        QCOMPARE(w.unloads, unloads); // nothing half set is saved
        w.failLoad = false;
        w.show();
        QVERIFY(w.visible());
        w.unload();
    }

    void handlerErrorShowsModeTwo()
    {
        Probe_window& w = FormSlots::get<Probe_window>();
        w.show();
        const int beeps = beepCount();
        ModalAnswer answer("Command1_0");
        QTest::mouseClick(w.form()->findChild<QPushButton*>("go"), Qt::LeftButton);
        QVERIFY(answer.answered());
        QCOMPARE(answer.text(), QStringLiteral("Error Code:  8018\n\nThe port is not open"));
        QCOMPARE(beepCount(), beeps + 1);
        // The program goes on: the window still works.
        typeInto(w.form()->findChild<QLineEdit*>("box"), "12");
        QCOMPARE(w.typed, QStringLiteral("12"));
        w.unload();
    }

    // delay(n) waits n hundredths of a second in the event loop: it sleeps
    // there, serves what comes meanwhile, and ends with the pass that serves
    // a timer set for the same span. 0 returns at once, serving nothing; a
    // negative n serves the loop once and never waits.
    void delayServesEventsAndLasts()
    {
        LoopWaits waits;
        bool ticked = false;
        QTimer::singleShot(20, [&] { ticked = true; });
        QElapsedTimer t;
        t.start();
        qint64 due = -1;
        QTimer::singleShot(500, Qt::PreciseTimer, this, [&] { due = t.elapsed(); });
        delay(50);
        const qint64 took = t.elapsed();
        QVERIFY(took >= 495);
        QVERIFY(ticked);
        QVERIFY(waits.count() > 0);
        // A busy machine serves the timer late, and the end of the wait with
        // it; a wait of the wrong length ends far from it.
        QVERIFY(due >= 0);
        QVERIFY2(took < 2 * due, qPrintable(QStringLiteral("%1 ms, the timer at %2 ms").arg(took).arg(due)));

        int served = 0;
        QTimer pass; // fires at every pass of the event loop
        pass.setInterval(0);
        connect(&pass, &QTimer::timeout, this, [&] { ++served; });
        pass.start();
        waits.restart();
        delay(0);
        QCOMPARE(served, 0);
        delay(-3);
        QVERIFY(served > 0);
        QCOMPARE(waits.count(), 0);
    }

    // Closing a window while its handler waits: the wait ends early, the
    // handler still finds its controls, and the form goes afterwards.
    void closeWhileWaiting()
    {
        Probe_window& w = FormSlots::get<Probe_window>();
        w.waitEnded = false;
        popup("nothing"); // the frame stands
        w.show();
        LoopWaits waits;
        QTimer::singleShot(50, [&] {
            w.subWindow() ? w.subWindow()->close() : w.form()->close();
            waits.restart();
        });
        w.waitInHandler(1000);
        QCOMPARE(waits.count(), 0); // the ten seconds' wait ended with the close
        QVERIFY(w.waitEnded);
        QVERIFY(w.formAfterWait);
        QVERIFY(!w.isLoaded());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // It loads again as new.
        w.load();
        QVERIFY(w.isLoaded());
        QVERIFY(!w.aborted());
        w.unload();
    }

    // A window opened and closed again and again leaves the heap as it
    // was: nothing a frame makes for itself (its icon, the icon's copy in
    // the pixmap cache) stays behind it. Measured in a program of its own,
    // as a user's run is: what the tests before it left running here
    // would count too.
    void openAndCloseKeepsTheHeapFlat()
    {
#ifdef __SANITIZE_ADDRESS__
        QSKIP("the sanitizer's allocator keeps no count of the heap in use");
#endif
        OtherProgram other("HeapOfWindows", "openAndClose");
        QVERIFY2(other.waitForLine("flat"), other.log().constData());
        QVERIFY2(other.waitForEnd(), other.log().constData());
    }

    // Quitting while a handler waits: close handlers run, the wait ends,
    // nothing is touched after it is gone. Runs last: it closes the frame.
    void quitWhileWaiting()
    {
        Probe_window& w = FormSlots::get<Probe_window>();
        w.show();
        const int unloadsBefore = w.unloads;
        LoopWaits waits;
        QTimer::singleShot(50, [&] {
            closeOrQuit(w, true);
            waits.restart();
        });
        w.waitInHandler(1000);
        QCOMPARE(waits.count(), 0);
        QVERIFY(w.formAfterWait);
        QCOMPARE(w.unloads, unloadsBefore + 1);
        QVERIFY(!w.isLoaded());
        recoverFromQuit();
    }
};

// The program of TestWindowModel::openAndCloseKeepsTheHeapFlat.
class HeapOfWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openAndClose()
    {
        if (!OtherProgram::startedAsOne())
            QSKIP("the second program of TestWindowModel::openAndCloseKeepsTheHeapFlat");
        Probe_window& w = FormSlots::get<Probe_window>();
        const auto openAndClose = [&] {
            w.show();
            // Drawn, as the user sees it: the frame's title bar and icon.
            w.subWindow()->grab();
            w.unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        // Caches fill on the first opens, and the allocator settles: its
        // share still shows over the first few hundred cycles.
        for (int i = 0; i < 1000; ++i)
            openAndClose();
        const std::size_t before = ::mallinfo2().uordblks;
        const int cycles = 1000;
        for (int i = 0; i < cycles; ++i)
            openAndClose();
        const double perCycle = (double(::mallinfo2().uordblks) - double(before)) / cycles;
        // A frame's own icon left about 2,000 bytes a cycle; with one
        // shared icon nothing stays (a little is even given back).
        QVERIFY2(perCycle < 600, qPrintable(QStringLiteral("%1 bytes a cycle").arg(perCycle)));
        OtherProgram::tell("flat");
    }
};

VOLTARIS_TEST(TestWindowModel);
VOLTARIS_TEST(HeapOfWindows);
#include "test_windowmodel.moc"
