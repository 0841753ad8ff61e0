/*
 * Tests the LM317 regulator calculator. lm317Volts and its two inverses are checked directly. The
 * window opened by the "zlm317" menu entry is then checked by driving its "spec" boxes with
 * scripts and comparing the texts they show. init() opens a fresh window for each test and
 * cleanup() unloads it. The pot list is a combo box whose choice feeds the pot box, so choosePot
 * imitates a user's pick.
 */
#include "support/boxscript.h"
#include "support/openfrommenu.h"
#include "support/testmain.h"
#include "support/typing.h"

#include "psu/psutil_lm317.h"
#include "psu/regulatorcalc.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

class TestLm317 : public QObject {
    Q_OBJECT
    PSUtil_lm317& w() { return FormSlots::get<PSUtil_lm317>(); }
    QComboBox* potlist() { return w().form()->findChild<QComboBox*>("potlist"); }
    void choosePot(int i)
    {
        potlist()->setCurrentIndex(i);
        // setCurrentIndex alone does not emit activated(), which Qt sends only for user picks, so
        // the signal is emitted by hand to make the window react.
        emit potlist()->activated(i);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(openFromMenu<PSUtil_lm317>("zlm317").visible());
    }
    void cleanup() { w().unload(); }

    void formulas_data()
    {
        QTest::addColumn<double>("rfb");
        QTest::addColumn<double>("rpot");
        QTest::addColumn<double>("rset");
        QTest::addColumn<double>("vmax");
        QTest::addColumn<double>("vmin");
        QTest::newRow("no pot") << 243.0 << 0.0 << 722.0 << 5.0 << 5.0;
        // Both rows fit 1.25 × (1 + R / 243) + 0.00005 × R with R = rset + rpot: R = 722 gives
        // 4.964 + 0.036 = 5.000, and R = 5722 gives 30.684 + 0.286 = 30.970.
        QTest::newRow("5k pot") << 243.0 << 5000.0 << 722.0 << 30.970 << 5.0;
    }
    void formulas()
    {
        QFETCH(double, rfb);
        QFETCH(double, rpot);
        QFETCH(double, rset);
        QFETCH(double, vmax);
        QFETCH(double, vmin);
        const Lm317Volts v = lm317Volts(rfb, rpot, rset);
        QVERIFY(qAbs(v.max - vmax) < 0.0006);
        QVERIFY(qAbs(v.min - vmin) < 0.0006);
        // and back again
        QVERIFY(qAbs(lm317Rset(rfb, v.min) - rset) < 1e-9);
        QVERIFY(qAbs(lm317Rpot(rfb, v.max, rset) - rpot) < 1e-9);
    }

    void opening()
    {
        QCOMPARE(boxMismatch(w(), "spec", "0=243.0;1=0.0;2=722.0;3=5.000;4=5.000"), QString());
        // The pot list opens on its first item, "100".
        QCOMPARE(potlist()->currentText(), QString("100"));
        QCOMPARE(w().caption(), QString("LM317 Calculator"));
    }

    void examples_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expect");
        // 12 in box 3 with 5 in box 4 solves back to a pot of 1347.7, while box 3 keeps the text
        // as typed until it is left.
        QTest::newRow("voltages give set and pot") << "t4:5;t3:12" << "2=722.0;1=1347.7;4=5.000;3=12";
        QTest::newRow("enter re-formats") << "t2:5;e2" << "2=5.0;3=1.276;4=1.276";
        QTest::newRow("leaving re-formats") << "t3:12;l3" << "3=12.000";
        QTest::newRow("cleared feedback comes back") << "t0:" << "0=243.0;3=5.000";
        QTest::newRow("zero feedback comes back") << "t0:0" << "0=243.0";
        // A minimum of 1 lies below the 1.25 that R = 0 gives, so rset turns negative and the pot
        // shows 0.0.
        QTest::newRow("low vmin gives negative set") << "t4:1;t3:1" << "2=-48.1;1=0.0";
        QTest::newRow("filter refuses sign and letters") << "t2:-7k e2" << "2=72;3=1.624";
        // Box 2 keeps the pasted "abc" but counts it as 0, so both outputs fall to 1.250.
        QTest::newRow("pasted garbage reads 0") << "t2:1;p2:abc" << "2=abc;3=1.250;4=1.250";
        QTest::newRow("pasted negative feedback") << "t2:1;p0:-5" << "0=243.0";
    }
    void examples()
    {
        QFETCH(QString, script);
        QFETCH(QString, expect);
        QCOMPARE(runScript(w(), "spec", script), QString());
        QCOMPARE(boxMismatch(w(), "spec", expect), QString());
    }

    void potChoice_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("pot");
        QTest::addColumn<QString>("expect");
        // Pot 100 with rset 722 makes R = 822, giving a maximum of 5.519.
        QTest::newRow("100 forward") << "" << 0 << "1=100.0;3=5.519;4=5.000";
        QTest::newRow("5K forward") << "" << 5 << "1=5000.0;3=30.970;4=5.000";
        QTest::newRow("1K after a voltage key solves back")
            << "t4:5;t3:12" << 3 << "1=1347.7;2=722.0";
    }
    void potChoice()
    {
        QFETCH(QString, script);
        QFETCH(int, pot);
        QFETCH(QString, expect);
        QCOMPARE(runScript(w(), "spec", script), QString());
        choosePot(pot);
        QCOMPARE(boxMismatch(w(), "spec", expect), QString());
    }

    void potlistTakesNoKeys()
    {
        giveFocus(potlist());
        // A default combo box would jump to a matching item on a typed key; this list must stay on
        // "100".
        QTest::keyClicks(potlist(), "5");
        QCOMPARE(potlist()->currentText(), QString("100"));
    }
};

VOLTARIS_TEST(TestLm317);
#include "test_lm317.moc"
