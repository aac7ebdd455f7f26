#pragma once
#include <functional>
#include <memory>
#include <string>

#include "toolkit/Color.h"
#include "toolkit/Picture.h"
#include "toolkit/Surface.h"

class QFont;
class QImage;
class QPainter;
class QPointF;
class QRect;

namespace tk {

// Twips: 15 to a logical pixel, whatever the screen says.
constexpr double kTwipsPerPixel = 15.0;
inline double ToPixels(double twips) {
  return twips / kTwipsPerPixel;
}
inline double ToTwips(double pixels) {
  return pixels * kTwipsPerPixel;
}

enum class FillStyle { Solid, Transparent };

// A retained drawing layer in twips: what is drawn stays until Cls. The layer
// is transparent; its owner shows it between its background picture and its
// controls.
class Canvas : public Surface {
 public:
  Canvas(int widthPx = 1, int heightPx = 1);
  ~Canvas() override;

  // Surface
  double ScaleWidth() const override;
  void Cls() override;
  void SetForeColor(Color c) override { fore_ = c; }
  int DrawWidth() const override { return drawWidth_; }
  void SetDrawWidth(int pixels) override { drawWidth_ = pixels < 1 ? 1 : pixels; }
  double CurrentX() const override { return curX_; }
  double CurrentY() const override { return curY_; }
  void SetCurrentX(double x) override { curX_ = x; }
  void SetCurrentY(double y) override { curY_ = y; }
  void PSet(double x, double y) override;
  void Line(double x1, double y1, double x2, double y2, Color c) override;

  double ScaleHeight() const;
  Color ForeColor() const { return fore_; }
  void SetFillColor(Color c) { fillColor_ = c; }
  void SetFillStyle(FillStyle s) { fillStyle_ = s; }
  // A box from corner to corner: outlined in c, or filled with c.
  void LineBox(double x1, double y1, double x2, double y2, Color c, bool filled);
  // A circle of radius r around (x, y), outlined in c, filled with the fill
  // colour when the fill style is solid.
  void Circle(double x, double y, double r, Color c);
  void SetFont(const std::string& name, double points, bool bold);
  void SetFontName(const std::string& name);
  void SetFontSize(double points);
  void SetFontBold(bool bold);
  const QFont& Font() const { return font_; }
  // Text in the fore colour with its top left at the current position. With
  // newline, the position moves to the start of the next line; without, it
  // moves right by the text's width and stays on the line.
  void Print(const std::string& text, bool newline = true);
  double TextWidth(const std::string& text) const;
  double TextHeight(const std::string& text = "Ag") const;
  void PaintPicture(const Picture& pic, double x, double y, double w, double h);

  // The layer at device resolution; its device pixel ratio is the scale.
  const QImage& Image() const;
  // For painting: the layer, or null while nothing is drawn on it. A blank
  // layer holds no pixels (at twice the scale a window's is 7.7 MB).
  const QImage* Drawing() const;
  // Device pixels per logical pixel.
  double LayerScale() const { return scale_; }
  // Draws the layer at p's logical pixels, its top left corner at `at`.
  void DrawLayer(QPainter& p, const QPointF& at) const;
  // Resizes the layer in logical pixels, keeping what fits; a new device
  // scale (device pixels per logical pixel) redraws what was kept at it.
  // Returns whether the size or the scale changed.
  bool ResizeLayer(int widthPx, int heightPx);
  bool ResizeLayer(int widthPx, int heightPx, double deviceScale);

 protected:
  // Called after every drawing call with the changed rectangle in logical pixels.
  virtual void LayerChanged(const QRect& /*pixels*/) {}

 private:
  void Begin(QPainter& p) const;
  // A painter on an image of that scale set to its logical pixels.
  static void InLogicalPixels(QPainter& p, double scale);
  // The layer to draw on, given its pixels first if it has none.
  QImage& Layer();
  void Allocate() const;
  // Held by pointer so that windows see no Qt; the references keep the
  // drawing code plain.
  std::unique_ptr<QImage> layerStore_;
  std::unique_ptr<QFont> fontStore_;
  QImage& layer_;
  QFont& font_;
  // Reports a changed rectangle of the layer's device pixels.
  void DeviceChanged(const QRect& device);
  // The layer's size in logical pixels, and device pixels per logical pixel.
  int logicalWidth_ = 1, logicalHeight_ = 1;
  double scale_ = 1;
  // Nothing drawn since the layer was made or cleared.
  bool blank_ = true;
  Color fore_{0, 0, 0};
  Color fillColor_{0, 0, 0};
  FillStyle fillStyle_ = FillStyle::Transparent;
  int drawWidth_ = 1;
  double curX_ = 0, curY_ = 0;
};

}  // namespace tk
