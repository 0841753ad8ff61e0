/*
 * Checks the ADC scale factor calculator at two levels: the pure functions adcProductBits and
 * adcScale, which turn inputs into the shown texts and red flags, and the Math_adcscaler window,
 * whose spec fields and lists feed the same calculation. Each test opens the window afresh in
 * init, and cleanup unloads it and its help window, so every test starts from the defaults. Edits
 * go through the typing helpers. The resistor picker is answered through ModalAnswer, and the help
 * page is read from files written through TempFolders.
 */
#include "support/findcontrol.h"
#include "support/modal.h"
#include "support/resistorchoice.h"
#include "support/tempfolders.h"
#include "support/testmain.h"
#include "support/typing.h"

#include "common/formbuilder.h"
#include "common/numtext.h"
#include "common/rtfview.h"
#include "math/adcscale.h"
#include "math/math_adcscaler.h"
#include "math/math_adcscalerdoc.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace {
// A field's colour is its palette's Base role, which the red, green and white checks compare.
QColor background(QWidget* w)
{
    return w->palette().color(QPalette::Base);
}
} // namespace

class TestAdcScaler : public QObject {
    Q_OBJECT
    Math_adcscaler& w() { return FormSlots::get<Math_adcscaler>(); }
    Math_adcscalerdoc& help() { return FormSlots::get<Math_adcscalerdoc>(); }
    template <class T>
    T* ctl(const QString& name) { return controlOf<T>(w(), name); }
    // Going by the test rows, the spec_N fields are: 0 reference, 2 Rbot, 3 gain, 4 depth, 5
    // read-only full scale and 6 multiplier.
    QLineEdit* spec(int i) { return boxNamed(w(), QStringLiteral("spec_%1").arg(i)); }
    QString out(const char* name) { return ctl<QLineEdit>(name)->text(); }
    // Picks a list entry by its text. findText gives -1 for an absent text, which leaves the list
    // with no selection.
    void choose(const char* list, const QString& text)
    {
        auto* l = ctl<QComboBox>(list);
        l->setCurrentIndex(l->findText(text));
    }
    void clickHelp() { QTest::mouseClick(ctl<QPushButton>("Command1"), Qt::LeftButton); }

private Q_SLOTS:
    // Opens the form before each test so each one starts from the defaults.
    void init()
    {
        popup(QStringLiteral("Math_adcscaler"));
        QVERIFY(w().visible());
    }
    void cleanup()
    {
        w().unload();
        help().unload();
    }

    // The text is the bits needed, then the product rounded to an integer in hex, saturating at
    // 0xFFFFFFFF; the flag turns red from 2^32 - 0.5. Halves round up: 2147483647.5 becomes
    // 0x80000000 and needs 32 bits, while 2147483647.25 stays 0x7FFFFFFF. Zero still counts one
    // bit. 1e300 needs 997 bits, since its log2 is about 996.6.
    void productBits_data()
    {
        QTest::addColumn<double>("product");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("over");
        QTest::newRow("0") << 0.0 << " 1 / 0x00000000" << false;
        QTest::newRow("1") << 1.0 << " 1 / 0x00000001" << false;
        QTest::newRow("1275") << 1275.0 << " 11 / 0x000004FB" << false;
        // The default product is depth 16 × scaler 40039 × adcfs 1023 = 655358352 = 0x270FF990.
        QTest::newRow("defaults") << 655358352.0 << " 30 / 0x270FF990" << false;
        QTest::newRow("2^31 - 1") << 2147483647.0 << " 31 / 0x7FFFFFFF" << false;
        QTest::newRow("2^31 - 1.25") << 2147483646.75 << " 31 / 0x7FFFFFFF" << false;
        QTest::newRow("2^31 - 0.5") << 2147483647.5 << "32 / 0x80000000" << false;
        QTest::newRow("2^31 - 0.75") << 2147483647.25 << " 31 / 0x7FFFFFFF" << false;
        QTest::newRow("2^31 - 0.25") << 2147483647.75 << "32 / 0x80000000" << false;
        QTest::newRow("2^31") << 2147483648.0 << "32 / 0x80000000" << false;
        QTest::newRow("2^32 - 1") << 4294967295.0 << "32 / 0xFFFFFFFF" << false;
        QTest::newRow("2^32 - 0.5") << 4294967295.5 << " 33 / 0xFFFFFFFF" << true;
        QTest::newRow("2^32") << 4294967296.0 << " 33 / 0xFFFFFFFF" << true;
        QTest::newRow("1e300") << 1e300 << " 997 / 0xFFFFFFFF" << true;
        // An infinite, NaN or negative product gives "----", flagged red.
        QTest::newRow("infinite") << qInf() << "----" << true;
        QTest::newRow("not a number") << qQNaN() << "----" << true;
        QTest::newRow("negative") << -5.0 << "----" << true;
    }
    void productBits()
    {
        QFETCH(double, product);
        QFETCH(QString, text);
        QFETCH(bool, over);
        bool red = false;
        QCOMPARE(adcProductBits(product, &red), text);
        QCOMPARE(red, over);
    }

