// The start-up yardstick: the least Qt Widgets program with a window and a
// menu bar, the size of Valdrix's main window.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("Fichier"))->addAction(QStringLiteral("Quitter"));
    window.resize(479, 463);
    window.show();
    return app.exec();
}
