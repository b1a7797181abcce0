// The floor of start-up: an empty Qt main window of the program's size.

#include "ShownProbe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    startup_probe::exitOnceShown();
    QMainWindow window;
    window.resize(473, 366);
    window.show();
    return app.exec();
}
