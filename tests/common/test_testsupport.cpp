#include "support/boardsim.h"
#include "support/costgrowth.h"
#include "support/cputime.h"
#include "support/fakeport.h"
#include "support/filechoice.h"
#include "support/loopgaps.h"
#include "support/ptypair.h"
#include "support/tempfolders.h"
#include "support/testmain.h"

#include "common/commondialog.h"
#include "common/portcontroller.h"
#include "common/timeslice.h"
#include "common/verror.h"
#include "common/z_selectfile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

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
    // in 1 ms steps through a slicer is short slices. The work is spun on
    // the thread's own CPU clock, so it is as long on any machine.
    void loopGapsJudgeSlices_data()
    {
        QTest::addColumn<bool>("sliced");
        QTest::addColumn<int>("slicing");
        QTest::addColumn<double>("workMs");
        QTest::newRow("one piece, program slices") << false << int(LoopGaps::programSlices) << 150.0;
        QTest::newRow("one piece, every step") << false << int(LoopGaps::everyStep) << 150.0;
        // Long enough that the program's 15 ms slices are short beside it.
        QTest::newRow("sliced, program slices") << true << int(LoopGaps::programSlices) << 300.0;
        QTest::newRow("sliced, every step") << true << int(LoopGaps::everyStep) << 300.0;
    }
    void loopGapsJudgeSlices()
    {
        QFETCH(bool, sliced);
        QFETCH(int, slicing);
        QFETCH(double, workMs);
        const auto spin = [](double ms) {
            const double from = LoopGaps::threadCpuMs();
            while (LoopGaps::threadCpuMs() - from < ms) {
            }
        };
        int tries = 0;
        int turns = 0;
        const LoopGaps::LongestSlice longest =
            LoopGaps::bestOfTries(LoopGaps::Slicing(slicing), [&](LoopGaps& gaps) {
                ++tries;
                TimeSlicer slicer;
                gaps.restart();
                for (int step = 0; step < int(workMs); ++step) {
                    spin(1);
                    if (sliced)
                        slicer.yield();
                }
                gaps.stop();
                turns = gaps.turns();
            });
        QVERIFY2(longest.workCpuMs >= workMs, qPrintable(longest.text()));
        if (sliced) {
            QVERIFY2(longest.share < LoopGaps::shareLimit(), qPrintable(longest.text()));
            QVERIFY(turns > 0);
        } else {
            QVERIFY2(longest.cpuMs >= workMs, qPrintable(longest.text()));
            QVERIFY2(longest.share > 0.9, qPrintable(longest.text()));
            QCOMPARE(turns, 0);
            QCOMPARE(tries, 3);
        }
    }

    // The growth judge: work in proportion to its size passes, work of the
    // square of its size fails at its first step, stopped at the bound; a
    // turn a neighbour drove past the bound once decides nothing. The work
    // is spun on the thread's own CPU clock.
    void costGrowthJudgesGrowth_data()
    {
        QTest::addColumn<int>("power");
        QTest::addColumn<bool>("overrunOnce");
        QTest::addColumn<bool>("ok");
        QTest::newRow("in proportion") << 1 << false << true;
        QTest::newRow("in proportion, one turn overrun") << 1 << true << true;
        QTest::newRow("square of the size") << 2 << false << false;
    }
    void costGrowthJudgesGrowth()
    {
        QFETCH(int, power);
        QFETCH(bool, overrunOnce);
        QFETCH(bool, ok);
        TempFolders folders;
        // The turns run in child processes: only a file tells a later one
        // that the overrun has been.
        const QString overrun = folders.workFile("overrun");
        const auto size = [&](int n) {
            return CostGrowth::Size{QStringLiteral("size %1").arg(n), [=] {
                                        double ms = std::pow(0.25 * n, power);
                                        if (overrunOnce && n == 64 && !QFile::exists(overrun)) {
                                            writeFile(overrun, "x");
                                            ms *= 100;
                                        }
                                        const double from = threadCpuSeconds();
                                        while ((threadCpuSeconds() - from) * 1e3 < ms) {
                                        }
                                        return true;
                                    }};
        };
        const CostGrowth g = CostGrowth::measure({size(8), size(64), size(512)}, 24);
        QVERIFY2(g.ok == ok, qPrintable(g.report));
        if (!ok)
            QVERIFY2(g.report.contains("size 64 stopped after"), qPrintable(g.report));
        QCOMPARE(QFile::exists(overrun), overrunOnce);
    }
};

VOLTARIS_TEST(TestTestSupport);
#include "test_testsupport.moc"
