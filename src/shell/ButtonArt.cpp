/*
 * Draws the button pictures with painter calls, so they can be shown at any size without image
 * files. Each drawing is a function working in a 32 by 32 square, which VectorPicture maps onto
 * the target rectangle at every draw. The public functions build their pictures on first use, keep
 * them in statics for the rest of the program and return copies.
 */
#include "shell/ButtonArt.h"

#include <functional>

#include "toolkit/PictureArt.h"

namespace {

// A picture drawn by code at whatever size it is shown.
class VectorPicture : public tk::PictureData {
 public:
  // The function is kept and called again for each draw, so it must not hold references to locals
  // of the code that made it. Neither side of natural may be zero, since Draw divides by both.
  VectorPicture(QSize natural, std::function<void(QPainter&)> draw)
      : natural_(natural), draw_(std::move(draw)) {}
  QSize PixelSize() const override { return natural_; }
  void Draw(QPainter& p, const QRectF& target) const override {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // Moving before scaling keeps the offset in target units. A 64 by 48 target gives factors of 2
    // and 1.5, so a target that is not square stretches the picture.
    p.translate(target.topLeft());
    p.scale(target.width() / natural_.width(), target.height() / natural_.height());
    // The drawing may change pen, brush and transform freely; the save and restore around it keep
    // that from the caller's painter.
    draw_(p);
    p.restore();
  }

 private:
  QSize natural_;
  std::function<void(QPainter&)> draw_;
};

tk::Picture Vector(std::function<void(QPainter&)> draw) {
  return tk::Picture(std::make_shared<VectorPicture>(QSize(32, 32), std::move(draw)));
}

}  // namespace

tk::Picture ClosePicture() {
  static const tk::Picture pic = Vector([](QPainter& p) {
    // The gradient's centre lies up and left of the disc's centre at (16, 16), which makes the
    // button look lit from that side.
    QRadialGradient g(QPointF(12, 10), 18);
    g.setColorAt(0, QColor(255, 120, 110));
    g.setColorAt(1, QColor(200, 20, 20));
    p.setPen(QPen(QColor(110, 0, 0), 1.2));
    p.setBrush(g);
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(22, 22));
    p.drawLine(QPointF(22, 10), QPointF(10, 22));
  });
  return pic;
}

