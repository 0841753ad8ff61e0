/*
 * Checks the air-core inductor window. Each case picks turns and wire gauge, types the inner
 * diameter and length, and reads seven outputs back as text. init opens the window afresh and
 * cleanup unloads it. The expected figures follow the winding geometry. Spacing is length per turn
 * less the wire diameter. OD is the ID plus two wire diameters. Wire length is π × (ID + wire
 * diameter) × turns.
 */
#include "support/findcontrol.h"
#include "support/testmain.h"
#include "support/typing.h"

#include "components/rlc_inductorair.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

class TestInductorAir : public QObject {
    Q_OBJECT
    RLC_inductorair& w() { return FormSlots::get<RLC_inductorair>(); }
    template <class T>
    T* ctl(const QString& name) { return controlOf<T>(w(), name); }
    QLineEdit* spec(int i) { return boxNamed(w(), QStringLiteral("spec_%1").arg(i)); }
    // Spacing, Wire Diameter, OD, Length-Actual, Inductance, Wire Length, Wire DCR
    QStringList outputs()
    {
        // The order matters: the expected lists in designs_data follow spec 3, 4, 6 and 7, then
        // the three named read-outs.
        QStringList out;
        for (int i : {3, 4, 6, 7})
            out << spec(i)->text();
        for (const char* n : {"inductance", "wirelength", "wiredcr"})
            out << ctl<QLineEdit>(n)->text();
        return out;
    }
    void choose(const char* list, const QString& entry)
    {
        // The entry is selected by its text. Text not in the list gives index -1, which leaves the
        // list with no choice.
        auto* c = ctl<QComboBox>(list);
        c->setCurrentIndex(c->findText(entry));
    }

private Q_SLOTS:
    void init()
    {
        popup(QStringLiteral("RLC_inductorair"));
        QVERIFY(w().visible());
    }
    void cleanup() { w().unload(); }

    void designs_data()
    {
        QTest::addColumn<QString>("turns");
        QTest::addColumn<QString>("awg");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QStringList>("expect");
        // At the defaults there are 15 close-wound turns. Length-Actual 10.971430 is 15 ×
        // 0.731429, and the OD 2.462857 is an ID of 1 plus 2 × 0.731429.
        QTest::newRow("defaults, close wound")
            << "" << "" << "" << ""
            << QStringList{"0.000000", "0.731429", "2.462857", "10.971430", "1.818591", "81.591653", "0.000131"};
        // Spacing 1 / 15 − 0.031961 ≈ 0.034705, and wire length π × 1.031961 × 15 ≈ 48.630038.
        QTest::newRow("15 turns AWG 20")
            << "15" << "20" << "1" << "1"
            << QStringList{"0.034705", "0.031961", "1.063923", "1.000000", "4.035147", "48.630038", "0.041045"};
        // Spacing 2 / 10 − 0.031961 = 0.168039, and wire length π × 0.531961 × 10 ≈ 16.712062.
        QTest::newRow("10 turns AWG 20, long")
            << "10" << "20" << "0.5" << "2"
            << QStringList{"0.168039", "0.031961", "0.563923", "2.000000", "0.357869", "16.712062", "0.014105"};
        // A length of 0 leaves the coil close wound. Spacing is 0 and Length-Actual is about 15 ×
        // 0.031961, while the wire length matches the 1 inch row.
        QTest::newRow("zero length winds close")
            << "15" << "20" << "1" << "0"
            << QStringList{"0.000000", "0.031961", "1.063923", "0.479422", "6.750826", "48.630038", "0.041045"};
    }
    void designs()
    {
        QFETCH(QString, turns);
        QFETCH(QString, awg);
        QFETCH(QString, id);
        QFETCH(QString, length);
        QFETCH(QStringList, expect);
        // An empty column leaves that control at its default, so the first row reads the window as
        // it opens.
        if (!turns.isEmpty())
            choose("turns", turns);
        if (!awg.isEmpty())
            choose("awg", awg);
        if (!id.isEmpty())
            retype(spec(1), id);
        if (!length.isEmpty())
            retype(spec(2), length);
        QCOMPARE(outputs(), expect);
        QCOMPARE(ctl<QComboBox>("material")->currentText(), QString("Copper"));
    }

    void rewrites()
    {
        // A typed value keeps its text until Enter or leaving the box rewrites it to six decimals.
        retype(spec(1), "2");
        QCOMPARE(spec(1)->text(), QString("2"));
        pressEnter(spec(1));
        QCOMPARE(spec(1)->text(), QString("2.000000"));
        retype(spec(2), "3.5");
        leaveBox(spec(2));
        QCOMPARE(spec(2)->text(), QString("3.500000"));
        // Length-Actual is overwritten and read by nothing
        const QStringList before = outputs();
        // Typing into spec_7 moves no other output, and Enter puts the computed length back.
        retype(spec(7), "99");
        QCOMPARE(outputs(), before);
        retype(spec(7), "5");
        pressEnter(spec(7));
        QCOMPARE(spec(7)->text(), before[3]);
    }

