#include "support/boardsim.h"
#include "support/boxscript.h"
#include "support/costgrowth.h"
#include "support/cputime.h"
#include "support/fakeport.h"
#include "support/filechoice.h"
#include "support/loopgaps.h"
#include "support/paceratio.h"
#include "support/ptypair.h"
#include "support/tempfolders.h"
#include "support/testmain.h"

#include "common/commondialog.h"
#include "common/designtool.h"
#include "common/newestfirstlog.h"
#include "common/portcontroller.h"
#include "common/timeslice.h"
#include "common/verror.h"
#include "common/z_selectfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

// Two boxes for scripts to type into, spec_0 and spec_1.
class Probe_script : public DesignTool {
    Q_OBJECT
public:
    Probe_script() : DesignTool("Probe_script", QSize(4000, 1200), Rules{}) {}

protected:
    void build(QWidget* form) override { addBoxes(form, {{0, "A", "", ""}, {1, "B", "", ""}}, Grid{}); }
    void recalc(int) override {}
};

namespace {
// Spins for ms of the thread's own CPU time: work as long on any machine,
// however busy.
void spinCpu(double ms)
{
    const double from = threadCpuSeconds();
    while ((threadCpuSeconds() - from) * 1e3 < ms) {
    }
}
} // namespace

// The shared test fixtures do what the window tests rely on.
class TestTestSupport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void floodAndRawBytesCrossTheLine()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        BoardSimulator sim(pty);
        PortController port;
        port.open(pty.path(), QStringLiteral("9600,n,8,1"));
        QByteArray flood;
        for (int i = 0; i < 1 << 20; ++i)
            flood += char(i * 7 + i / 256);
        sim.sendRaw(flood);
        QByteArray got;
        QTRY_VERIFY_WITH_TIMEOUT((got += port.read().toLatin1()).size() >= flood.size(), 30000);
        QCOMPARE(got.size(), flood.size());
        QVERIFY(got == flood);
        QCOMPARE(sim.sentBytes(), qint64(flood.size()));
        QCOMPARE(sim.pending(), 0);

        const QByteArray all = [] {
            QByteArray b;
            for (int c = 0; c < 256; ++c)
                b += char(c);
            return b;
        }();
        port.write(QString::fromLatin1(all));
        QTRY_COMPARE(sim.received(), all);
        port.close();
    }

    // A board answers one command at a time: a command read together with
    // the one before, or while that one's reply is still going out in
    // pieces, is answered once that reply is whole. No piece of one reply
    // (the garbage before it) lands inside another, where it would cost the
    // window a reading the board gave.
    void repliesFollowEachOther_data()
    {
        QTest::addColumn<bool>("oneWrite");
        QTest::newRow("both commands in one write") << true;
        QTest::newRow("the second while the first reply comes") << false;
    }
    void repliesFollowEachOther()
    {
        QFETCH(bool, oneWrite);
        PtyPair pty;
        QVERIFY(pty.ok());
        BoardSimulator sim(pty);
        sim.script("0001", {BoardSimulator::boardReply("0001", {"7FFF"})});
        sim.script("0002", {BoardSimulator::boardReply("0002", {"8000"})});
        sim.setSplit(3);
        sim.setGarbage("\x01zz\r");
        PortController port;
        port.open(pty.path(), QStringLiteral("9600,n,8,1"));
        QByteArray got;
        QObject::connect(&port, &PortController::dataArrived, &port, [&] {
            const bool first = got.isEmpty();
            got += port.read().toLatin1();
            if (first && !oneWrite)
                port.write("$0002\r");
        });
        port.write(oneWrite ? "$0001\r$0002\r" : "$0001\r");
        const QByteArray expected = "\x01zz\r!0001,7FFF\r\x01zz\r!0002,8000\r";
        QTRY_VERIFY(got.size() >= expected.size());
        QCOMPARE(got, expected);
        QCOMPARE(sim.commands(), (QStringList{"$0001", "$0002"}));
        port.close();
    }

    void fakeLineKnobs()
    {
        FakePorts fakes;
        auto line = fakes.line("fake-a");
        line->refuseBaud = {115200};
        PortController port;
        try {
            port.open("fake-a", "115200,n,8,1");
            QFAIL("a refused rate opened");
        } catch (const VError& e) {
            QCOMPARE(e.number(), verr::InvalidPropertyValue);
        }
        QVERIFY(!port.isOpen());
        port.open("fake-a", "9600,n,8,1");
        port.setSpeed(115200);
        QCOMPARE(port.speed(), 9600);
        port.setSpeed(19200);
        QCOMPARE(port.speed(), 19200);

        port.write("ok");
        line->failWrites = true;
        QVERIFY_THROWS_EXCEPTION(VError, port.write("lost"));
        QCOMPARE(line->written, QByteArray("ok"));

        QSignalSpy ring(&port, &PortController::ring);
        QVERIFY(!port.dcd());
        line->raise(portline::DCD | portline::RI);
        QVERIFY(port.dcd());
        QTRY_COMPARE(ring.size(), 1);
        line->lower(portline::RI);
        QVERIFY(port.dcd());
        QTRY_COMPARE(ring.size(), 2);
        port.close();
    }

    void fileChoicesAnswered()
    {
        TempFolders tf;
        const QString file = writeFile(tf.workFile("sub/data.txt"), "x");
        {
            FileChoiceAnswer answer(file);
            QVERIFY(!answer.answered());
            QCOMPARE(selectfile(QString(), "*.txt", tf.work(), "Pick a file"), file);
            QCOMPARE(pickfolder(tf.work(), "Pick a folder"), QDir::toNativeSeparators(tf.workFile("sub")));
            answer.answer(tf.work());
            QCOMPARE(pickfolder(tf.app(), "Again"), QDir::toNativeSeparators(tf.work()));
            CommonDialog box;
            box.DialogTitle = "Open";
            answer.answer(file);
            box.ShowOpen();
            QCOMPARE(box.FileName, file);
            QCOMPARE(int(answer.choosers.size()), 3);
            QCOMPARE(answer.choosers[0].title, QStringLiteral("Pick a file"));
            QCOMPARE(answer.choosers[0].mask, QStringLiteral("*.txt"));
            QCOMPARE(answer.choosers[0].folder, QDir::toNativeSeparators(tf.work()));
            QCOMPARE(answer.choosers[2].title, QStringLiteral("Again"));
            QCOMPARE(answer.choosers[2].folder, QDir::toNativeSeparators(tf.app()));
            QCOMPARE(int(answer.requests.size()), 1);
            QCOMPARE(answer.requests[0].title, QStringLiteral("Open"));
            QCOMPARE(answer.asked(), 4);
            QVERIFY(answer.answered());
            QCOMPARE(answer.title(), QStringLiteral("Open"));
        }
        {
            FileChoiceAnswer none = FileChoiceAnswer::cancel();
            QCOMPARE(selectfile(file, "*.txt", QString(), "Pick"), QString());
            QCOMPARE(pickfolder(tf.work(), "Pick"), QDir::toNativeSeparators(tf.work()));
            CommonDialog box;
            box.FileName = "kept";
            box.CancelError = true;
            QVERIFY_THROWS_EXCEPTION(VError, box.ShowSave());
            QCOMPARE(box.FileName, QStringLiteral("kept"));
            QCOMPARE(none.asked(), 3);
        }
        FormSlots::get<Z_selectfile>().unload();
    }

    // The slice judge: work that never returns to the event loop is one
    // slice holding all of its CPU time, whichever way the program's
    // slicers cut, and bestOfTries tries it all three times; the same work
    // in 1 ms steps through a slicer is short slices, and passes also when
    // only its first try was left in one piece. The work is spun on the
    // thread's own CPU clock, so it is as long on any machine.
    void loopGapsJudgeSlices_data()
    {
        QTest::addColumn<int>("unslicedTries"); // the first tries, left in one piece
        QTest::addColumn<int>("slicing");
        QTest::addColumn<double>("workMs");
        QTest::newRow("one piece, program slices") << 3 << int(LoopGaps::programSlices) << 150.0;
        QTest::newRow("one piece, every step") << 3 << int(LoopGaps::everyStep) << 150.0;
        // Long enough that the program's 15 ms slices are short beside it.
        QTest::newRow("sliced, program slices") << 0 << int(LoopGaps::programSlices) << 300.0;
        QTest::newRow("sliced, every step") << 0 << int(LoopGaps::everyStep) << 300.0;
        QTest::newRow("one piece on the first try only") << 1 << int(LoopGaps::programSlices) << 300.0;
    }
    void loopGapsJudgeSlices()
    {
        QFETCH(int, unslicedTries);
        QFETCH(int, slicing);
        QFETCH(double, workMs);
        int tries = 0;
        int turns = 0;
        const LoopGaps::LongestSlice longest =
            LoopGaps::bestOfTries(LoopGaps::Slicing(slicing), [&](LoopGaps& gaps) {
                const bool sliced = ++tries > unslicedTries;
                TimeSlicer slicer;
                gaps.restart();
                for (int step = 0; step < int(workMs); ++step) {
                    spinCpu(1);
                    if (sliced)
                        slicer.yield();
                }
                gaps.stop();
                turns = gaps.turns();
            });
        QVERIFY2(longest.workCpuMs >= workMs, qPrintable(longest.text()));
        if (unslicedTries < 3) {
            QVERIFY2(longest.share < LoopGaps::shareLimit(), qPrintable(longest.text()));
            QVERIFY(turns > 0);
            QVERIFY(tries > unslicedTries);
        } else {
            QVERIFY2(longest.cpuMs >= workMs, qPrintable(longest.text()));
            QVERIFY2(longest.share > 0.9, qPrintable(longest.text()));
            QCOMPARE(turns, 0);
            QCOMPARE(tries, 3);
        }
    }

    // The flat-cost judges: work that costs k times as much late as early
    // passes at k = 1 and fails at k = 5, taken in alternating turns and
    // against the pace gauge alike. The alternating turns' work is spun on
    // the thread's own CPU clock.
    void growthJudgesLateCost_data()
    {
        QTest::addColumn<bool>("gauge");
        QTest::addColumn<double>("k");
        QTest::newRow("alternating turns, flat") << false << 1.0;
        QTest::newRow("alternating turns, five times") << false << 5.0;
        QTest::newRow("pace gauge, flat") << true << 1.0;
        QTest::newRow("pace gauge, five times") << true << 5.0;
    }
    void growthJudgesLateCost()
    {
        QFETCH(bool, gauge);
        QFETCH(double, k);
        constexpr double lineMs = 0.02;
        double growth = 0;
        if (gauge) {
            PaceGauge pace(nullptr, QFont());
            // Lines added to a log of the gauge's kind: a busy neighbour
            // slows work and gauge alike, where work spun on the clock would
            // not slow and the measured ratio would drift with the load.
            NewestFirstLog log;
            log.setGeometry(0, 0, 400, 20 * log.fontMetrics().lineSpacing());
            log.show();
            QVERIFY(QTest::qWaitForWindowExposed(&log));
            bool emptied = false;
            growth = pace.grownAgainstEmptied(
                [&](int n) {
                    log.clear();
                    for (int i = 0; i < n * (emptied ? 1 : int(k)); ++i) {
                        log.addLine(QStringLiteral("%1 reply $10,%2,ABCDEF").arg(i, 6, 10, QChar(u'0')).arg(i % 97, 3));
                        QCoreApplication::processEvents();
                    }
                },
                [&] { emptied = true; });
            QVERIFY(emptied);
        } else {
            growth = alternatingGrowth([&](int n) { spinCpu(n * lineMs); }, [&](int n) { spinCpu(n * lineMs * k); });
        }
        const bool flat = growth < kGrowthLimit;
        QVERIFY2(flat == (k == 1), qPrintable(QStringLiteral("late work costing %1 times the early measured %2")
                                                  .arg(k)
                                                  .arg(growth, 0, 'f', 2)));
    }

    // The growth judge: work in proportion to its size passes; work of
    // the square of its size fails at its first step, stopped at the bound,
    // and work growing as size^1.6 (28 times over a step of 8, between the
    // limit and twice it) runs its turns and fails by their median; a turn
    // a neighbour drove past the bound once decides nothing. The work is
    // spun on the thread's own CPU clock.
    void costGrowthJudgesGrowth_data()
    {
        QTest::addColumn<double>("power");
        QTest::addColumn<double>("firstMs"); // the cost of the smallest size
        QTest::addColumn<bool>("overrunOnce");
        QTest::addColumn<QString>("failure"); // empty: passes
        QTest::newRow("in proportion") << 1.0 << 2.0 << false << QString();
        QTest::newRow("in proportion, one turn overrun") << 1.0 << 2.0 << true << QString();
        QTest::newRow("square of the size") << 2.0 << 4.0 << false << "size 64 stopped after";
        // Long enough that what a turn costs besides the work (a busy
        // machine's interrupts) leaves the ratio well over the limit.
        QTest::newRow("size^1.6") << 1.6 << 10.0 << false << "over the limit of 24";
    }
    void costGrowthJudgesGrowth()
    {
        QFETCH(double, power);
        QFETCH(double, firstMs);
        QFETCH(bool, overrunOnce);
        QFETCH(QString, failure);
        TempFolders folders;
        // The turns run in child processes: only a file tells a later one
        // that the overrun has been.
        const QString overrun = folders.workFile("overrun");
        const auto size = [&](int n) {
            return CostGrowth::Size{QStringLiteral("size %1").arg(n), [=] {
                                        double ms = firstMs * std::pow(n / 8.0, power);
                                        if (overrunOnce && n == 64 && !QFile::exists(overrun)) {
                                            writeFile(overrun, "x");
                                            ms *= 100;
                                        }
                                        spinCpu(ms);
                                        return true;
                                    }};
        };
        const CostGrowth g = CostGrowth::measure({size(8), size(64), size(512)}, 24);
        QVERIFY2(g.ok == failure.isEmpty(), qPrintable(g.report));
        QVERIFY2(g.report.contains(failure), qPrintable(g.report));
        QCOMPARE(QFile::exists(overrun), overrunOnce);
    }

    // A box script stops at a step it cannot run and says which, so a
    // table row whose steps never ran fails rather than passing on the
    // boxes' old texts. The steps before it have run, none after it.
    void boxScriptReportsStepsItCannotRun_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("boxes");
        QTest::newRow("every step runs") << "t0:5;a0:1;t1:2;e1" << "" << "0=51;1=2";
        QTest::newRow("a box the window lacks")
            << "t0:5;t2:7;t1:2" << "step \"t2:7\": no box spec_2 on Probe_script" << "0=5;1=";
        QTest::newRow("an unknown step") << "t0:5;x1:2;t1:2" << "step \"x1:2\": no such step" << "0=5;1=";
        QTest::newRow("no box number") << "t0:5;t:2;t1:2" << "step \"t:2\": no box number" << "0=5;1=";
    }
    void boxScriptReportsStepsItCannotRun()
    {
        QFETCH(QString, script);
        QFETCH(QString, failure);
        QFETCH(QString, boxes);
        auto& w = FormSlots::get<Probe_script>();
        w.load();
        w.show();
        const QString got = runScript(w, "spec", script);
        const QString shown = boxMismatch(w, "spec", boxes);
        w.unload();
        QCOMPARE(got, failure);
        QCOMPARE(shown, QString());
    }

    // The runner itself: a class picked by name runs, and a name no class
    // has (a typo, a forgotten registration line) fails the run naming it
    // rather than passing with nothing run.
    void runnerClassByName_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("told");
        QTest::newRow("a registered class") << QStringList{"-class", "TestTestSupport", "fakeLineKnobs"} << 0
                                            << QByteArray("1 passed, 0 failed");
        QTest::newRow("a name no class has") << QStringList{"-class", "TestTestSuport"} << 1
                                             << QByteArray("no test class named TestTestSuport is registered");
    }
    void runnerClassByName()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QByteArray, told);
        QProcess runner;
        runner.setProcessChannelMode(QProcess::MergedChannels);
        runner.start(QCoreApplication::applicationFilePath(), arguments);
        QVERIFY(runner.waitForStarted());
        // Bounded only as a hung run must end; a loaded machine is slow.
        QVERIFY(runner.waitForFinished(600000));
        const QByteArray out = runner.readAll();
        QCOMPARE(runner.exitStatus(), QProcess::NormalExit);
        QVERIFY2(runner.exitCode() == status, out.constData());
        QVERIFY2(out.contains(told), out.constData());
    }
};

VOLTARIS_TEST(TestTestSupport);
#include "test_testsupport.moc"
