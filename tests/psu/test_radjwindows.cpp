/*
 * Checks the power-supply calculator windows opened from the main menu, mostly the four Radj
 * windows for the 7621 and 8657 boards. openRadj opens one by board index. spec(w, n) reaches its
 * boxes: 0 is Vout and 2 the read-only Radj result. retype, pressEnter, leaveBox and paste drive
 * them as a user would. The tests compare result texts and colours after typing, slider moves and
 * opening, check the limits applied on Enter or on leaving, and count pixels of the last window's
 * advice picture.
 */
#include "support/openfrommenu.h"
#include "support/testmain.h"
#include "support/typing.h"

#include "psuwindows.h"

#include "app/a_main.h"
#include "common/designtool.h"
#include "common/formbuilder.h"
#include "psu/psutil_7621.h"
#include "psu/psutil_8657a.h"
#include "psu/psutil_8657b.h"
#include "psu/psutil_8657c.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSlider>
#include <QTest>

namespace {
// Maps 0, 1 and 2 to the 7621, 8657a and 8657b windows; any other index opens the 8657c Radj+Vadj
// window, which the tests pass as 3.
DesignTool& openRadj(int board)
{
    switch (board) {
    case 0:
        return openFromMenu<PSUtil_7621>("zrvm7621");
    case 1:
        return openFromMenu<PSUtil_8657a>("z8657u1");
    case 2:
        return openFromMenu<PSUtil_8657b>("z8657u2");
    default:
        return openFromMenu<PSUtil_8657c>("z8657u3");
    }
}
} // namespace

class TestRadjWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyWindowOpensFromItsMenuItem_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::newRow("core inductor") << "zinductorcore" << "Solid Core Inductor Calculator";
        QTest::newRow("LC filter") << "zlcfilter" << "Forward  Converter LC Filter Design";
        QTest::newRow("shuttle") << "zshuttlecalc" << "Torroid Shuttle Calculator";
        QTest::newRow("push-pull") << "zpushpull" << "Push-Pull Transformer";
        QTest::newRow("7621") << "zrvm7621" << "RVM7621 Radj";
        QTest::newRow("8657a") << "z8657u1" << "RVM8657 Radj (Standard)";
        QTest::newRow("8657b") << "z8657u2" << "RVM8657 Radj (45-80V Option)";
        QTest::newRow("8657c") << "z8657u3" << "RVM8657 Radj (Standard:  Radj+Vadj)";
    }
    void everyWindowOpensFromItsMenuItem()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        // Finds the menu action by object name and fires it as a click would.
        auto* action = mainWindow().menuBar()->findChild<QAction*>(item);
        QVERIFY(action);
        action->trigger();
        ToolWindow* opened = nullptr;
        // Keeps the loaded window whose caption matches the row, so each row proves its own item
        // opened its own window.
        for (ToolWindow* w : FormSlots::all())
            if (w->isLoaded() && w->caption() == caption)
                opened = w;
        QVERIFY(opened);
        QVERIFY(opened->formIfLoaded()->isVisible());
        // Unload so no window from this row is still loaded for the next.
        opened->unload();
    }

    void sliderWindowsTyped_data()
    {
        QTest::addColumn<int>("board");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("radj");
        // Typing alone recomputes Radj; low-end voltages read "Open" and high-end ones "Ground"
        // instead of a resistance.
        QTest::newRow("7621 170 V") << 0 << "170" << "55.887";
        QTest::newRow("7621 150 V") << 0 << "150" << "346.580";
        QTest::newRow("7621 142.65 V") << 0 << "142.65" << "Open";
        QTest::newRow("7621 199.975 V") << 0 << "199.975" << "Ground";
        QTest::newRow("8657a 175 V") << 1 << "175" << "32.397";
        QTest::newRow("8657b 60 V") << 2 << "60" << "61.675";
        QTest::newRow("8657b 45.296 V") << 2 << "45.296" << "Open";
    }
    void sliderWindowsTyped()
    {
        QFETCH(int, board);
        QFETCH(QString, typed);
        QFETCH(QString, radj);
        DesignTool& w = openRadj(board);
        retype(spec(w, 0), typed);
        QCOMPARE(spec(w, 2)->text(), radj);
        // Every row expects the same cyan background on the result box.
        QCOMPARE(spec(w, 2)->palette().color(QPalette::Base), QColor(128, 255, 255));
        QVERIFY(spec(w, 2)->isReadOnly());
    }

    void limitsOnEnter()
    {
        DesignTool& w = openRadj(0);
        // On the 7621, box 1 is a read-only computed 9.746.
        QCOMPARE(spec(w, 1)->text(), QString("9.746"));
        QVERIFY(spec(w, 1)->isReadOnly());
        // While typing, 120 stays as typed even below the range, and Radj shows Open.
        retype(spec(w, 0), "120");
        QCOMPARE(spec(w, 0)->text(), QString("120"));
        QCOMPARE(spec(w, 2)->text(), QString("Open"));
        // Enter clamps to the 7621's lower limit, 142.500.
        pressEnter(spec(w, 0));
        QCOMPARE(spec(w, 0)->text(), QString("142.500"));
        QCOMPARE(spec(w, 2)->text(), QString("Open"));
        retype(spec(w, 0), "250");
        // In this window leaving also clamps: 250 becomes the upper limit 200.000, giving Ground.
        leaveBox(spec(w, 0));
        QCOMPARE(spec(w, 0)->text(), QString("200.000"));
        QCOMPARE(spec(w, 2)->text(), QString("Ground"));
    }

    void sliders_data()
    {
        QTest::addColumn<int>("board");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("vout");
        QTest::addColumn<QString>("radj");
        // Inside the range the position is tenths of a volt (1700 gives 170.000); the end
        // positions show each board's limit instead, as 2010 gives 200.796 on the 8657a.
        QTest::newRow("7621 170 V") << 0 << 1700 << "170.000" << "55.887";
        QTest::newRow("8657a right end") << 1 << 2010 << "200.796" << "Ground";
        QTest::newRow("8657a 175 V") << 1 << 1750 << "175.000" << "32.397";
        QTest::newRow("8657a left end") << 1 << 1510 << "151.032" << "Open";
        QTest::newRow("8657b right end") << 2 << 826 << "82.558" << "Ground";
        QTest::newRow("8657b left end") << 2 << 452 << "45.296" << "Open";
    }
    void sliders()
    {
        QFETCH(int, board);
        QFETCH(int, position);
        QFETCH(QString, vout);
        QFETCH(QString, radj);
        DesignTool& w = openRadj(board);
        auto* slider = w.form()->findChild<QSlider*>("vset");
        QVERIFY(slider);
        // The value change rewrites box 0 and recomputes Radj with no further step.
        slider->setValue(position);
        QCOMPARE(spec(w, 0)->text(), vout);
        QCOMPARE(spec(w, 2)->text(), radj);
    }

    void openingShowsTheDefaultsResult_data()
    {
        QTest::addColumn<int>("board");
        QTest::addColumn<QString>("vout");
        QTest::addColumn<QString>("radj");
        // Each window opens on the result for its default Vout; only the 8657b's default gives a
        // resistance.
        QTest::newRow("7621") << 0 << "142.500" << "Open";
        QTest::newRow("8657a") << 1 << "151.032" << "Open";
        QTest::newRow("8657b") << 2 << "49.296" << "334.324";
    }
    void openingShowsTheDefaultsResult()
    {
        QFETCH(int, board);
        QFETCH(QString, vout);
        QFETCH(QString, radj);
        DesignTool& w = openRadj(board);
        QCOMPARE(spec(w, 0)->text(), vout);
        QCOMPARE(spec(w, 2)->text(), radj);
    }

    void vadjWindow_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("radj");
        QTest::addColumn<QColor>("color");
        // Index -1 types nothing and checks the defaults. Green goes with a resistance or
        // "Radj=Open", red with "Negative".
        QTest::newRow("defaults") << -1 << "" << "144.381" << QColor(0, 255, 0);
        QTest::newRow("Vadj 1 V") << 1 << "1.0" << "Negative" << QColor(255, 0, 0);
        QTest::newRow("Vout 151 V") << 0 << "151.0" << "Radj=Open" << QColor(0, 255, 0);
        // The 8657c computes on the unclamped text while typing, so 250 gives Negative before any
        // Enter.
        QTest::newRow("Vout 250 V while typing") << 0 << "250" << "Negative" << QColor(255, 0, 0);
    }
    void vadjWindow()
    {
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(QString, radj);
        QFETCH(QColor, color);
        DesignTool& w = openRadj(3);
        if (index >= 0)
            retype(spec(w, index), typed);
        QCOMPARE(spec(w, 2)->text(), radj);
        QCOMPARE(spec(w, 2)->palette().color(QPalette::Base), color);
    }

    void vadjLimitsOnEnterOnly()
    {
        DesignTool& w = openRadj(3);
        retype(spec(w, 0), "250");
        QCOMPARE(spec(w, 0)->text(), QString("250"));
        pressEnter(spec(w, 0));
        // Enter clamps 250 to 200.796, the same upper end the 8657a slider reaches.
        QCOMPARE(spec(w, 0)->text(), QString("200.796"));
        retype(spec(w, 1), "9");
        pressEnter(spec(w, 1));
        // Vadj 9 clamps to 5.500 on Enter.
        QCOMPARE(spec(w, 1)->text(), QString("5.500"));
        retype(spec(w, 0), "5");
        // Unlike the 7621 window, leaving only re-formats: 5 becomes 5.000, and Enter then lifts
        // it to the lower limit 75.000.
        leaveBox(spec(w, 0));
        QCOMPARE(spec(w, 0)->text(), QString("5.000"));
        pressEnter(spec(w, 0));
        QCOMPARE(spec(w, 0)->text(), QString("75.000"));
        // Leaving re-formats without limits.
        retype(spec(w, 1), "7");
        leaveBox(spec(w, 1));
        QCOMPARE(spec(w, 1)->text(), QString("7.000"));
    }

    void vadjZeroDivisor()
    {
        // 1.24 + 1208 x 0.124 V: the bottom resistor's current is all
        // supplied by the top one.
        DesignTool& w = openRadj(3);
        // Focus first so the paste goes into box 0.
        giveFocus(spec(w, 0));
        // 1208 x 0.124 = 149.792, plus 1.24 gives exactly 151.032.
        paste(spec(w, 0), "151.032");
        QCOMPARE(spec(w, 2)->text(), QString("Negative"));
        QCOMPARE(spec(w, 2)->palette().color(QPalette::Base), QColor(255, 0, 0));
    }

    void vadjAdvicePicture()
    {
        DesignTool& w = openRadj(3);
        // Picture1 holds the advice drawing as a pixmap.
        auto* picture = w.form()->findChild<QLabel*>("Picture1");
        QVERIFY(picture);
        const QImage img = picture->pixmap().toImage();
        QCOMPARE(img.size(), QSize(340, 240));
        int ink = 0, red = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                ink += c != Qt::white;
                // Red needs red above 200 with green and blue below 80, so pale tints and blended
                // edges do not count.
                red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        // The thresholds only ask for a drawing with some red warning text in it, not exact
        // pixels.
        QVERIFY(ink > 2000);
        QVERIFY(red > 50); // the Vbias warning
    }
};

VOLTARIS_TEST(TestRadjWindows);
#include "test_radjwindows.moc"