    void badInput()
    {
        // The filter drops x, minus and e. A negative ID or a 400-digit length must not surface
        // nan or inf. A key typed into the turns list leaves it at 15.
        retype(spec(1), "1x-e");
        QCOMPARE(spec(1)->text(), QString("1"));
        paste(spec(1), "-5");
        QVERIFY(!ctl<QLineEdit>("inductance")->text().contains("nan", Qt::CaseInsensitive));
        paste(spec(2), QString(400, u'9'));
        for (const QString& s : outputs())
            QVERIFY2(!s.contains("nan", Qt::CaseInsensitive) && !s.contains("inf", Qt::CaseInsensitive), qPrintable(s));
        auto* turns = ctl<QComboBox>("turns");
        giveFocus(turns);
        QTest::keyClicks(turns, "2");
        QCOMPARE(turns->currentText(), QString("15"));
    }

    void helpToggle()
    {
        auto* frame = w().form()->findChild<QWidget*>("helpframe");
        QVERIFY(frame && !frame->isVisible());
        QTest::mouseClick(ctl<QPushButton>("Command1"), Qt::LeftButton);
        QVERIFY(frame->isVisible());
        QVERIFY(frame->width() > 100 && frame->height() > 100);
        // the drawing is there: coloured turns on white
        const QImage img = frame->grab().toImage();
        int coloured = 0;
        // Every second pixel in each direction is sampled, counting exact matches of the drawing
        // colour 192,96,0.
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2)
                coloured += img.pixelColor(x, y) == QColor(192, 96, 0);
        QVERIFY(coloured > 20);
        // Nothing of the drawing, its captions included, runs off its sides.
        for (int x : {0, 1, img.width() - 2, img.width() - 1})
            for (int y = 0; y < img.height(); ++y)
                QVERIFY2(img.pixelColor(x, y) == QColor(Qt::white), qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
        QTest::mouseClick(ctl<QPushButton>("Command1"), Qt::LeftButton);
        QVERIFY(!frame->isVisible());
    }

    // The drawing covers every row of fields, the last ("Wire DCR" with its
    // captions) whole, and ends above the Help button and the metal list,
    // at the design size and in a window made larger.
    void helpCoversTheFields_data()
    {
        QTest::addColumn<int>("extra"); // pixels added to the window's height
        QTest::newRow("design size") << 0;
        QTest::newRow("taller window") << 200;
    }
    void helpCoversTheFields()
    {
        QFETCH(int, extra);
        QWidget* form = w().form();
        // In an MDI area the sub-window is what gets resized; otherwise it is the form itself.
        QWidget* top = w().subWindow() ? static_cast<QWidget*>(w().subWindow()) : form;
        top->resize(top->width(), top->height() + extra);
        // The form follows the resize only through the event loop, so its height is polled until
        // the layout has caught up.
        QTRY_VERIFY(form->height() >= form->minimumHeight() + extra);
        auto* frame = form->findChild<QWidget*>("helpframe");
        QTest::mouseClick(ctl<QPushButton>("Command1"), Qt::LeftButton);
        QVERIFY(frame->isVisible());
        const QRect drawn = frame->geometry();
        // The row joins the DCR box with its two captions, so a drawing that clips either caption
        // fails.
        QRect row = ctl<QLineEdit>("wiredcr")->geometry();
        for (QLabel* l : form->findChildren<QLabel*>())
            if (l->text() == QLatin1String("Wire DCR") || (l->text() == QLatin1String("Ohms")))
                row |= l->geometry();
        QVERIFY2(drawn.contains(row), qPrintable(QStringLiteral("drawing ends at %1, the row at %2")
                                                     .arg(drawn.bottom())
                                                     .arg(row.bottom())));
        // Both widgets below must start strictly under the drawing's last row.
        for (const char* name : {"Command1", "material"}) {
            const QRect below = ctl<QWidget>(name)->geometry();
            QVERIFY2(drawn.bottom() < below.top(), qPrintable(QStringLiteral("drawing ends at %1, %2 starts at %3")
                                                                  .arg(drawn.bottom())
                                                                  .arg(name)
                                                                  .arg(below.top())));
        }
    }
};

VOLTARIS_TEST(TestInductorAir);
#include "test_inductorair.moc"
