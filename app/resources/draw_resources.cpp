// Draws Pellum's icons and the About picture into PNG files:
//   draw_resources OUTDIR
// writes pellum-16/32/48/64/128/256.png (the main window's icon), document-32.png (the
// document windows' icon) and about.png (128 x 69, the About dialog's picture). The PNGs are
// kept in the repository; run this again only to change the pictures.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A small fixed palette, in the spirit of the 16-colour originals.
const QColor kBlack(0, 0, 0);
const QColor kDarkGrey(64, 64, 72);
const QColor kGrey(128, 128, 128);
const QColor kLightGrey(192, 192, 192);
const QColor kWhite(255, 255, 255);
const QColor kNavy(0, 0, 128);
const QColor kTeal(0, 128, 128);
const QColor kLcd(120, 220, 120);
const QColor kLcdInk(0, 80, 0);
const QColor kRed(200, 0, 0);
const QColor kAmber(255, 176, 0);

// A keyboard of `whiteKeys` white keys filling `area`, black keys in the usual 2-3 pattern.
// Keys are filled, not outlined, so that small sizes stay crisp: the gaps show the black body.
void DrawKeyboard(QPainter& p, const QRectF& area, int whiteKeys) {
  const qreal keyWidth = area.width() / whiteKeys;
  const qreal gap = std::max<qreal>(1.0, keyWidth / 8);
  p.fillRect(area, kBlack);
  for (int k = 0; k < whiteKeys; ++k) {
    p.fillRect(
        QRectF(area.left() + k * keyWidth + gap, area.top(), keyWidth - gap, area.height() - gap),
        kWhite);
  }
  // A black key sits after C, D, F, G and A (positions 0, 1, 3, 4, 5 within an octave).
  for (int k = 0; k < whiteKeys - 1; ++k) {
    const int inOctave = k % 7;
    if (inOctave == 2 || inOctave == 6) continue;
    const qreal w = std::max<qreal>(2.0, std::round(keyWidth * 0.55));
    const qreal x = area.left() + (k + 1) * keyWidth + gap / 2 - w / 2;
    p.fillRect(QRectF(x, area.top(), w, std::round(area.height() * 0.6)), kBlack);
  }
}

// A rack sound module: dark front panel, display, knobs (small sizes: buttons) and a lamp.
void DrawModule(QPainter& p, const QRectF& r, int knobs, bool buttons) {
  p.setPen(QPen(kBlack, 1));
  p.setBrush(kDarkGrey);
  p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
  const qreal u = r.height() / 10.0;  // panel unit
  // display with a fading wave
  const QRectF lcd(r.left() + u * 2, r.top() + u * 2, r.width() * 0.4, u * 6);
  p.setBrush(kLcd);
  p.drawRect(lcd.adjusted(0.5, 0.5, -0.5, -0.5));
  QPainterPath wave;
  const int steps = 24;
  for (int i = 0; i <= steps; ++i) {
    const qreal x = lcd.left() + lcd.width() * (0.1 + 0.8 * i / steps);
    const qreal phase = i * 3.14159265 * 4 / steps;
    const qreal y =
        lcd.center().y() - std::sin(phase) * lcd.height() * 0.3 * (1.0 - 0.6 * i / steps);
    if (i == 0) {
      wave.moveTo(x, y);
    } else {
      wave.lineTo(x, y);
    }
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kLcdInk, 1.2));
  p.drawPath(wave);
  // knobs between the display and the lamp
  const qreal left = lcd.right() + u * 1.5;
  const qreal area = r.right() - u * 3.5 - left;
  const qreal d = std::min(u * 5.5, area / knobs * 0.75);
  for (int i = 0; i < knobs; ++i) {
    const QPointF c(left + area / knobs * (i + 0.5), r.center().y());
    p.setPen(QPen(kBlack, 1));
    p.setBrush(kLightGrey);
    if (buttons) {
      p.drawRect(QRectF(c.x() - d / 2, c.y() - d / 2, d, d));
      continue;
    }
    p.drawEllipse(c, d / 2, d / 2);
    p.setPen(QPen(kBlack, std::max<qreal>(1.0, d / 8)));
    p.drawLine(c, c + QPointF(d * 0.3, -d * 0.3));
  }
  // power lamp
  p.setPen(Qt::NoPen);
  p.setBrush(kAmber);
  p.drawEllipse(QPointF(r.right() - u * 2, r.center().y()), u * 0.9, u * 0.9);
}

