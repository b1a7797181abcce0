// The reference of start-up: a Qt main window with a line edit and a list widget, the two
// controls the program's window is built around.

#include "ShownProbe.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QVBoxLayout>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    startup_probe::exitOnceShown();
    QMainWindow window;
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(new QLineEdit);
    layout->addWidget(new QListWidget);
    window.setCentralWidget(central);
    window.resize(473, 366);
    window.show();
    return app.exec();
}
