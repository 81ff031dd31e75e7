// Saves the whole X screen as an image: pct_screenshot OUT.png (run on the
// display to be shown, e.g. under xvfb-run with QT_QPA_PLATFORM=xcb).
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    return QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
