/*
 * Builds a hook that sets the picker's Combo1 list first to the series and then to the value. The
 * program stops through qFatal, naming what is missing, when the list or either entry cannot be
 * found.
 */
#include "resistorchoice.h"

#include <QComboBox>
#include <QWidget>

std::function<void(QWidget*)> chooseValue(const QString& group, const QString& entry)
{
    return [group, entry](QWidget* picker) {
        auto* combo = picker->findChild<QComboBox*>("Combo1");
        if (!combo)
            qFatal("no list Combo1 in %s", qPrintable(picker->objectName()));
        for (const QString& text : {group, entry}) {
            const int at = combo->findText(text);
            if (at < 0)
                qFatal("no entry \"%s\" in the resistor picker", qPrintable(text));
            combo->setCurrentIndex(at);
        }
    };
}