    void scaleTexts()
    {
        AdcScaleInput in; // the defaults
        AdcScaleTexts t = adcScale(in);
        // adcfs is 2^10 - 1 for the 10-bit width, and pdfs is 2^16 for a post-divide of 16.
        QCOMPARE(QStringList({t.adcfs, t.pdfs, t.fullScale, t.scaler, t.resultBits}),
                 QStringList({"1023", "65536", "10.000000", "40039", " 30 / 0x270FF990"}));
        in.gain = 0;
        t = adcScale(in);
        QVERIFY(t.gainRed);
        QCOMPARE(t.fullScale, QString("----"));
        QCOMPARE(t.scaler, QString("0")); // "----" reads 0
        in = AdcScaleInput();
        // An infinite multiplier makes the scaler "----", which reads as 0 and gives a zero
        // product of one bit.
        in.multiplier = qInf();
        t = adcScale(in);
        QCOMPARE(t.scaler, QString("----"));
        QCOMPARE(t.resultBits, QString(" 1 / 0x00000000"));
        in = AdcScaleInput();
        // An infinite depth makes the product infinite, so its bits show "----" in red.
        in.depth = qInf();
        t = adcScale(in);
        QCOMPARE(t.resultBits, QString("----"));
        QVERIFY(t.resultRed);
    }

    void opening()
    {
        QCOMPARE(w().caption(), QString("ADC Scale Factor Calc"));
        QCOMPARE(ctl<QComboBox>("adcwidth")->currentText(), QString("10"));
        QCOMPARE(ctl<QComboBox>("postdivide")->currentText(), QString("16"));
        // The post-divide list has sixteen entries, and entry 5 of the width list carries 24 as
        // its data.
        QCOMPARE(ctl<QComboBox>("postdivide")->count(), 16);
        QCOMPARE(ctl<QComboBox>("adcwidth")->itemData(5).toInt(), 24);
        QCOMPARE(out("adcfs"), QString("1023"));
        QCOMPARE(out("pdfs"), QString("65536"));
        QCOMPARE(spec(5)->text(), QString("10.000000"));
        QCOMPARE(out("scaler"), QString("40039"));
        QCOMPARE(out("resultbits"), QString(" 30 / 0x270FF990"));
        QCOMPARE(background(ctl<QLineEdit>("resultbits")), colors::green);
        QVERIFY(spec(5)->isReadOnly());
    }

    void eightBits()
    {
        // An 8-bit width and a post-divide of 8 give adcfs 255 and pdfs 256. With depth 1, the
        // product is 1 × 5 × 255 = 1275, which needs 11 bits.
        choose("adcwidth", "8");
        choose("postdivide", "8");
        retype(spec(1), "0");
        retype(spec(4), "1");
        retype(spec(6), "1");
        QCOMPARE(spec(5)->text(), QString("5.000000"));
        QCOMPARE(out("scaler"), QString("5"));
        QCOMPARE(out("resultbits"), QString(" 11 / 0x000004FB"));
        QCOMPARE(out("adcfs"), QString("255"));
        QCOMPARE(out("pdfs"), QString("256"));
    }

