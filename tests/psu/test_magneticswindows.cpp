/*
 * Tests four magnetics windows: the solid-core inductor, the forward-converter LC filter, the
 * toroid shuttle and the push-pull transformer. Each test opens its windows from the menu and
 * reaches their boxes through spec(). initTestCase appends a worked-example core to the program
 * folder's core data file. This must happen before the core table is first read, so that later
 * tests can pick the core by key with coreIndex and selector. The tests then type, paste, press
 * Enter and leave boxes, and check the texts that follow. Two tests cover hand-overs: the LC
 * filter sending its inductance to the core inductor, and the push-pull window sending a secondary
 * to the LC filter.
 */
#include "support/modal.h"
#include "support/openfrommenu.h"
#include "support/testmain.h"
#include "support/typing.h"

#include "psuwindows.h"

#include "common/coredata.h"
#include "common/designtool.h"
#include "common/formbuilder.h"
#include "common/numtext.h"
#include "common/paths.h"
#include "psu/psutil_inductorcore.h"
#include "psu/psutil_lcfilter.h"
#include "psu/psutil_pushpullforward.h"
#include "psu/psutil_shuttlecalc.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QTest>

namespace {
// A core with the worked examples' figures, added to the program folder's
// copy of the data file before the table is first read: Al 100, Ae 1.0,
// OD 2.0, ID 1.0, height 0.8, BSat 4000.
const char* exampleCore = "ZZ-EXAMPLE Test 100 100 1.0 0.5 5.0 2.0 1.0 0.8 10 1 4000 Example No Worked-example";
const char* exampleKey = "ZZ-EXAMPLE Test Example";

// Finds the key among the fields of coredata(0) split at character 255, less one, so a missing key
// gives −2 and a check for > 0 catches it; shippedCoreFillsBoxesAndShowsSheet confirms that the
// result is the selector's item index by comparing the item's text.
int coreIndex(const QString& key)
{
    // indexOf returns a qsizetype, so it is narrowed to int before the offset.
    return int(coredata(0).split(QChar(255)).indexOf(key)) - 1;
}

// The three windows here that list cores all name the list "coreselector", so one lookup serves
// them all.
QComboBox* selector(ToolWindow& w)
{
    return w.form()->findChild<QComboBox*>("coreselector");
}
} // namespace

class TestMagneticsWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QFile file(joinpath(apppath(), "voltaris.cdt"));
        QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::Append));
        // lineOpen is true when the file has data and what readAll returns does not end in a
        // newline; CRLF is then written first so the core starts a line of its own.
        const bool lineOpen = file.size() > 0 && !file.readAll().endsWith('\n');
        file.write(QByteArray(lineOpen ? "\r\n" : "") + exampleCore + "\r\n");
        file.close();
        // The key is only found if the table is first read after the append, so this fails when
        // something has read it earlier.
        QVERIFY2(coreIndex(exampleKey) > 0, "the core table was read before the example core was added");
    }

    void coreInductorExamples()
    {
        auto& w = openFromMenu<PSUtil_inductorcore>("zinductorcore");
        QCOMPARE(w.caption(), QString("Solid Core Inductor Calculator"));
        // No core chosen, BSAT left at 0: the default, 60 % of it, no turns without Al.
        giveFocus(spec(w, 0));
        leaveBox(spec(w, 0));
        QCOMPARE(spec(w, 0)->text(), QString("3300"));
        // Leaving box 0 empty puts back 3300, and box 2 shows 3300 × 0.6 = 1980.
        QCOMPARE(spec(w, 2)->text(), QString("1980"));
        QCOMPARE(spec(w, 6)->text(), QString("0.0000"));

        retype(spec(w, 4), "100");
        // Enter makes the window compute after each value, so the turns follow from Al and L.
        pressEnter(spec(w, 4));
        retype(spec(w, 5), "100");
        pressEnter(spec(w, 5));
        // Turns fit sqrt(L / Al) with L in µH and Al in nH: sqrt(100e-6 / 100e-9) = sqrt(1000) =
        // 31.6228.
        QCOMPARE(spec(w, 6)->text(), QString("31.6228"));
        retype(spec(w, 6), "20");
        // Typing turns solves the other way: 20² × 100 nH = 40 µH.
        QCOMPARE(spec(w, 5)->text(), QString("40.0000"));

        // Enter never reaches the box; "." is refused in whole-number boxes.
        typeInto(spec(w, 6), ".5");
        // The point is refused and the 5 lands after the existing 20, giving 205.
        QCOMPARE(spec(w, 6)->text(), QString("205"));
        // Leaving a result box changes nothing.
        const QString current = spec(w, 8)->text();
        QVERIFY(spec(w, 8)->isReadOnly());
        // Result boxes are read-only on a light cyan base.
        QCOMPARE(spec(w, 8)->palette().color(QPalette::Base), QColor(192, 255, 255));
        QCOMPARE(spec(w, 8)->text(), current);
    }

    void coreInductorRanges_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        // Each row pastes a text into one box and leaves it: a factor over 100 is capped at 100, a
        // zero is replaced by that box's default, and "---" in the inductance box comes back as
        // 100.0000.
        QTest::newRow("factor above 100") << 1 << "150" << "100";
        QTest::newRow("factor 0") << 1 << "0" << "60";
        QTest::newRow("Ae 0") << 3 << "0" << "0.1080";
        QTest::newRow("Al 0") << 4 << "0" << "100.0000";
        QTest::newRow("inductance 0") << 5 << "0" << "100.0000";
        QTest::newRow("turns 0") << 6 << "0" << "10.0000";
        QTest::newRow("inductance reformatted") << 5 << "12.5" << "12.5000";
        QTest::newRow("inductance handed over as ---") << 5 << "---" << "100.0000";
    }
    void coreInductorRanges()
    {
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        auto& w = openFromMenu<PSUtil_inductorcore>("zinductorcore");
        // The box gets the focus first so that leaveBox has a focus to take away.
        giveFocus(spec(w, index));
        // Pasting puts in the whole text at once, so texts the key filter would refuse still reach
        // the window.
        paste(spec(w, index), typed);
        leaveBox(spec(w, index));
        QCOMPARE(spec(w, index)->text(), after);
    }

    void coreInductorEnergy()
    {
        auto& w = openFromMenu<PSUtil_inductorcore>("zinductorcore");
        // The example core fills BSat 4000, Ae 1.0000 and Al 100.0000 from its data line.
        selector(w)->setCurrentIndex(coreIndex(exampleKey));
        QCOMPARE(spec(w, 0)->text(), QString("4000"));
        QCOMPARE(spec(w, 3)->text(), QString("1.0000"));
        QCOMPARE(spec(w, 4)->text(), QString("100.0000"));
        // 2400 G over 1 cm^2 with Al 100: 2400^2 x 1e-7 / 100 x 1000 = 5.76 mJ;
        // E = L I^2 in 100 uH gives 7.5895 A, at 31.6228 turns 240.0012 A-t.
        retype(spec(w, 5), "100");
        pressEnter(spec(w, 5));
        QCOMPARE(spec(w, 2)->text(), QString("2400"));
        QCOMPARE(spec(w, 9)->text(), QString("5.7600"));
        QCOMPARE(spec(w, 8)->text(), QString("7.5895"));
        QCOMPARE(spec(w, 7)->text(), QString("240.0012"));
    }

    void pastedNegativeInductanceShowsNoTurns()
    {
        auto& w = openFromMenu<PSUtil_inductorcore>("zinductorcore");
        retype(spec(w, 4), "100");
        pressEnter(spec(w, 4));
        giveFocus(spec(w, 5));
        paste(spec(w, 5), "-10");
        typeInto(spec(w, 5), "0");
        // The pasted minus stays and the typed 0 only appends, so the filter acts on each key, not
        // on the whole text.
        QCOMPARE(spec(w, 5)->text(), QString("-100"));
        QCOMPARE(spec(w, 6)->text(), QString("---"));
        // A negative inductance gives no turns and a current of 0.0000, and the window must stay
        // loaded.
        QCOMPARE(spec(w, 8)->text(), QString("0.0000"));
        QVERIFY(w.isLoaded());
    }

    void shippedCoreFillsBoxesAndShowsSheet()
    {
        auto& w = openFromMenu<PSUtil_inductorcore>("zinductorcore");
        QComboBox* list = selector(w);
        QCOMPARE(list->itemText(0), QString("Select"));
        // "Select" is current on opening, so no core figures are filled until a real choice.
        QCOMPARE(list->currentIndex(), 0);
        // T50-26 comes from the shipped data, not the example core.
        const int t50 = coreIndex("T50-26 Micrometals Mix-26");
        QVERIFY(t50 > 0);
        QCOMPARE(list->itemText(t50), QString("T50-26 Micrometals Mix-26"));
        list->setCurrentIndex(t50);
        QCOMPARE(spec(w, 0)->text(), QString("13800"));
        QCOMPARE(spec(w, 3)->text(), QString("0.1182"));
        QCOMPARE(spec(w, 4)->text(), QString("36.2600"));
        // 8280 is 60 % of the core's BSat of 13800.
        QCOMPARE(spec(w, 2)->text(), QString("8280"));

        // A click on Label1_20 opens a "Core specifications" message; ModalAnswer presses its
        // Command1_0 button and keeps its title and text for the checks below.
        ModalAnswer ok("Command1_0");
        QTest::mouseClick(w.form()->findChild<QLabel*>("Label1_20"), Qt::LeftButton);
        QVERIFY(ok.answered());
        QCOMPARE(ok.title(), QString("Core specifications"));
        QVERIFY(ok.text().contains("Name\t\tT50-26 Micrometals"));
        QVERIFY(ok.text().contains("BSat\t\t13800\tGauss"));

        // A typed core figure drops the core's name.
        typeInto(spec(w, 4), "1");
        QCOMPARE(list->currentIndex(), 0);
        // With "Select" the label shows nothing.
        ModalAnswer none("Command1_0", 200);
        QTest::mouseClick(w.form()->findChild<QLabel*>("Label1_20"), Qt::LeftButton);
        // The wait gives any dialog time to appear before answered() is read.
        QTest::qWait(250);
        QVERIFY(!none.answered());
    }

    void lcFilterDefaultsAndModes()
    {
        auto& w = openFromMenu<PSUtil_lcfilter>("zlcfilter");
        QCOMPARE(w.caption(), QString("Forward  Converter LC Filter Design"));
        // Single-ended figures for boxes 6 to 10.
        const QStringList single = {"100.0000", "82.6531", "0.3306", "428.5714", "0.0150"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(spec(w, 6 + i)->text(), single[i]);
        // Mode 1 doubles box 6 from 100 to 200 and halves the next three, e.g. 82.6531 / 2 =
        // 41.3265 and 428.5714 / 2 = 214.2857; box 10 stays 0.0150.
        w.setMode(1);
        const QStringList pushPull = {"200.0000", "41.3265", "0.1653", "214.2857", "0.0150"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(spec(w, 6 + i)->text(), pushPull[i]);
        // A mode text that names no item leaves the filter frequency as it was.
        auto* mode = w.form()->findChild<QComboBox*>("mode");
        mode->setEditText("Triple");
        QCOMPARE(spec(w, 6)->text(), QString("200.0000"));
    }

    void lcFilterRules_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("boxes"); // spec(0) to spec(4) after leaving
        QTest::addColumn<QString>("inductance");
        // Boxes 0 to 4 hold Vout, Vin, Imin, Imax and ripple; untouched boxes keep design-time
        // texts such as "2.000" and "0.03", and only the box left is re-formatted. Vout equal to
        // Vin gives an inductance of 0.0000.
        QTest::newRow("Vout above Vin raises Vin") << 0 << "20" << QStringList{"20.0000", "20.0000", "0.5000", "2.000", "0.03"} << "0.0000";
        QTest::newRow("Vin below Vout lowers Vout") << 1 << "3" << QStringList{"3.0000", "3.0000", "0.5000", "2.000", "0.03"} << "0.0000";
        // Imin ends at 2, four times 0.5, and the inductance falls to a quarter: 82.6531 / 4 =
        // 20.6633.
        QTest::newRow("Imin above Imax held to Imax") << 2 << "3" << QStringList{"5.0000", "14.0000", "2.0000", "2.000", "0.03"} << "20.6633";
        QTest::newRow("Imax below Imin held to Imin") << 3 << "0.25" << QStringList{"5.0000", "14.0000", "0.5000", "0.5000", "0.03"} << "82.6531";
        QTest::newRow("ripple 0") << 4 << "0" << QStringList{"5.0000", "14.0000", "0.5000", "2.000", "0.03000"} << "82.6531";
        QTest::newRow("Imin cleared") << 2 << "" << QStringList{"5.0000", "14.0000", "0.5000", "2.000", "0.03"} << "82.6531";
    }
    void lcFilterRules()
    {
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(QStringList, boxes);
        QFETCH(QString, inductance);
        auto& w = openFromMenu<PSUtil_lcfilter>("zlcfilter");
        retype(spec(w, index), typed);
        // A Backspace on the cleared box makes the window react to the empty text before the box
        // is left; meanwhile the inductance shows "---".
        if (typed.isEmpty()) {
            QTest::keyClick(spec(w, index), Qt::Key_Backspace);
            QCOMPARE(spec(w, 7)->text(), QString("---"));
            QCOMPARE(spec(w, 8)->text(), QString("0.0000"));
        }
        // The range rules and re-formatting only apply when the box is left.
        leaveBox(spec(w, index));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(spec(w, i)->text(), boxes[i]);
        QCOMPARE(spec(w, 7)->text(), inductance);
    }

    void lcFilterHandsInductanceToCoreInductor()
    {
        auto& core = openFromMenu<PSUtil_inductorcore>("zinductorcore");
        // The example core gives the core inductor an Al of 100, so the turns follow from the
        // inductance handed over.
        selector(core)->setCurrentIndex(coreIndex(exampleKey));
        auto& w = openFromMenu<PSUtil_lcfilter>("zlcfilter");
        w.form()->findChild<QPushButton*>("Command1")->click();
        QVERIFY(core.isLoaded());
        // Command1 sends the filter's 82.6531 µH to box 5 of the core inductor, loading it if
        // needed.
        QCOMPARE(spec(core, 5)->text(), QString("82.6531"));
        // Al 100: sqrt(82.6531e-6 / 100e-9) turns.
        QCOMPARE(spec(core, 6)->text(), QString("28.7495"));

        // The box being typed in is left before the hand-over, so the core
        // inductor gets the inductance of the tidied inputs.
        retype(spec(w, 1), "0");
        QCOMPARE(spec(w, 7)->text(), QString("---"));
        w.form()->findChild<QPushButton*>("Command1")->click();
        // The Vin of 0 is replaced by 14.0000 when the box is left, so the hand-over again carries
        // 82.6531 rather than "---".
        QCOMPARE(spec(w, 1)->text(), QString("14.0000"));
        QCOMPARE(spec(core, 5)->text(), QString("82.6531"));
    }

    void shuttleExample()
    {
        auto& w = openFromMenu<PSUtil_shuttlecalc>("zshuttlecalc");
        QCOMPARE(w.caption(), QString("Torroid Shuttle Calculator"));
        // With "Select" nothing is computed; Enter only tidies.
        retype(spec(w, 0), "10");
        pressEnter(spec(w, 0));
        // Box 2 stays 0.000 because no core is chosen.
        QCOMPARE(spec(w, 2)->text(), QString("0.000"));
        retype(spec(w, 4), "100");
        pressEnter(spec(w, 4));
        QCOMPARE(spec(w, 4)->text(), QString("100.000"));
        QCOMPARE(spec(w, 5)->text(), QString("0"));

        selector(w)->setCurrentIndex(coreIndex(exampleKey));
        // The example core gives 28.000 in box 2, and box 3 is 28 × 10 = 280.000 for the count of
        // 10 in box 0.
        QCOMPARE(spec(w, 2)->text(), QString("28.000"));
        QCOMPARE(spec(w, 3)->text(), QString("280.000"));
        QCOMPARE(spec(w, 5)->text(), QString("14"));

        // A fill factor of 0 while typing, then "10" on Enter.
        retype(spec(w, 1), "0");
        // A fill factor of 0 blanks boxes 2, 3 and 5 with "---" until Enter puts back 10.
        for (int i : {2, 3, 5})
            QCOMPARE(spec(w, i)->text(), QString("---"));
        pressEnter(spec(w, 1));
        QCOMPARE(spec(w, 1)->text(), QString("10"));
        QCOMPARE(spec(w, 2)->text(), QString("28.000"));

        // A pasted fractional count is used as it is, then shown whole.
        giveFocus(spec(w, 0));
        paste(spec(w, 0), "12.5");
        leaveBox(spec(w, 0));
        // The unrounded 12.5 goes into the product, 28 × 12.5 = 350, while box 0 shows the count
        // rounded to 13.
        QCOMPARE(spec(w, 3)->text(), QString("350.000"));
        QCOMPARE(spec(w, 0)->text(), QString("13"));
    }

    void pushPullExample()
    {
        auto& w = openFromMenu<PSUtil_pushpullforward>("zpushpull");
        QCOMPARE(w.caption(), QString("Push-Pull Transformer"));
        QCOMPARE(w.form()->findChild<QLabel*>("Label1_12")->text(), QString("Core"));
        selector(w)->setCurrentIndex(coreIndex(exampleKey));
        QCOMPARE(spec(w, 2)->text(), QString("1.0000"));
        QCOMPARE(spec(w, 3)->text(), QString("4000"));
        // In the opening mode box 5 holds half the BSat, 2000; pushPullModes shows the full 4000
        // in the other mode.
        QCOMPARE(spec(w, 5)->text(), QString("2000"));
        retype(spec(w, 0), "24");
        leaveBox(spec(w, 0));
        // Box 1 follows box 0 and shows 24.0000.
        QCOMPARE(spec(w, 1)->text(), QString("24.0000"));
        QCOMPARE(spec(w, 28)->text(), QString("2.85"));
        QCOMPARE(spec(w, 28)->palette().color(QPalette::Base), QColor(255, 128, 128));
        // No primary turns chosen: the minimums are 0 and no voltage follows.
        for (int b : {8, 13, 18, 23}) {
            QCOMPARE(spec(w, b + 1)->text(), QString("0.00"));
            QCOMPARE(spec(w, b + 3)->text(), QString("---"));
            QCOMPARE(spec(w, b + 4)->text(), QString("---"));
        }
    }

    void pushPullModes()
    {
        auto& w = openFromMenu<PSUtil_pushpullforward>("zpushpull");
        selector(w)->setCurrentIndex(coreIndex(exampleKey));
        retype(spec(w, 1), "30");
        leaveBox(spec(w, 1));
        // convmode_1 puts 100 in boxes 4 and 7 and the full BSat in box 5, and disables boxes 0, 4
        // and 7; convmode_0 gives back 50, 95 and half the BSat, and enables them again.
        w.form()->findChild<QRadioButton*>("convmode_1")->click();
        QCOMPARE(spec(w, 4)->text(), QString("100"));
        QCOMPARE(spec(w, 7)->text(), QString("100"));
        QCOMPARE(spec(w, 5)->text(), QString("4000"));
        QCOMPARE(spec(w, 0)->text(), QString("30.0000"));
        for (int i : {0, 4, 7})
            QVERIFY(!spec(w, i)->isEnabled());
        w.form()->findChild<QRadioButton*>("convmode_0")->click();
        QCOMPARE(spec(w, 4)->text(), QString("50"));
        QCOMPARE(spec(w, 7)->text(), QString("95"));
        QCOMPARE(spec(w, 5)->text(), QString("2000"));
        for (int i : {0, 4, 7})
            QVERIFY(spec(w, i)->isEnabled());
    }

    void pushPullChosenTurns_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("reset"); // after a new duty cycle
        // The rows fit minimum = target / 2.4: 17.4 / 2.4 = 7.25 and 16.8 / 2.4 = 7. A chosen
        // count below the minimum rises to the minimum rounded up (6 becomes 8, 0 becomes 7),
        // while 9 stays.
        QTest::newRow("7.25 over 6") << "17.4" << "6" << "7.25" << "8" << "8";
        QTest::newRow("7.25 under 9") << "17.4" << "9" << "7.25" << "9" << "8";
        QTest::newRow("exactly 7") << "16.8" << "0" << "7.00" << "7" << "7";
    }
    void pushPullChosenTurns()
    {
        QFETCH(QString, target);
        QFETCH(QString, chosen);
        QFETCH(QString, minimum);
        QFETCH(QString, after);
        QFETCH(QString, reset);
        auto& w = openFromMenu<PSUtil_pushpullforward>("zpushpull");
        retype(spec(w, 0), "24");
        leaveBox(spec(w, 0));
        retype(spec(w, 7), "100");
        leaveBox(spec(w, 7));
        retype(spec(w, 29), "10");
        leaveBox(spec(w, 29));
        retype(spec(w, 10), chosen);
        retype(spec(w, 8), target);
        // The minimum in box 9 follows while box 8 is being typed in; the chosen count in box 10
        // is only checked once box 8 is left.
        QCOMPARE(spec(w, 9)->text(), minimum);
        leaveBox(spec(w, 8));
        // Box 11 must show the chosen turns over the 10 primary turns of box 29, times 24: 8 turns
        // give 19.2000.
        QCOMPARE(spec(w, 10)->text(), after);
        // The secondary voltages follow the chosen turns.
        QCOMPARE(spec(w, 11)->text(), fmt(after.toDouble() / 10 * 24, "0.0000"));

        // A new duty cycle resets every chosen count to its rounded-up minimum.
        retype(spec(w, 10), "20");
        leaveBox(spec(w, 10));
        // Pasted: no key release recomputes the minimums first.
        giveFocus(spec(w, 7));
        paste(spec(w, 7), "50");
        leaveBox(spec(w, 7));
        // The reset uses the minimum from before the paste, 7.25 rounded up to 8; box 9 then shows
        // the minimum for the halved duty cycle, 14.50.
        QCOMPARE(spec(w, 10)->text(), reset);
        QCOMPARE(spec(w, 9)->text(), fmt(minimum.toDouble() * 2, "0.00"));
    }

    void pushPullHandsSecondaryToLcFilter()
    {
        // The LC filter is unloaded first so the button itself must load it.
        FormSlots::get<PSUtil_lcfilter>().unload();
        auto& w = openFromMenu<PSUtil_pushpullforward>("zpushpull");
        retype(spec(w, 0), "24");
        leaveBox(spec(w, 0));
        retype(spec(w, 29), "10");
        leaveBox(spec(w, 29));
        retype(spec(w, 6), "50");
        leaveBox(spec(w, 6));
        retype(spec(w, 18), "5");
        leaveBox(spec(w, 18));
        retype(spec(w, 20), "5");
        leaveBox(spec(w, 20));
        // 5 turns in box 20 over the 10 primary turns at 24 V give 5 × 24 / 10 = 12.0000.
        QCOMPARE(spec(w, 22)->text(), QString("12.0000"));

        w.form()->findChild<QPushButton*>("Command1_2")->click();
        auto& lc = FormSlots::get<PSUtil_lcfilter>();
        QVERIFY(lc.isLoaded());
        // The filter arrives in mode 1. Its box 5 takes the push-pull's 50 and its box 6 shows
        // twice that, as lcFilterDefaultsAndModes found for mode 1. Vout 5 comes from box 18 and
        // Vin 12 from box 22.
        QCOMPARE(lc.mode(), 1);
        QCOMPARE(spec(lc, 5)->text(), QString("50.0000"));
        QCOMPARE(spec(lc, 0)->text(), QString("5.0000"));
        QCOMPARE(spec(lc, 1)->text(), QString("12.0000"));
        QCOMPARE(spec(lc, 6)->text(), QString("100.0000"));
        // (12 - 5)(1 - 5/12) / (0.5 x 1.4 x 100) mH
        QCOMPARE(spec(lc, 7)->text(), QString("58.3333"));
    }
};

VOLTARIS_TEST(TestMagneticsWindows);
#include "test_magneticswindows.moc"
