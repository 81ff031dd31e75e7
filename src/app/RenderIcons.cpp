// pactora-render-icons: the desktop's PNG sizes of the program's and the
// register type's icons, rendered from their SVG files at build time for the
// hicolor theme (desktops that read no SVG take these).
//   pactora-render-icons OUT_DIR APP_SVG MIME_SVG
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

bool render(const QString &svg, const QString &folder, const QString &name)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return false;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir =
            QStringLiteral("%1/hicolor/%2x%2/%3").arg(folder).arg(size).arg(name.section('/', 0, 0));
        QDir().mkpath(dir);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        renderer.render(&p);
        p.end();
        if (!image.save(dir + QLatin1Char('/') + name.section('/', 1) + QStringLiteral(".png")))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fputs("usage: pactora-render-icons OUT_DIR APP_SVG MIME_SVG\n", stderr);
        return 2;
    }
    if (!render(args.at(2), args.at(1), QStringLiteral("apps/pactora")) ||
        !render(args.at(3), args.at(1), QStringLiteral("mimetypes/application-x-pactora-register"))) {
        std::fputs("pactora-render-icons: cannot render or write the icons\n", stderr);
        return 1;
    }
    return 0;
}
