/*
 * Exercises the flyback calculator and its schematic window through Qt Test. Each test starts from
 * a window opened by the "zflyback" menu entry in init(). Each ends with cleanup() unloading both
 * windows, so no test inherits another's state. formulas() checks the calculation core directly,
 * examples() drives the boxes named "spec" by script and compares their texts, and the last two
 * tests check where the schematic opens and what it draws.
 */
#include "support/boxscript.h"
#include "support/openfrommenu.h"
#include "support/testmain.h"

#include "psu/flybackcalc.h"
#include "psu/psutil_flyback.h"
#include "psu/psutil_flybacksch.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

class TestFlyback : public QObject {
    Q_OBJECT
    PSUtil_flyback& w() { return FormSlots::get<PSUtil_flyback>(); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(openFromMenu<PSUtil_flyback>("zflyback").visible());
    }
    void cleanup()
    {
        w().unload();
        // The schematic is unloaded as well because schematicOpensOnce opens it and moves it.
        FormSlots::get<PSUtil_flybacksch>().unload();
    }

    void formulas()
    {
        FlybackInputs in;
        in.vinMax = 7.5;
        in.vswSat = 0.05;
        in.vout1Max = 200;
        in.vout1Min = 150;
        in.vf1 = 0.7;
        in.vf2 = 0.25;
        in.np = 7.5;
        in.ns1 = 50;
        in.ns2 = 3;
        FlybackResults r = flyback(in);
        QVERIFY(r.valid);
        // The tolerance covers rounding to three places; 11.792 agrees with (200 + 0.7) × 3 / 50 −
        // 0.25.
        QVERIFY(qAbs(r.vout2Max - 11.792) < 0.0005);
        // 7.45 is vinMax minus vswSat, so the added term is 7.45 × 3 / 7.5 = 2.98, about 14.772 in
        // all.
        QVERIFY(qAbs(r.vout2Rev - (7.45 * 3 / 7.5 + r.vout2Max)) < 1e-12); // from the unrounded VOUT2-Max
        // Zero primary turns must mark the whole result invalid.
        in.np = 0;
        QVERIFY(!flyback(in).valid);
    }

    void examples_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expect");
        // The window opens on the figures formulas() uses: boxes 12 and 15 carry its 11.792 and
        // 14.772, and box 13 is (150 + 0.7) × 3 / 50 − 0.25 = 8.792.
        QTest::newRow("defaults") << "" << "12=11.792;13=8.792;9=37.605;11=249.667;15=14.772";
        QTest::newRow("NS1 of 0") << "t7:0" << "12=---;13=---;9=---;11=---;15=---";
        QTest::newRow("NP cleared") << "t6:" << "12=---;13=---;9=---;11=---;15=---";
        // With NS2 at 0 only the negated 0.25 is left in both outputs.
        QTest::newRow("NS2 of 0") << "t8:0" << "12=-0.250;13=-0.250";
        QTest::newRow("VIN-Min changes nothing") << "t14:99;e14" << "14=99.000;12=11.792;13=8.792;9=37.605;11=249.667;15=14.772";
        // 100 in box 2 gives (100 + 0.7) × 3 / 50 − 0.25 = 5.792 in box 12.
        QTest::newRow("Enter re-formats") << "t2:100;e2" << "2=100.000;12=5.792";
        QTest::newRow("leaving re-formats") << "t5:1;l5" << "5=1.000";
        QTest::newRow("filter refuses sign and letters") << "t8:-6z" << "8=6";
        QTest::newRow("pasted negative NS1") << "p7:-50" << "12=---;9=---";
        QTest::newRow("pasted garbage NP") << "p6:turns" << "12=---;15=---";
        QTest::newRow("pasted number with letters") << "p8:3turns" << "12=11.792";
        // 1e308 in both boxes puts their product past the range of a double, and the result must
        // then read "---" rather than a number.
        QTest::newRow("overflow") << "p2:1e308;p8:1e308" << "12=---";
    }
    void examples()
    {
        QFETCH(QString, script);
        QFETCH(QString, expect);
        // runScript and boxMismatch return an empty string when all went well, so any text they
        // return becomes the failure message.
        QCOMPARE(runScript(w(), "spec", script), QString());
        QCOMPARE(boxMismatch(w(), "spec", expect), QString());
    }

    void resultLook()
    {
        QCOMPARE(w().caption(), QString("Flyback Transformer"));
        QLineEdit* b = w().form()->findChild<QLineEdit*>("spec_9");
        QVERIFY(b->isReadOnly());
        QCOMPARE(b->palette().color(QPalette::Base), QColor(255, 224, 192));
    }

    // Once beside the calculator; a second press neither opens another
    // window nor moves it.
    void schematicOpensOnce()
    {
        auto* button = w().form()->findChild<QPushButton*>("Command1");
        QVERIFY(button);
        PSUtil_flybacksch& sch = FormSlots::get<PSUtil_flybacksch>();
        sch.unload();
        button->click();
        QVERIFY(sch.visible());
        QCOMPARE(sch.caption(), QString("Flyback basic schematic"));
        // The schematic opens level with the calculator and to its right.
        QCOMPARE(sch.top(), w().top());
        QVERIFY(sch.left() > w().left());
        // The window is moved before the second press, so the test can show that the press leaves
        // an open window where it is.
        sch.setTop(900);
        const double left = sch.left();
        button->click();
        QCOMPARE(sch.top(), 900.0);
        QCOMPARE(sch.left(), left);
        // Exactly one drawing widget, so the second press added none.
        QCOMPARE(sch.form()->findChildren<QWidget*>("Picture1").size(), qsizetype(1));
    }

    // The drawing: a white 400 x 283 surface with the circuit in black,
    // the winding dots among it.
    void schematicDrawing()
    {
        QImage img(400, 283, QImage::Format_RGB32);
        // Red marks pixels the drawing never touched; none may remain, so the drawing must cover
        // the whole 400 × 283 surface.
        img.fill(Qt::red);
        {
            // The painter lives in its own block so that it has finished before the pixels are
            // read.
            QPainter p(&img);
            drawFlybackSchematic(p);
        }
        int black = 0, red = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                // A grey level under 60 counts as black.
                if (qGray(c) < 60)
                    ++black;
                if (c == qRgb(255, 0, 0))
                    ++red;
            }
        QCOMPARE(red, 0);     // every pixel drawn
        QVERIFY(black > 1500); // lines, windings, labels
        QVERIFY(qGray(img.pixel(128, 146)) < 60); // the primary's VSW dot
        QVERIFY(qGray(img.pixel(210, 44)) < 60);  // NS1's diode-end dot
    }
};

VOLTARIS_TEST(TestFlyback);
#include "test_flyback.moc"
