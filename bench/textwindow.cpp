// A second yardstick for start-up: the empty window with one line of text,
// which is what brings up the font system.

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Text"));
    window.resize(356, 215);
    window.show();
    return app.exec();
}
