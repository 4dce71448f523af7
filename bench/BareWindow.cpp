// The reference for the start-up benchmark: a fresh QApplication showing an
// empty window of the main menu's size, linked against Qt Widgets alone.

#include "FirstPaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    using namespace slamvale::bench;
    mark("main");
    QApplication app(argc, argv);
    mark("application");
    QWidget window;
    window.resize(kWindowWidth, kWindowHeight);
    window.show();
    mark("shown");
    FirstPaint painted;
    return painted.watch(window);
}
