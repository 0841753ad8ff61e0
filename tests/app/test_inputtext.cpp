// Text from the input method (a dead key and the letter after it, a
// compose sequence) reaches a box by another route than its keys. In every
// box of every window that takes such text, it must leave what the same
// characters typed as keys leave: no character the box's key filter
// refuses gets in that way.

#include "support/alertsink.h"
#include "support/testmain.h"
#include "support/typing.h"
#include "windowwalk.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {
// Letters a dead key or compose key makes, the dead keys' own marks,
// and plain characters most filters take or refuse.
const QString probe = QStringLiteral("\u00EA1\u00B4.a\u00E9^Z\u00E4-7\u00B9");

// The box's text and selection after the characters typed at its end, or
// over its whole text selected, starting from `start`.
QString typed(QLineEdit* box, const QString& start, const QString& chars, bool overAll)
{
    box->setText(start);
    overAll ? box->selectAll() : box->end(false);
    for (QChar c : chars)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    return box->text() + u'|' + box->selectedText();
}

QString composed(QLineEdit* box, const QString& start, const QString& chars, bool overAll)
{
    box->setText(start);
    overAll ? box->selectAll() : box->end(false);
    commitInputText(box, QStringLiteral("^"), chars);
    return box->text() + u'|' + box->selectedText();
}

QLineEdit* boxOf(const QString& window, const QString& name)
{
    mainWindow().popup(window);
    ToolWindow& w = windowFor(window);
    return w.isLoaded() ? w.form()->findChild<QLineEdit*>(name) : nullptr;
}

// What an input method hands a box: composing text (its cursor after it),
// committed text, and how many characters about the cursor it replaces.
void inputMethod(QWidget* w, const QString& composing, const QString& commit = QString(), int from = 0, int length = 0)
{
    QList<QInputMethodEvent::Attribute> marks;
    if (!composing.isEmpty())
        marks << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(composing.size()), 1);
    QInputMethodEvent e(composing, marks);
    e.setCommitString(commit, from, length);
    QApplication::sendEvent(w, &e);
}

// Everything of a one-line box the user sees: text, caret, selection, and
// where the caret stands with the composing text shown.
QString looks(QLineEdit* box)
{
    const QRect caret = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return QStringLiteral("%1|%2|%3|%4").arg(box->text()).arg(box->cursorPosition()).arg(box->selectedText()).arg(caret.x());
}
} // namespace

