/*
 * Exercises the resistor divider window. Its four boxes hold R1 and R2 in kilohms, then Vin and
 * Vout. A radio button marks one of the four as the dependent quantity. At the defaults Vout = 5 ×
 * 1 / (2 + 1) = 1.6667. The cases type or paste into a box and compare all four texts joined by
 * spaces. They also check when an impossible entry is repaired, call dividerRepair directly and
 * answer the resistor picker dialog.
 */
#include "support/modal.h"
#include "support/resistorchoice.h"
#include "support/testmain.h"
#include "support/typing.h"

#include "components/dividercalc.h"
#include "components/rlc_rdivider1.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

class TestRdivider : public QObject {
    Q_OBJECT
    RLC_rdivider1& w() { return FormSlots::get<RLC_rdivider1>(); }
    QLineEdit* spec(int i) { return boxNamed(w(), "spec_" + QString::number(i)); }
    QString texts()
    {
        QStringList t;
        for (int i = 0; i < 4; ++i)
            t << spec(i)->text();
        return t.join(u' ');
    }
    // Clicks lockedval_k, making spec_k the box computed from the other three.
    void lock(int k) { QTest::mouseClick(w().form()->findChild<QRadioButton*>("lockedval_" + QString::number(k)), Qt::LeftButton); }

private Q_SLOTS:
    void init()
    {
        popup(QStringLiteral("RLC_rdivider1"));
        QVERIFY(w().visible());
    }
    void cleanup() { w().unload(); }

    void start()
    {
        QCOMPARE(w().caption(), QString("Resistor Divider"));
        QCOMPARE(texts(), QString("2.0000 1.0000 5.0000 1.6667"));
        QVERIFY(spec(3)->isReadOnly());
        QVERIFY(!spec(0)->isReadOnly());
    }

    // Typing into one box with a chosen dependent quantity; the four boxes after.
    void solve_data()
    {
        QTest::addColumn<int>("dependent");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expect");
        // Vout = 12 × 1 / 3 = 4. R1 = R2 × (Vin / Vout − 1) gives 1 × (5 − 1) = 4, and with Vout
        // 10 it gives 1 × (0.5 − 1) = −0.5.
        QTest::newRow("Vout from Vin") << 3 << 2 << "12" << "2.0000 1.0000 12 4.0000";
        QTest::newRow("R1 from Vout") << 0 << 3 << "1" << "4.0000 1.0000 5.0000 1";
        QTest::newRow("R1 over Vin goes negative") << 0 << 3 << "10" << "-0.5000 1.0000 5.0000 10";
        // R2 = R1 × Vout / (Vin − Vout) uses the rounded 1.6667 and gives 2.0001. Vin = Vout × (R1
        // + R2) / R2 likewise gives 3.3334.
        QTest::newRow("R2 from R1") << 1 << 0 << "4" << "4 2.0001 5.0000 1.6667";
        QTest::newRow("Vin from R2") << 2 << 1 << "2" << "2.0000 2 3.3334 1.6667";
        // The filter leaves 3.5, so Vout = 5 / 4.5 = 1.1111.
        QTest::newRow("minus and letters refused") << 3 << 0 << "-3a.5" << "3.5 1.0000 5.0000 1.1111";
    }
    void solve()
    {
        QFETCH(int, dependent);
        QFETCH(int, box);
        QFETCH(QString, keys);
        lock(dependent);
        retype(spec(box), keys);
        QTEST(texts(), "expect");
    }

    void repairWaitsForEnter()
    {
        lock(0);
        // An emptied Vout shows --- in R1, and Vout 2 gives R1 = 5 / 2 − 1 = 1.5. A typed 0 waits
        // for Enter, which raises it to 0.0001 so that R1 = 5 / 0.0001 − 1 = 49999.
        retype(spec(3), "");
        QTest::keyClick(spec(3), Qt::Key_Backspace);
        QCOMPARE(spec(3)->text(), QString());
        QCOMPARE(spec(0)->text(), QString("---"));
        QTest::keyClicks(spec(3), "2");
        QCOMPARE(texts(), QString("1.5000 1.0000 5.0000 2"));
        retype(spec(3), "0");
        QCOMPARE(spec(3)->text(), QString("0"));
        QCOMPARE(spec(0)->text(), QString("---"));
        pressEnter(spec(3));
        QCOMPARE(texts(), QString("49999.0000 1.0000 5.0000 0.0001"));
        // leaving the box repairs as well
        retype(spec(3), "0");
        leaveBox(spec(3));
        QCOMPARE(texts(), QString("49999.0000 1.0000 5.0000 0.0001"));
    }

