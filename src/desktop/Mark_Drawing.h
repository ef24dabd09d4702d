#pragma once
// The marks drawn over a plot: a moment of a time plot as a vertical line, a sample of a
// projection as a small ring, each with its label beside it. Plain pixels in, drawn on an image.
#include <QColor>
#include <QImage>
#include <QString>

// Colours of marker A, marker B and the events.
QColor Mark_A_Colour();
QColor Mark_B_Colour();
QColor Event_Colour();

// A vertical line at column x (left out when off the image); the label at its top, row rows of
// text down (so that close moments keep their labels apart), dashed when dashed.
void Draw_Time_Mark(QImage& image, double x, const QColor& colour, const QString& label, int row,
                    bool dashed);
// A ring round the pixel (x, y), the label right of it.
void Draw_Sample_Mark(QImage& image, double x, double y, const QColor& colour,
                      const QString& label);
