// Plays a parsed metafile onto an image through QPainter.
#pragma once

#include <QImage>
#include <QRectF>
#include <QTransform>

#include "toolkit/emf/EmfRecords.h"

namespace tk::emf {

// The reference device's frame (from the header), in device units; empty when the
// header gives neither a usable frame nor bounds.
QRectF FrameInDeviceUnits(const Header& h);

// Plays every record onto image (ARGB32 premultiplied), the frame mapped onto
// frameRect (image pixels; it may reach beyond the image).
void Play(const Document& doc, QImage& image, const QRectF& frameRect);

}  // namespace tk::emf
