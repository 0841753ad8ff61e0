#pragma once
// The session's ends: SIGTERM at a logout, a shutdown or from kill, SIGHUP
// when the terminal that started the program closes, SIGINT on Ctrl+C.
// Each quits the program by the path closing the main window takes, so
// every loaded window unloads: settings are saved and a fixture gets its
// safe-state command before the program exits. A SIGTERM or SIGHUP that
// comes while a quit is under way is part of that end (a session sends
// them in pairs); only Ctrl+C pressed again ends a quit at once.

// Takes the three signals (on) or gives them back to what handled them
// before (off). Taking them starts afresh: no signal has come yet.
void quitOnSessionEnd(bool on);

// The signal that ended this run, or 0: the first one taken. A second
// never replaces it, but of two sent together the system may hand either
// over first.
int sessionEndSignal();

// The program's run once it is set up: the main window until it closes,
// then the windows are freed. A run ended by a signal then ends the
// process as that signal would have, so whoever started the program
// learns how it ended. Returns the run's exit code otherwise.
int runMainWindow();
