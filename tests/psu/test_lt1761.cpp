/*
 * Tests the LT1761 feedback-divider calculator. It checks the helpers in regulatorcalc directly,
 * then works the window opened by "zlt1761", whose boxes are named "calcdata". Scripted examples
 * cover recomputing on Enter, the input filters and the "---" shown for unreachable results. One
 * test shows that a change counts only in the focused box. Two tests double-click a box to open
 * the resistor picker and answer its modal dialog through ModalAnswer.
 */
#include "support/boxscript.h"
#include "support/modal.h"
#include "support/openfrommenu.h"
#include "support/resistorchoice.h"
#include "support/testmain.h"
#include "support/typing.h"

#include "psu/psutil_lt1761.h"
#include "psu/regulatorcalc.h"

#include <QLineEdit>
#include <QTest>

class TestLt1761 : public QObject {
    Q_OBJECT
    PSUtil_lt1761& w() { return FormSlots::get<PSUtil_lt1761>(); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(openFromMenu<PSUtil_lt1761>("zlt1761").visible());
    }
    void cleanup() { w().unload(); }

    void formulas()
    {
        // 68655 fits 1.22 × (1 + 100000 / 68655) + 30e-9 × 100000 ≈ 3.000.
        QVERIFY(qAbs(lt1761Rbot(3, 100000, 30e-9, 1.22) - 68655.0) < 0.05);
        QVERIFY(!std::isfinite(lt1761Rbot(1, 100000, 30e-9, 1.22))); // not reachable
        QVERIFY(!std::isfinite(lt1761Rbot(3, 100000, 30e-9, 0)));
        // The reverse direction: an RBot of 68539.4 gives back 3.003.
        QVERIFY(qAbs(lt1761Vout(100000, 68539.4, 30e-9, 1.22) - 3.003) < 0.00005);
        QVERIFY(!std::isfinite(lt1761Vout(100000, 0, 30e-9, 1.22)));
        // A zero second argument must give a non-finite run current, not a number.
        QVERIFY(!std::isfinite(lt1761IadjRun(3, 0)));
    }

    void opening()
    {
        QCOMPARE(w().caption(), QString("LT1761 FB Calculator"));
        // the design-time texts stand until the first edit
        QCOMPARE(boxMismatch(w(), "calcdata", "0=3.0000;2=100.0000;3=68.5394;4=17.8000;5=30.0000;6=1.2200;1=30.0000"),
                 QString());
        // Box 4 is a result box: read-only and tinted orange.
        QLineEdit* run = boxNamed(w(), "calcdata_4");
        QVERIFY(run->isReadOnly());
        QCOMPARE(run->palette().color(QPalette::Base), QColor(255, 192, 128));
    }

    void examples_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expect");
        // Enter in Vout solves RBot from 3 V, giving 68.6550; Enter in RBot works the other way,
        // turning the design-time 68.5394 into 3.0030.
        QTest::newRow("Enter in Vout") << "e0" << "3=68.6550;4=17.8000;5=30.0000";
        QTest::newRow("Enter in RBot") << "e3" << "0=3.0030;4=17.8300;5=30.0300";
        QTest::newRow("unreachable Vout") << "t0:1;e0" << "0=1.0000;3=68.5394;4=-2.2000;5=10.0000";
        // The Ifb filter drops the point, so 3.5 becomes 35; the Vfb box keeps it.
        QTest::newRow("Ifb refuses a point") << "t1:3.5" << "1=35";
        QTest::newRow("Vfb takes a point") << "t6:1.25" << "6=1.25";
        QTest::newRow("leaving re-formats") << "t6:1.25;l6" << "6=1.2500";
        QTest::newRow("Vfb of 0") << "t6:0;e0" << "3=---;4=-12.1700;5=0.0300";
        QTest::newRow("no RBot, then Ifb") << "t6:0;e0;e1" << "0=---;4=---;5=---";
        QTest::newRow("result boxes take no keys") << "t4:5;t5:5" << "4=17.8000;5=30.0000";
        QTest::newRow("filter refuses sign and letters") << "t2:-47k" << "2=47";
        QTest::newRow("pasted negative RTop") << "p2:-100;e3" << "0=-0.5630;4=---;5=---";
        QTest::newRow("pasted garbage Vout") << "p0:abc;e0" << "0=0.0000;3=68.5394;4=---;5=---";
    }
    void examples()
    {
        QFETCH(QString, script);
        QFETCH(QString, expect);
        QCOMPARE(runScript(w(), "calcdata", script), QString());
        QCOMPARE(boxMismatch(w(), "calcdata", expect), QString());
    }

    // A change recomputes only for the box that has the focus.
    void changeOfUnfocusedBoxWaits()
    {
        QCOMPARE(runScript(w(), "calcdata", "t0:3"), QString());
        paste(boxNamed(w(), "calcdata_6"), "2");
        // Box 0 still shows "3" as typed, and box 3 shows 68.6550, the figure for Vfb 1.22, so the
        // 2 pasted into the unfocused Vfb box changed nothing.
        QCOMPARE(boxMismatch(w(), "calcdata", "0=3;3=68.6550"), QString());
    }

    void pickerGivesRTop()
    {
        QLineEdit* rtop = boxNamed(w(), "calcdata_2");
        giveFocus(rtop);
        {
            ModalAnswer a("OKButton");
            // chooseValue selects the 10,000 entry of the 1 % list, and then ModalAnswer presses
            // OKButton.
            a.setBeforePress(chooseValue("R=1%", "  10,000"));
            QTest::mouseDClick(rtop, Qt::LeftButton);
            QVERIFY(a.answered());
        }
        // 10 kΩ shows as 10.0000, and RBot fits 10000 × 1.22 / (3 − 1.22 − 0.0003) ≈ 6855.1, shown
        // as 6.8551.
        QCOMPARE(boxMismatch(w(), "calcdata", "2=10.0000;3=6.8551"), QString());
    }

    void pickerCancelChangesNothing()
    {
        QLineEdit* rbot = boxNamed(w(), "calcdata_3");
        giveFocus(rbot);
        {
            ModalAnswer a("Command1");
            a.setBeforePress(chooseValue("R=5%", "  4,700"));
            QTest::mouseDClick(rbot, Qt::LeftButton);
            QVERIFY(a.answered());
        }
        // Leaving through Command1 keeps the design-time RBot and Vout.
        QCOMPARE(boxMismatch(w(), "calcdata", "3=68.5394;0=3.0000"), QString());
    }
};

VOLTARIS_TEST(TestLt1761);
#include "test_lt1761.moc"
