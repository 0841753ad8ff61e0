/*
 * Drives the capacitor designer window through its boxes, lists and check boxes and checks the
 * texts it writes back. init opens a fresh window and cleanup unloads it, so every case starts
 * from the values defaults() pins down. The expected numbers hang together. capacitance_3 is a
 * thousand times capacitance_2. The layer count in spec_4 scales it. The energy is half of
 * capacitance_2, read as nanofarads, times the spec_6 voltage squared.
 */
#include "support/findcontrol.h"
#include "support/testmain.h"
#include "support/typing.h"

#include "common/refdata.h"
#include "components/rlc_capdesigner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

namespace {
// The pixels a line edit has for its text: its contents less the text
// margins and the two pixels QLineEdit keeps clear on either side.
int usableWidth(const QLineEdit* edit)
{
    // The frame option copies a line edit's own setup: a frame width from the style only when the
    // edit has a frame, and the sunken state. For example, a 120 px contents rectangle with zero
    // text margins leaves 116 usable pixels.
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.rect = edit->rect();
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
    const QMargins m = edit->textMargins();
    return contents.width() - m.left() - m.right() - 4;
}
} // namespace

class TestCapDesigner : public QObject {
    Q_OBJECT
    RLC_capdesigner& w() { return FormSlots::get<RLC_capdesigner>(); }
    template <class T>
    T* ctl(const QString& name) { return controlOf<T>(w(), name); }
    QLineEdit* spec(int i) { return boxNamed(w(), QStringLiteral("spec_%1").arg(i)); }
    QString text(const QString& name) { return ctl<QLineEdit>(name)->text(); }
    // capacitance_3 is the largest capacitance read-out, 12954.2400 at the defaults, and the one
    // the scaling cases compare.
    QString pf() { return text("capacitance_3"); }
    void chooseMaterial(int index) { ctl<QComboBox>("material")->setCurrentIndex(index); }

private Q_SLOTS:
    void init()
    {
        popup(QStringLiteral("RLC_capdesigner"));
        QVERIFY(w().visible());
    }
    void cleanup() { w().unload(); }

    // Every material's K and strength, ranges included, show whole in
    // their boxes.
    void dielectricTextsFit()
    {
        auto* list = ctl<QComboBox>("material");
        QVERIFY(list->count() > 1);
        // Every entry is walked, the own-material entry at index 0 included, since each choice
        // rewrites both read-out texts.
        for (int i = 0; i < list->count(); ++i) {
            chooseMaterial(i);
            for (const char* name : {"dconstant", "dstrength"}) {
                QLineEdit* b = ctl<QLineEdit>(name);
                const int need = b->fontMetrics().horizontalAdvance(b->text());
                QVERIFY2(need <= usableWidth(b),
                         qPrintable(QStringLiteral("%1 of %2: \"%3\" needs %4 px, has %5")
                                        .arg(name, list->itemText(i), b->text())
                                        .arg(need)
                                        .arg(usableWidth(b))));
            }
        }
    }

