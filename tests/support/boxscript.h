#pragma once
// Driving a calculator window's boxes from a short script, for data tables
// of worked examples typed as a user types them.
//
// Script steps, separated by ";":
//   t3:12    select the whole text of box 3 and type "12" ("t3:" clears it)
//   a3:5     type "5" at the end of box 3
//   e3       Enter in box 3
//   l3       leave box 3 (the focus goes elsewhere)
//   p3:-4x   paste "-4x" into box 3 (no key filter on the way)
// Expectations: "3=5.000;4=---" (box index = its text).

#include <QString>

class ToolWindow;

// Runs the script on the boxes named array_0, array_1, ... of a loaded
// window. "" when every step ran, else the step that could not (a box the
// window lacks, a step it cannot read), which ends the script. A table row
// whose steps never ran must not pass, so check it:
//   QCOMPARE(runScript(w(), "spec", script), QString());
[[nodiscard]] QString runScript(ToolWindow& w, const QString& array, const QString& script);
// "" when every box of the expectation holds its text, else what differs.
QString boxMismatch(ToolWindow& w, const QString& array, const QString& expect);
