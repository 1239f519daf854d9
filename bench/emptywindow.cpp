// The yardstick for start-up: an empty Qt Widgets window, built as the
// games are, about their size.

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(356, 215);
    window.show();
    return app.exec();
}
