#pragma once
// A line edit given a text puts its caret at the end and scrolls to show
// it. A value longer than its box then shows only its tail, and the leading
// digits, which carry its magnitude, are hidden: 50329212.1 Hz read as
// 329212.1. Every text box of a form therefore shows the start of its text
// while it does not have the focus, whatever wrote it and even when the
// text written equals the old one, and so does a box the focus enters with
// its whole text selected (by Tab). The box the user is typing in keeps its
// caret where the user put it, and a box that takes a drag passing over it
// keeps the drop caret under the pointer, so dropped text goes in where it
// was dropped; the start shows again once the drag has dropped or left.

class QWidget;

// Binds every line edit on the form (those of combo and spin boxes too).
void showStartsOfBoxes(QWidget* form);
