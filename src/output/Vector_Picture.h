#pragma once
// A picture's record drawn again as a vector file at the picture's size, one unit a pixel, in the
// colours the BMP save gives it.
#include <QByteArray>
#include <QRgb>

class Drawing_Record;

// invert_mask as Drawing_Record::Replay takes it. Errors are run-time errors.
QByteArray Svg_Bytes(Drawing_Record& record, QRgb invert_mask);
// A one-page PDF whose page is the picture, at the screen's 96 pixels an inch.
QByteArray Pdf_Bytes(Drawing_Record& record, QRgb invert_mask);