    // Zero in Rbot or gain leaves no full scale, so the scaler reads 0. Zero depth leaves no
    // scaler. Either way the product is 0, which needs one bit.
    void zeroFieldsTurnRed_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("fullScale");
        QTest::addColumn<QString>("scaler");
        QTest::addColumn<QString>("bits");
        QTest::newRow("Rbot") << 2 << "----" << "0" << " 1 / 0x00000000";
        QTest::newRow("gain") << 3 << "----" << "0" << " 1 / 0x00000000";
        QTest::newRow("depth") << 4 << "10.000000" << "----" << " 1 / 0x00000000";
    }
    void zeroFieldsTurnRed()
    {
        QFETCH(int, field);
        QFETCH(QString, fullScale);
        QFETCH(QString, scaler);
        QFETCH(QString, bits);
        retype(spec(field), "0");
        QCOMPARE(background(spec(field)), colors::red);
        QCOMPARE(spec(5)->text(), fullScale);
        QCOMPARE(out("scaler"), scaler);
        QCOMPARE(out("resultbits"), bits);
        // Retyping a nonzero value turns the field white again.
        retype(spec(field), "2");
        QCOMPARE(background(spec(field)), colors::white);
    }

    void largeProducts()
    {
        // A multiplier of 5000 puts the product in 32 bits, so its top hex digit is 8 to F and it
        // still shows green. 10000 passes 2^32 and saturates in red.
        retype(spec(6), "5000");
        const QString bits = out("resultbits");
        QVERIFY2(bits.startsWith("32 / 0x") && bits.size() == 15, qPrintable(bits));
        QVERIFY(QString("89ABCDEF").contains(bits.at(7)));
        // The shown hex must equal the product rebuilt from the shown scaler, the default depth 16
        // and adcfs 1023.
        QCOMPARE(bits, QStringLiteral("32 / 0x") + hexstr(int64_t(16.0 * numval(out("scaler")) * 1023)));
        QCOMPARE(background(ctl<QLineEdit>("resultbits")), colors::green);
        retype(spec(6), "10000");
        QCOMPARE(out("resultbits"), QString(" 33 / 0xFFFFFFFF"));
        QCOMPARE(background(ctl<QLineEdit>("resultbits")), colors::red);
        retype(spec(6), "1000000000");
        QCOMPARE(out("resultbits"), QString(" 50 / 0xFFFFFFFF"));
    }

    void confirmedFields()
    {
        retype(spec(4), "16.7");
        // Enter on the depth keeps only the whole part, 16.
        pressEnter(spec(4));
        QCOMPARE(spec(4)->text(), QString("16"));
        retype(spec(0), "3.3");
        // Leaving the reference field rewrites it with four decimals.
        leaveBox(spec(0));
        QCOMPARE(spec(0)->text(), QString("3.3000"));
        retype(spec(6), "2.5e");
        // "2.5e" in the multiplier comes back as "2" once the field is left.
        leaveBox(spec(6));
        QCOMPARE(spec(6)->text(), QString("2"));
        // A non-value leaves the field as 0 and still recomputes.
        paste(spec(3), "gain");
        QCOMPARE(spec(5)->text(), QString("----"));
        giveFocus(spec(3));
        // Leaving the field then writes 0 in the four-decimal form and marks it red.
        leaveBox(spec(3));
        QCOMPARE(spec(3)->text(), QString("0.0000"));
        QCOMPARE(background(spec(3)), colors::red);
    }

    void figuresThatAreNoNumber_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("fullScale");
        QTest::addColumn<QString>("scaler");
        QTest::addColumn<QString>("bits");
        // A run of 400 nines is past the range of a double, and -7 is negative. Each row names
        // which outputs then show "----" or fall to 0.
        const QString huge(400, u'9');
        QTest::newRow("huge reference") << 0 << "----" << "0" << " 1 / 0x00000000";
        QTest::newRow("huge multiplier") << 6 << "10.000000" << "----" << " 1 / 0x00000000";
        QTest::newRow("huge depth") << 4 << "10.000000" << "0" << "----";
        QTest::newRow("negative reference") << 0 << "----" << "0" << " 1 / 0x00000000";
        QTest::newRow("negative multiplier") << 6 << "10.000000" << "----" << " 1 / 0x00000000";
    }
    void figuresThatAreNoNumber()
    {
        QFETCH(int, field);
        QFETCH(QString, fullScale);
        QFETCH(QString, scaler);
        QFETCH(QString, bits);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        // The data tag picks the text: rows named huge get the nines, and the rest get -7.
        paste(spec(field), tag.startsWith("huge") ? QString(400, u'9') : QStringLiteral("-7"));
        QCOMPARE(spec(5)->text(), fullScale);
        QCOMPARE(out("scaler"), scaler);
        QCOMPARE(out("resultbits"), bits);
    }

    void listsTakeNoKeys()
    {
        giveFocus(ctl<QComboBox>("adcwidth"));
        // A typed key leaves the width list at 10.
        QTest::keyClicks(ctl<QComboBox>("adcwidth"), "1");
        QCOMPARE(ctl<QComboBox>("adcwidth")->currentText(), QString("10"));
    }

    void picker()
    {
        // The outputs are recomputed after the picker either way: a list
        // change made without its handler shows only then.
        auto* width = ctl<QComboBox>("adcwidth");
        {
            // Changing the width with its signals blocked skips the handler, so adcfs keeps its
            // old value until the picker closes and the outputs are recomputed.
            const QSignalBlocker quiet(width);
            width->setCurrentIndex(0);
        }
        {
            // Command1 closes the picker without a choice. The field keeps 10.0000, but the
            // outputs now show the 8-bit width.
            ModalAnswer answer(QStringLiteral("Command1"));
            answer.setWindowName(QStringLiteral("RLC_getresistor"));
            QTest::mouseDClick(spec(1), Qt::LeftButton);
            QVERIFY(answer.answered());
        }
        QCOMPARE(spec(1)->text(), QString("10.0000"));
        QCOMPARE(out("adcfs"), QString("255"));
        {
            ModalAnswer answer(QStringLiteral("OKButton"));
            answer.setWindowName(QStringLiteral("RLC_getresistor"));
            // Choosing 4,990 in the 1% series puts 4.9900 in the field, and the full scale follows
            // as 7.495000.
            answer.setBeforePress(chooseValue("R=1%", "  4,990"));
            QTest::mouseDClick(spec(1), Qt::LeftButton);
            QVERIFY(answer.answered());
        }
        QCOMPARE(spec(1)->text(), QString("4.9900"));
        QCOMPARE(spec(5)->text(), QString("7.495000"));
        {
            // A series entry rather than a value leaves the field.
            ModalAnswer answer(QStringLiteral("OKButton"));
            answer.setWindowName(QStringLiteral("RLC_getresistor"));
            answer.setBeforePress(chooseValue("R=5%", "R=5%"));
            QTest::mouseDClick(spec(2), Qt::LeftButton);
            QVERIFY(answer.answered());
        }
        QCOMPARE(spec(2)->text(), QString("10.0000"));
    }

    void helpWindow()
    {
        clickHelp();
        QVERIFY(help().isLoaded() && help().visible());
        QCOMPARE(help().caption(), QString("ADC Scaler help"));
        QCOMPARE(help().top(), twips(100) * 15.0);
        QCOMPARE(help().left(), twips(100) * 15.0);
        auto* page = help().form()->findChild<RtfView*>("helprtf");
        QVERIFY(page);
        const QString text = page->toPlainText();
        for (const char* words : {"scale factor", "Average depth", "Why 8 and 16 bits are cheap", "Green", "Red",
                                  "0x270FF990", "40039"})
            QVERIFY2(text.contains(QLatin1String(words)), words);
        // A click on the page hides the help window but keeps it loaded, so the help button shows
        // it again.
        QTest::mouseClick(page->viewport(), Qt::LeftButton);
        QVERIFY(!help().form()->isVisible());
        QVERIFY(help().isLoaded());
        clickHelp();
        QVERIFY(help().form()->isVisible());
    }

    void helpPageReadOnce_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        // With no help file, the install message is shown.
        QTest::newRow("missing") << QByteArray()
                                 << "Help file not installed!  Please run the latest voltaris installer.";
        QTest::newRow("own page") << QByteArray("{\\rtf1 first page}") << "first page";
        static const char binary[] = "{\\rtf1 \x00\xff{{{\\'zz}\\u-99999999999 ok";
        // A damaged RTF page must still show its text "zz".
        QTest::newRow("binary") << QByteArray(binary, sizeof binary - 1) << "zz";
    }
    void helpPageReadOnce()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        TempFolders folders(false);
        if (!bytes.isEmpty())
            writeFile(folders.appFile("adcscaler.rtf"), bytes);
        clickHelp();
        auto* page = help().textBox();
        QVERIFY2(page->toPlainText().contains(shown), qPrintable(page->toPlainText()));
        QTest::mouseClick(page->viewport(), Qt::LeftButton);
        // The page is read only on the first show, so a file written after that is never shown.
        writeFile(folders.appFile("adcscaler.rtf"), "{\\rtf1 second page}");
        clickHelp();
        QVERIFY(help().form()->isVisible());
        QVERIFY(page->toPlainText().contains(shown));
        QVERIFY(!page->toPlainText().contains("second page"));
    }
};

VOLTARIS_TEST(TestAdcScaler);
#include "test_adcscaler.moc"
