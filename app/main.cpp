#include "common/paths.h"
#include "sessionend.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("voltaris"));
    QApplication::setOrganizationName(QStringLiteral("Kelvane Electronics"));
    // Settles the program's folder now, seeding a per-user one with the
    // data files it lacks.
    apppath();
    return runMainWindow();
}
