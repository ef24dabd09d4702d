#pragma once
// A picture's record drawn again as a vector file of the picture's size, one unit a pixel, in the
// colours the BMP save gives it.
#include <QByteArray>
#include <QRgb>
#include <QSize>
#include <QString>

class Drawing_Record;

// invert_mask as Drawing_Record::Replay takes it; size is the BMP's (what lies beyond is cut off).
// The SVG is written here, element by element: each text whole, in the family the raster drew it
// in with a generic fallback, title the picture's name; a run of strokes denser than the pixels it
// lights is written as those pixels. Errors are run-time errors.
QByteArray Svg_Bytes(Drawing_Record& record, QRgb invert_mask, QSize size, const QString& title);
// A one-page PDF whose page is the picture, at the screen's 96 pixels an inch.
QByteArray Pdf_Bytes(Drawing_Record& record, QRgb invert_mask, QSize size);
