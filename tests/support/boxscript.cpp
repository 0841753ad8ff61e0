/*
 * Drives a loaded window's boxes from a script and checks their texts. runScript() splits the
 * script at ";" and reads each step's letter, box number and text after the colon. It finds the
 * box by its array name, acts on it with the typing helpers, and stops with a message at the first
 * step it cannot run. boxMismatch() reads "index=text" items and collects each box whose text
 * differs or that is missing.
 */
#include "boxscript.h"
#include "typing.h"

#include "common/formbuilder.h"
#include "common/toolwindow.h"

#include <QLineEdit>
#include <QTest>

QString runScript(ToolWindow& w, const QString& array, const QString& script)
{
    for (const QString& step : script.split(u';', Qt::SkipEmptyParts)) {
        // The split skipped empty steps, so each step has a first character.
        const QChar op = step[0];
        if (!QStringLiteral("taelp").contains(op))
            return QStringLiteral("step \"%1\": no such step").arg(step);
        const int colon = int(step.indexOf(u':'));
        bool numbered = false;
        // Example: in "t3:12" the colon is at 2, so mid(1, 1) gives "3"; "e3" has none, and mid(1,
        // -1) takes "3" to the end.
        const int index = step.mid(1, colon < 0 ? -1 : colon - 1).toInt(&numbered);
        if (!numbered)
            return QStringLiteral("step \"%1\": no box number").arg(step);
        const QString arg = colon < 0 ? QString() : step.mid(colon + 1);
        const QString name = arrayName(array, index);
        auto* box = w.form()->findChild<QLineEdit*>(name);
        if (!box)
            return QStringLiteral("step \"%1\": no box %2 on %3").arg(step, name, w.className());
        switch (op.unicode()) {
        case 't':
            giveFocus(box);
            box->selectAll();
            // With the whole text selected, one Backspace empties the box.
            if (arg.isEmpty())
                QTest::keyClick(box, Qt::Key_Backspace);
            else
                QTest::keyClicks(box, arg);
            break;
        case 'a':
            giveFocus(box);
            // The cursor goes to the end without selecting, so the typed text is appended.
            box->end(false);
            QTest::keyClicks(box, arg);
            break;
        case 'e':
            pressEnter(box);
            break;
        case 'l':
            leaveBox(box);
            break;
        case 'p':
            paste(box, arg);
            break;
        }
    }
    return QString();
}

QString boxMismatch(ToolWindow& w, const QString& array, const QString& expect)
{
    QStringList bad;
    for (const QString& item : expect.split(u';', Qt::SkipEmptyParts)) {
        const int eq = int(item.indexOf(u'='));
        // Example: "4=---" gives index 4 and the wanted text "---".
        const int index = item.left(eq).toInt();
        const QString want = item.mid(eq + 1);
        auto* box = w.form()->findChild<QLineEdit*>(arrayName(array, index));
        const QString got = box ? box->text() : QStringLiteral("(no box)");
        if (got != want)
            bad << QStringLiteral("box %1: \"%2\", expected \"%3\"").arg(index).arg(got, want);
    }
    return bad.join(QStringLiteral("; "));
}