    void defaults()
    {
        // The energy 0.0583 is 0.5 × 12.9542e-9 × 3000², taking capacitance_2 in nanofarads and
        // spec_6 as volts. capacitance_3 shows the same capacitance in picofarads.
        QCOMPARE(w().caption(), QString("Capacitor Designer"));
        QCOMPARE(ctl<QComboBox>("material")->currentText(), QString("Glass-Float"));
        QCOMPARE(text("area"), QString("144.0000"));
        QCOMPARE(text("stackup"), QString("0.0120"));
        const QStringList caps{"0.0000", "0.0130", "12.9542", "12954.2400"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(text(QStringLiteral("capacitance_%1").arg(i)), caps[i]);
        QCOMPARE(text("bvolts"), QString("3000.0000"));
        QCOMPARE(spec(6)->text(), QString("3000.0000"));
        QCOMPARE(text("energy"), QString("0.0583"));
        QVERIFY(ctl<QLineEdit>("dconstant")->isReadOnly());
    }

    void variations()
    {
        // Rolled multiplies by spec_3's 1.6666: 12954.24 × 1.6667 ≈ 21589.54. Later, three layers
        // give 3 × 12954.24 = 38862.72.
        ctl<QCheckBox>("rolled")->setChecked(true);
        QCOMPARE(spec(3)->text(), QString("1.6666"));
        QCOMPARE(pf(), QString("21589.5364"));
        ctl<QCheckBox>("rolled")->setChecked(false);
        retype(spec(4), "3");
        QCOMPARE(pf(), QString("38862.7200"));
        QCOMPARE(text("stackup"), QString("0.0340"));
    }

    void layersAreWhole()
    {
        // Enter cuts 2.7 down to 2 layers, and 2 × 12954.24 = 25908.48. Leaving the box keeps the
        // text 2.7000, but the capacitance still counts 2 layers.
        retype(spec(4), "2.7");
        pressEnter(spec(4));
        QCOMPARE(spec(4)->text(), QString("2.0000"));
        QCOMPARE(pf(), QString("25908.4800"));
        retype(spec(4), "2.7");
        leaveBox(spec(4));
        QCOMPARE(spec(4)->text(), QString("2.7000"));
        QCOMPARE(pf(), QString("25908.4800"));
    }

    void ownMaterial()
    {
        // A K of 8 doubles the default capacitance, so the default material acts as K 4. A
        // strength of 100 gives 1000 V, ten times the strength.
        chooseMaterial(0);
        auto* k = ctl<QLineEdit>("dconstant");
        auto* s = ctl<QLineEdit>("dstrength");
        QCOMPARE(k->text(), QString("1.0000"));
        QCOMPARE(s->text(), QString("1.0000"));
        QVERIFY(!k->isReadOnly() && !s->isReadOnly());
        retype(k, "8");
        pressEnter(k);
        QCOMPARE(k->text(), QString("8.0000"));
        QCOMPARE(pf(), QString("25908.4800"));
        retype(s, "100x");
        leaveBox(s);
        QCOMPARE(s->text(), QString("100.0000"));
        QCOMPARE(text("bvolts"), QString("1000.0000"));
        // a table material locks the boxes and shows the table's texts
        chooseMaterial(ctl<QComboBox>("material")->findText("Bakelite"));
        QVERIFY(k->isReadOnly());
        QCOMPARE(k->text(), dielectric("k", "Bakelite"));
        // The box is read-only, so typing into it leaves the table's text.
        retype(k, "5");
        QCOMPARE(k->text(), dielectric("k", "Bakelite"));
        // the own values are kept while the window lives
        chooseMaterial(0);
        QCOMPARE(k->text(), QString("8.0000"));
        QCOMPARE(s->text(), QString("100.0000"));
    }

    void rangeAndUnspecified()
    {
        auto* list = ctl<QComboBox>("material");
        // Ranges use their lower ends. K 2.8 against the default 4 gives 0.7 × 12954.24 =
        // 9067.968. A strength of 450 gives 10 × 450 = 4500 V.
        list->setCurrentIndex(list->findText("Acrylic")); // "2.800 to 4.000", "450 to 1520"
        QCOMPARE(text("bvolts"), QString("4500.0000"));
        QCOMPARE(text("capacitance_3"), QString("9067.9680"));
        // A strength of 0 shows Not Specified and also sets spec_6 to 0, so the energy falls to 0.
        list->setCurrentIndex(list->findText("Air 100atm")); // strength 0
        QCOMPARE(text("dstrength"), QString("Not Specified"));
        QCOMPARE(text("bvolts"), QString("Not Specified"));
        QCOMPARE(spec(6)->text(), QString("0.0000"));
        QCOMPARE(text("energy"), QString("0.0000"));
    }

    void separation()
    {
        // A pasted negative separation turns every result into Error and keeps the focus in that
        // box. A 0 is raised to 0.0001 when the box is left.
        paste(spec(2), "-1");
        for (const char* n : {"capacitance_0", "capacitance_3", "bvolts", "energy"})
            QCOMPARE(text(n), QString("Error"));
        QVERIFY(spec(2)->hasFocus());
        retype(spec(2), "0");
        leaveBox(spec(2));
        QCOMPARE(spec(2)->text(), QString("0.0001"));
        QCOMPARE(text("bvolts"), QString("30.0000"));
    }

    void labelDoubleClickCopiesVoltageMax()
    {
        // With usemax off, spec_6 is taken as typed. At 10 V the energy is 0.5 × 12.95e-9 × 100,
        // too small for four decimals.
        ctl<QCheckBox>("usemax")->setChecked(false);
        retype(spec(6), "10");
        QCOMPARE(text("energy"), QString("0.0000"));
        // Double-clicking the label copies the breakdown voltage in, unformatted, and the energy
        // returns to its default.
        QTest::mouseDClick(ctl<QLabel>("Label1_0"), Qt::LeftButton);
        QCOMPARE(spec(6)->text(), QString("3000"));
        QCOMPARE(text("energy"), QString("0.0583"));
    }

    void badInput()
    {
        // The key filter drops e, minus and x, leaving 12. A 400-digit paste must not surface nan
        // or inf. A letter typed into the material list does not move its choice.
        retype(spec(0), "1e-2x");
        QCOMPARE(spec(0)->text(), QString("12"));
        paste(spec(1), QString(400, u'9'));
        for (const char* n : {"area", "capacitance_0", "energy"})
            QVERIFY2(!text(n).contains("nan", Qt::CaseInsensitive) && !text(n).contains("inf", Qt::CaseInsensitive),
                     qPrintable(text(n)));
        auto* list = ctl<QComboBox>("material");
        giveFocus(list);
        QTest::keyClicks(list, "a");
        QCOMPARE(list->currentText(), QString("Glass-Float"));
    }

    // Text an input method hands a box (a dead key and a letter, a compose
    // sequence) passes the box's key filter as typed keys do.
    void inputMethodText()
    {
        QLineEdit* length = spec(0);
        giveFocus(length);
        length->end(false);
        // The preedit caret and the committed accented letters are all refused, so 12.0000 stays.
        commitInputText(length, "^", QStringLiteral("\u00EA\u00E9\u00E1"));
        QCOMPARE(length->text(), QString("12.0000"));
        length->selectAll();
        // Of 2e.5x´ only 2.5 passes. The area follows as 2.5 × 12 = 30, the default 144 being 12 ×
        // 12.
        commitInputText(length, QString(), QStringLiteral("2e.5x\u00B4"));
        QCOMPARE(length->text(), QString("2.5"));
        QCOMPARE(text("area"), QString("30.0000"));
    }
};

VOLTARIS_TEST(TestCapDesigner);
#include "test_capdesigner.moc"
