#pragma once
// The program as a benchmark runs it: offscreen, in Qt's test mode, on
// temporary program and work folders of its own, for as long as it lives.
//
//   int main(int argc, char** argv)
//   {
//       bench::Program program(argc, argv);
//       ... program.folders.workFile("big.txt") ...
//   }

#include "support/tempfolders.h"

#include <QApplication>
#include <QStandardPaths>

namespace bench {

// Set before the application object is made, which reads them.
struct OffscreenTestMode {
    OffscreenTestMode()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QStandardPaths::setTestModeEnabled(true);
    }
};

struct Program : OffscreenTestMode {
    Program(int& argc, char** argv) : app(argc, argv) {}
    QApplication app;
    TempFolders folders;
};

} // namespace bench