    void repairOfAnotherBoxIsAtOnce()
    {
        lock(1);
        retype(spec(2), "2");
        pressEnter(spec(2));
        // With R2 dependent, a Vout equal to Vin repairs Vin, the other box, at once to 2.0001.
        // Then R2 = 2 × 2 / 0.0001 = 40000.
        retype(spec(3), "2");
        QCOMPARE(texts(), QString("2.0000 40000.0000 2.0001 2"));
        // Vin typed equal to Vout waits in its own box
        retype(spec(2), "2"); // leaving Vout wrote it as 2.0000
        QCOMPARE(texts(), QString("2.0000 --- 2 2.0000"));
        pressEnter(spec(2));
        QCOMPARE(texts(), QString("2.0000 40000.0000 2.0001 2.0000"));
    }

    void pastedGarbage_data()
    {
        QTest::addColumn<int>("dependent");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        // With R2 at 0.0001, Vout = 5 × 0.0001 / (−1 + 0.0001) ≈ −0.0005.
        QTest::newRow("negative R1") << 3 << 0 << "-1" << "-0.0005"; // R2 repaired to 0.0001
        QTest::newRow("letters in Vin") << 3 << 2 << "abc" << "0.0000";
        QTest::newRow("empty R2 with Vin dependent") << 2 << 1 << "" << "---";
        // R1 = 1e308 × (5 / 1.6667 − 1) overflows, and the box shows --- instead.
        QTest::newRow("huge R2") << 0 << 1 << "1e308" << "---";
    }
    void pastedGarbage()
    {
        QFETCH(int, dependent);
        QFETCH(int, box);
        QFETCH(QString, text);
        lock(dependent);
        giveFocus(spec(box));
        paste(spec(box), text);
        QTEST(spec(dependent)->text(), "result");
        leaveBox(spec(box));
        for (int i = 0; i < 4; ++i) {
            QVERIFY(!spec(i)->text().contains("nan", Qt::CaseInsensitive));
            QVERIFY(!spec(i)->text().contains("inf", Qt::CaseInsensitive));
        }
    }

    void repairsAsTheTableSays()
    {
        // dividerRepair takes the dependent index and {R1, R2, Vin, Vout}. It returns the box to
        // repair and its new value, or box -1 when nothing needs repair. A zero Vout becomes
        // 0.0001, and a Vin equal to Vout becomes 2.0001. A zero or negative R2 is the box picked.
        DividerRepair r = dividerRepair(0, {2, 1, 5, 0});
        QCOMPARE(r.box, 3);
        QCOMPARE(r.value, 0.0001);
        r = dividerRepair(1, {2, 1, 2, 2});
        QCOMPARE(r.box, 2);
        QCOMPARE(r.value, 2.0001);
        QCOMPARE(dividerRepair(2, {2, 0, 5, 1}).box, 1);
        QCOMPARE(dividerRepair(3, {1, -1, 5, 1}).box, 1);
        QCOMPARE(dividerRepair(3, {2, 1, 5, 1}).box, -1);
    }

    void pickerWritesKiloOhms()
    {
        giveFocus(spec(0));
        {
            ModalAnswer a("OKButton");
            // 4,750 ohms from the 1% list is written as 4.7500 kilohms, so Vout = 5 × 1 / 5.75 =
            // 0.8696.
            a.setBeforePress(chooseValue("R=1%", "  4,750"));
            QTest::mouseDClick(spec(0), Qt::LeftButton);
            QVERIFY(a.answered());
        }
        QCOMPARE(texts(), QString("4.7500 1.0000 5.0000 0.8696"));
        {
            // Closing the picker with Command1 writes nothing into R2.
            ModalAnswer a("Command1");
            a.setBeforePress(chooseValue("R=5%", "  4,700"));
            QTest::mouseDClick(spec(1), Qt::LeftButton);
            QVERIFY(a.answered());
        }
        QCOMPARE(texts(), QString("4.7500 1.0000 5.0000 0.8696"));
    }

    void doubleClickOnVoltageDoesNothing()
    {
        // The answer is set to wait 300 ms, inside the 400 ms wait, so a dialog opened by either
        // double-click would be answered and caught.
        ModalAnswer a("Command1", 300);
        QTest::mouseDClick(spec(2), Qt::LeftButton);
        QTest::mouseDClick(spec(3), Qt::LeftButton);
        QTest::qWait(400);
        QVERIFY(!a.answered());
        QCOMPARE(texts(), QString("2.0000 1.0000 5.0000 1.6667"));
    }
};

VOLTARIS_TEST(TestRdivider);
#include "test_rdivider.moc"