tk::Picture ArrowPicture(ArrowDir dir) {
  // One arrow pointing right serves all four directions. Painter angles run clockwise on screen,
  // so one quarter turn points down, two left and three up.
  auto make = [](int quarterTurns) {
    return Vector([quarterTurns](QPainter& p) {
      // With the origin at the square's centre, the turn keeps the arrow inside the square. The
      // gradient below turns along with it, so the light edge is on top for right but at the
      // bottom for left.
      p.translate(16, 16);
      p.rotate(90.0 * quarterTurns);
      QPainterPath arrow;  // pointing right
      arrow.moveTo(-12, -5);
      arrow.lineTo(2, -5);
      arrow.lineTo(2, -12);
      arrow.lineTo(14, 0);
      arrow.lineTo(2, 12);
      arrow.lineTo(2, 5);
      arrow.lineTo(-12, 5);
      arrow.closeSubpath();
      QLinearGradient g(0, -12, 0, 12);
      g.setColorAt(0, QColor(255, 230, 90));
      g.setColorAt(1, QColor(240, 150, 0));
      p.setPen(QPen(QColor(120, 60, 0), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(g);
      p.drawPath(arrow);
    });
  };
  static const tk::Picture right = make(0), down = make(1), left = make(2), up = make(3);
  switch (dir) {
    case ArrowDir::Left: return left;
    case ArrowDir::Right: return right;
    case ArrowDir::Up: return up;
    // Down leaves the switch for the return after it, so every path returns a picture.
    case ArrowDir::Down: break;
  }
  return down;
}

tk::Picture ComputerPicture() {
  static const tk::Picture pic = Vector([](QPainter& p) {
    p.setPen(QPen(QColor(40, 40, 50), 1.2));
    p.setBrush(QColor(225, 225, 215));
    p.drawRoundedRect(QRectF(3, 3, 26, 19), 2.5, 2.5);
    QLinearGradient screen(0, 5, 0, 19);
    screen.setColorAt(0, QColor(90, 170, 255));
    screen.setColorAt(1, QColor(20, 80, 180));
    p.setBrush(screen);
    p.drawRect(QRectF(6, 5.5, 20, 14));
    // The play triangle has no outline; the pen is set again below for the stand, which fills the
    // gap from the case's lower edge at 22 to the foot at 25.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 0));
    QPainterPath play;
    play.moveTo(13, 8.5);
    play.lineTo(20, 12.5);
    play.lineTo(13, 16.5);
    play.closeSubpath();
    p.drawPath(play);
    p.setPen(QPen(QColor(40, 40, 50), 1.2));
    p.setBrush(QColor(190, 190, 180));
    p.drawRect(QRectF(13, 22, 6, 3));
    p.drawRoundedRect(QRectF(6, 25, 20, 4), 1.5, 1.5);
  });
  return pic;
}

// Light with a dark outline, so that it reads on every category's colour; it
// keeps to the upper left of its square, clear of the caption printed in the
// button's lower right corner.
tk::Picture SpeakerPicture() {
  static const tk::Picture pic = Vector([](QPainter& p) {
    QPainterPath body;
    body.moveTo(3, 8);
    body.lineTo(8, 8);
    body.lineTo(14, 3);
    body.lineTo(14, 19);
    body.lineTo(8, 14);
    body.lineTo(3, 14);
    body.closeSubpath();
    // Both squares are centred on (14, 11), so the arcs are concentric, with radii 4.5 and 8.5.
    // Angles are in sixteenths of a degree from three o'clock, so each arc runs from 50 degrees
    // below to 50 above.
    const QRectF waves[] = {QRectF(9.5, 6.5, 9, 9), QRectF(5.5, 2.5, 17, 17)};
    auto drawWaves = [&](const QColor& c, double width) {
      p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      for (const QRectF& w : waves) p.drawArc(w, -50 * 16, 100 * 16);
    };
    // The outline: everything drawn wider in the dark colour first.
    const QColor dark(20, 20, 35), light(255, 255, 245);
    // All the dark shapes must come before any light one. The dark outer arc, 6 wide, reaches in
    // to radius 5.5 and would cut into the light inner arc, which reaches out to 5.6.
    p.setPen(QPen(dark, 4.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(dark);
    p.drawPath(body);
    drawWaves(dark, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawPath(body);
    drawWaves(light, 2.2);
  });
  return pic;
}

tk::Picture PencilPicture() {
  static const tk::Picture pic = Vector([](QPainter& p) {
    // The written line is drawn before the transform, so it stays level while the pencil is
    // tilted.
    p.setPen(QPen(QColor(40, 110, 220), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 28), QPointF(14, 28));
    p.translate(16, 16);
    p.rotate(-45);
    // Pointing left and down once turned: point, wood, body, band, rubber.
    QPainterPath point;
    // The parts meet end to end along the x axis: point from -15 to -8, body to 8, band to 11,
    // rubber to 15. Moving one edge means moving its neighbour too. Once turned, the tip lands
    // near (5.4, 26.6), just above the left end of the blue line.
    point.moveTo(-15, 0);
    point.lineTo(-8, -4);
    point.lineTo(-8, 4);
    point.closeSubpath();
    const QPen outline(QColor(70, 45, 10), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(outline);
    p.setBrush(QColor(240, 200, 150));
    p.drawPath(point);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 50, 50));
    p.drawEllipse(QPointF(-13.6, 0), 1.4, 1.4);
    p.setPen(outline);
    QLinearGradient body(0, -4, 0, 4);
    body.setColorAt(0, QColor(255, 225, 60));
    body.setColorAt(1, QColor(235, 160, 0));
    p.setBrush(body);
    p.drawRect(QRectF(-8, -4, 16, 8));
    p.setBrush(QColor(190, 190, 200));
    p.drawRect(QRectF(8, -4, 3, 8));
    p.setBrush(QColor(240, 120, 140));
    p.drawRoundedRect(QRectF(11, -4, 4, 8), 1.5, 1.5);
  });
  return pic;
}