class TestInputText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY(frameActive()); }
    void cleanup() { unloadAllWindows(); }

    void everyBoxFiltersComposedText()
    {
        AlertSink alerts;
        int boxes = 0, filtered = 0;
        QStringList wrong;
        forEachShownWindow([&](const WindowEntry& e, ToolWindow&, QWidget* form) {
            for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
                if (box->objectName().isEmpty() || !box->isEnabled() || !box->isVisibleTo(form)
                    || box->isReadOnly())
                    continue;
                giveFocus(box);
                if (!box->hasFocus() || !takesInputMethodText(box))
                    continue; // the platform hands this box keys, not text
                ++boxes;
                const QString start = box->text();
                if (typed(box, start, probe, false) != start + probe + u'|')
                    ++filtered;
                // At the end of the text and over all of it selected, which
                // a refused character leaves selected.
                for (const bool overAll : {false, true})
                    for (const QString& chars : {probe, QStringLiteral("\u00EA")}) {
                        const QString byKeys = typed(box, start, chars, overAll);
                        const QString byText = composed(box, start, chars, overAll);
                        if (byText != byKeys)
                            wrong << QStringLiteral("%1 %2: keys leave \"%3\", input-method text \"%4\"")
                                         .arg(e.name, box->objectName(), byKeys, byText);
                    }
                box->setText(start);
            }
        });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        // The walk reached the windows' boxes, filtered ones among them.
        QVERIFY2(boxes >= 300 && filtered >= 200, qPrintable(QStringLiteral("%1 %2").arg(boxes).arg(filtered)));
    }

    // A letter composed over a box's selected text that the box's filter
    // refuses leaves text and selection as they were, as the refused key
    // would; one it keeps takes the selection's place.
    void refusedTextKeepsTheSelection_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("capacitor designer, Length") << "rlc_capdesigner" << "spec_0" << "12.0000";
        QTest::newRow("LIS33, EEPROM write address") << "ctrl_9249_lis33accel" << "eewriteaddr" << "1F";
    }
    void refusedTextKeepsTheSelection()
    {
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(QString, text);
        AlertSink alerts;
        QLineEdit* box = boxOf(window, name);
        QVERIFY(box);
        box->setText(text);
        giveFocus(box);
        box->selectAll();
        QSignalSpy changes(box, &QLineEdit::textChanged);
        commitInputText(box, QStringLiteral("^"), QStringLiteral("\u00EA"));
        QCOMPARE(box->text(), text);
        QCOMPARE(box->selectedText(), text);
        QCOMPARE(changes.count(), 0);
        commitInputText(box, QStringLiteral("^"), QStringLiteral("1"));
        QCOMPARE(box->text(), QStringLiteral("1"));
        QVERIFY2(alerts.titles.isEmpty(), qPrintable(alerts.texts.join(u'|')));
    }

    // Text the filter refuses leaves the box as it was, also where the
    // method commits it in place of the character before the caret (that
    // character stays), or commits it and shows the next composing text in
    // the same event (the selection, which the composing text would
    // replace, stays, as a box keeps its selection while text is composed).
    void refusedTextLeavesTheBox_data()
    {
        QTest::addColumn<bool>("overAll");
        QTest::addColumn<int>("sequence");
        QTest::newRow("replacing the character before the caret") << false << 0;
        QTest::newRow("composing text after it, over a selection") << true << 1;
    }
    void refusedTextLeavesTheBox()
    {
        QFETCH(bool, overAll);
        QFETCH(int, sequence);
        AlertSink alerts;
        QLineEdit* length = boxOf(QStringLiteral("rlc_capdesigner"), QStringLiteral("spec_0"));
        QVERIFY(length);
        giveFocus(length);
        QVERIFY(length->hasFocus());
        QCOMPARE(length->text(), QStringLiteral("12.0000"));
        overAll ? length->selectAll() : length->end(false);
        const QString before = looks(length);
        QSignalSpy changes(length, &QLineEdit::textChanged);
        if (sequence == 0) {
            inputMethod(length, QString(), QStringLiteral("\u00EA"), -1, 1);
        } else {
            inputMethod(length, QStringLiteral("^"));
            inputMethod(length, QStringLiteral("^"), QStringLiteral("\u00EA"));
        }
        QCOMPARE(looks(length), before);
        QCOMPARE(changes.count(), 0);
        QVERIFY2(alerts.titles.isEmpty(), qPrintable(alerts.texts.join(u'|')));
    }

    // Where the filter keeps every committed character as it is (the dual
    // terminal's command line), the box ends as a box with no filter does:
    // the text the method replaces goes, the composing text shows.
    void keptTextAsInAnUnfilteredBox_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("overAll");
        QTest::addColumn<int>("sequence");
        QTest::newRow("a letter replacing the one before the caret") << "xa" << false << 0;
        QTest::newRow("replacing, more composing text after") << "xa" << false << 1;
        QTest::newRow("composed over a selection") << "12.0000" << true << 2;
        QTest::newRow("a character removed") << "xab" << false << 3;
        QTest::newRow("composing text at the end") << "xa" << false << 4;
        QTest::newRow("a space and a letter") << "x" << false << 5;
    }
    void keptTextAsInAnUnfilteredBox()
    {
        QFETCH(QString, start);
        QFETCH(bool, overAll);
        QFETCH(int, sequence);
        QLineEdit* filtered = boxOf(QStringLiteral("rs232_multiterm"), QStringLiteral("commandbox_0"));
        QVERIFY(filtered);
        QLineEdit plain(filtered->parentWidget());
        plain.setFont(filtered->font());
        plain.setGeometry(filtered->geometry());
        plain.show();
        // The input method speaks to the focused box; the unfiltered one
        // takes its text the same with or without the focus.
        giveFocus(filtered);
        QVERIFY(filtered->hasFocus());
        for (QLineEdit* box : {filtered, &plain}) {
            box->setText(start);
            overAll ? box->selectAll() : box->end(false);
            switch (sequence) {
            case 0: inputMethod(box, QString(), QStringLiteral("\u00E2"), -1, 1); break;
            case 1:
                inputMethod(box, QStringLiteral("^"));
                inputMethod(box, QStringLiteral("\u00B4"), QStringLiteral("\u00E2"), -1, 1);
                break;
            case 2:
                inputMethod(box, QStringLiteral("^"));
                inputMethod(box, QString(), QStringLiteral("\u00EA"));
                break;
            case 3: inputMethod(box, QString(), QString(), -2, 1); break;
            case 4: inputMethod(box, QStringLiteral("^")); break;
            default: inputMethod(box, QString(), QStringLiteral(" y")); break;
            }
        }
        QCOMPARE(looks(filtered), looks(&plain));
        const QString want[] = {"x\u00E2", "x\u00E2", "\u00EA", "xb", "xa", "x y"};
        QCOMPARE(filtered->text(), want[sequence]);
    }

    // An open list searches its items with committed text only as its
    // filter lets keys through: the capacitor designer's material list
    // takes no typing, so a committed letter and Enter leave the choice.
    void openListRefusesCommittedText()
    {
        AlertSink alerts;
        mainWindow().popup(QStringLiteral("rlc_capdesigner"));
        ToolWindow& w = windowFor(QStringLiteral("rlc_capdesigner"));
        auto* material = w.form()->findChild<QComboBox*>(QStringLiteral("material"));
        QVERIFY(material);
        material->setCurrentIndex(0);
        giveFocus(material);
        material->showPopup();
        QAbstractItemView* list = material->view();
        QTRY_VERIFY(list->isVisible());
        QTRY_VERIFY(list->hasFocus());
        inputMethod(list, QString(), QStringLiteral("a"));
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(material->currentIndex(), 0);
    }
};

VOLTARIS_TEST(TestInputText);
#include "test_inputtext.moc"