// A MIDI cable running from the module down to the keyboard.
void DrawCable(QPainter& p, QPointF from, QPointF to, qreal width) {
  QPainterPath cable(from);
  cable.cubicTo(from + QPointF(width * 4, 0), to + QPointF(width * 4, 0), to);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kNavy, width, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(cable);
}

// The About picture: a sound module above a keyboard, joined by a cable.
QImage AboutPicture() {
  QImage image(128, 69, QImage::Format_ARGB32);
  image.fill(kLightGrey);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // sky-blue backdrop with a frame
  p.setPen(QPen(kGrey, 1));
  p.setBrush(kTeal);
  p.drawRect(QRectF(0.5, 0.5, 127, 68));
  DrawModule(p, QRectF(8, 5, 100, 22), 4, false);
  DrawCable(p, QPointF(108, 16), QPointF(118, 34), 2);
  // keyboard body
  p.fillRect(QRectF(4, 33, 120, 32), kBlack);
  p.fillRect(QRectF(8, 35, 6, 3), kRed);
  DrawKeyboard(p, QRectF(5, 40, 118, 24), 14);
  return image;
}

// The main window's icon, at any size: a module over a keyboard.
QImage AppIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, size > 32);
  const qreal s = size / 32.0;
  p.scale(s, s);
  DrawModule(p, QRectF(2, 2, 28, 12), size >= 48 ? 3 : 2, size < 48);
  p.fillRect(QRectF(0, 16, 32, 16), kBlack);
  DrawKeyboard(p, QRectF(1, 18, 30, 13), 6);
  return image;
}

// The document windows' icon: a page with a folded corner and a note.
QImage DocumentIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, size > 32);
  const qreal s = size / 32.0;
  p.scale(s, s);
  QPainterPath page;
  page.moveTo(6, 1);
  page.lineTo(20, 1);
  page.lineTo(26, 7);
  page.lineTo(26, 30);
  page.lineTo(6, 30);
  page.closeSubpath();
  p.setPen(QPen(kBlack, 1 / s));
  p.setBrush(kWhite);
  p.drawPath(page);
  p.setBrush(kLightGrey);
  QPainterPath fold;
  fold.moveTo(20, 1);
  fold.lineTo(20, 7);
  fold.lineTo(26, 7);
  fold.closeSubpath();
  p.drawPath(fold);
  // an eighth note
  p.setBrush(kNavy);
  p.setPen(QPen(kNavy, 1.5 / s));
  p.drawEllipse(QPointF(13, 23), 3, 2.2);
  p.drawLine(QPointF(15.6, 22.5), QPointF(15.6, 10));
  QPainterPath flag(QPointF(15.6, 10));
  flag.cubicTo(QPointF(17, 13), QPointF(21, 13), QPointF(19.5, 18));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kNavy, 1.5));
  p.drawPath(flag);
  return image;
}

bool Save(const QImage& image, const QDir& dir, const QString& name) {
  const QString path = dir.filePath(name);
  if (!image.save(path, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_resources OUTDIR\n");
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  bool ok = Save(AboutPicture(), dir, "about.png");
  for (int size : {16, 32, 48, 64, 128, 256}) {
    ok = Save(AppIcon(size), dir, QString("pellum-%1.png").arg(size)) && ok;
  }
  ok = Save(DocumentIcon(32), dir, "document-32.png") && ok;
  ok = Save(DocumentIcon(64), dir, "document-64.png") && ok;
  return ok ? 0 : 1;
}
