// A program that leaks in a button's click handler, clicked from the event
// loop as a user's click is. Run in the sanitizer build with the project's
// leak suppressions and full stacks, LeakSanitizer must report that leak
// and no other: a suppression naming a library the event loop runs in
// would match the handler's stack too and hide it.

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cstring>

namespace {

// Not inlined, so its name stands in the allocation's stack.
[[gnu::noinline]] void leakOnClick()
{
    char* kept = new char[4096];
    std::memset(kept, 1, 4096);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QPushButton button(QStringLiteral("Leak"));
    QObject::connect(&button, &QPushButton::clicked, [] {
        leakOnClick();
        QCoreApplication::quit();
    });
    button.show();
    QTimer::singleShot(0, &button, &QPushButton::click);
    return app.exec();
}
