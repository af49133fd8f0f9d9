// Draws the program's icon for the desktop's icon theme at build time, from the same
// painting code as the window's own icon: PNG files at the theme's fixed sizes and a
// scalable SVG. Usage: pelmora-icon-render OUTPUT_FOLDER ICON_NAME; the files land in
// OUTPUT_FOLDER/hicolor/<size>x<size>/apps/ICON_NAME.png and
// OUTPUT_FOLDER/hicolor/scalable/apps/ICON_NAME.svg.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

#include "main/glyphs.h"

namespace {

constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};
// The SVG's own size; the theme scales it to any size.
constexpr int kSvgSize = 256;

bool make_folder(const QString& folder) {
  if (QDir().mkpath(folder)) {
    return true;
  }
  std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
  return false;
}

bool write_png(const QString& theme, const QString& name, int size) {
  const QString folder = theme + QStringLiteral("/%1x%1/apps").arg(size);
  if (!make_folder(folder)) {
    return false;
  }
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    pelmora::paint_glyph(painter, pelmora::Glyph::Program, size);
  }
  const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
  if (!image.save(file, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    return false;
  }
  return true;
}

bool write_svg(const QString& theme, const QString& name) {
  const QString folder = theme + QStringLiteral("/scalable/apps");
  if (!make_folder(folder)) {
    return false;
  }
  const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".svg");
  QSvgGenerator generator;
  generator.setFileName(file);
  generator.setSize(QSize(kSvgSize, kSvgSize));
  generator.setViewBox(QRect(0, 0, kSvgSize, kSvgSize));
  generator.setTitle(name);
  {
    QPainter painter;
    if (!painter.begin(&generator)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
      return false;
    }
    pelmora::paint_glyph(painter, pelmora::Glyph::Program, kSvgSize);
  }
  return QFileInfo(file).size() > 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Drawing needs no display; the offscreen platform keeps the build headless.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: pelmora-icon-render OUTPUT_FOLDER ICON_NAME\n");
    return 2;
  }
  const QString theme = args[1] + QStringLiteral("/hicolor");
  const QString name = args[2];
  for (const int size : kSizes) {
    if (!write_png(theme, name, size)) {
      return 1;
    }
  }
  return write_svg(theme, name) ? 0 : 1;
}
