#include "app/Startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    return velmo::runProgram();
}
