// Raster preparation: axes, grid, division marks, caption and frame of one 2D plot.
#include <algorithm>
#include <cmath>
#include <limits>
#include <source_location>
#include <vector>

#include "platform/Raster.h"
#include "platform/Error_Guard.h"
#include "platform/Regional_Numbers.h"
#include "platform/Whole_Numbers.h"
#include "plot2d/Public_Functions.h"

const QString Average_Caption = QStringLiteral(": Коэффициент усредняющей аппроксимации - ");
const QString Delete_Caption = QStringLiteral(": Коэффициент исключающей аппроксимации - ");

namespace {

constexpr int64_t Int32_Low = std::numeric_limits<int32_t>::min();
constexpr int64_t Int32_High = std::numeric_limits<int32_t>::max();
constexpr int32_t White = 0xFFFFFF;

// Whole-number arithmetic of the picture's coordinates: a result beyond 32 bits is an overflow.
int32_t Whole(int64_t value, std::source_location where = std::source_location::current()) {
  if (value < Int32_Low || value > Int32_High) Raise(Error_Number::Overflow, where);
  return static_cast<int32_t>(value);
}

int64_t Floor_Div(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
int64_t Ceil_Div(int64_t a, int64_t b) { return -Floor_Div(-a, b); }

// A grid coordinate that changes with the offset c = k * D: base + sign * c. Fifth-only terms are
// evaluated only at offsets that are multiples of 5 D.
struct Grid_Term {
  int64_t base;
  int sign;
  bool fifth_only;
};

// The grid passes walk c = -R .. R in steps of D, but a large Max_Radius gives millions of
// offsets whose lines all miss the canvas. Only the offsets that can touch it are walked, plus the
// first one at which a coordinate would leave 32 bits: there the pass stops with the overflow,
// exactly where the whole walk would, and everything skipped before it would have drawn nothing.
class Grid_Walk {
public:
  Grid_Walk(int64_t n, int64_t d) : n_(n), d_(d) {}

  void Add(const Grid_Term& term) { terms_.push_back(term); }
  // A coordinate that does not change with c but overflows wherever it is evaluated.
  void Add_Overflowing_Constant(bool fifth_only) {
    const int64_t k = First_In_Class(-n_, fifth_only);
    if (k <= n_) bad_ = std::min(bad_, k);
  }

  // Offset indices k (c = k D) in ascending order whose terms can fall in [low, high].
  std::vector<int64_t> Indices(int64_t low, int64_t high) {
    std::vector<int64_t> ks;
    for (const Grid_Term& t : terms_) {
      const auto [safe_lo, safe_hi] = K_Range(t, Int32_Low, Int32_High);
      const int64_t p0 = First_In_Class(-n_, t.fifth_only);
      if (p0 <= n_) {
        if (p0 < safe_lo || p0 > safe_hi) {
          bad_ = std::min(bad_, p0);
        } else {
          const int64_t q = First_In_Class(safe_hi + 1, t.fifth_only);
          if (q <= n_) bad_ = std::min(bad_, q);
        }
      }
      const auto [vis_lo, vis_hi] = K_Range(t, low, high);
      const int64_t end = std::min(vis_hi, n_);
      for (int64_t k = First_In_Class(std::max(vis_lo, -n_), t.fifth_only); k <= end;
           k += t.fifth_only ? 5 : 1)
        ks.push_back(k);
    }
    if (bad_ <= n_) ks.push_back(bad_);
    std::sort(ks.begin(), ks.end());
    ks.erase(std::unique(ks.begin(), ks.end()), ks.end());
    ks.erase(std::upper_bound(ks.begin(), ks.end(), bad_), ks.end());
    return ks;
  }

private:
  // k with base + sign k D in [low, high].
  std::pair<int64_t, int64_t> K_Range(const Grid_Term& t, int64_t low, int64_t high) const {
    if (t.sign > 0) return {Ceil_Div(low - t.base, d_), Floor_Div(high - t.base, d_)};
    return {Ceil_Div(t.base - high, d_), Floor_Div(t.base - low, d_)};
  }
  static int64_t First_In_Class(int64_t k, bool fifth_only) {
    return fifth_only ? Ceil_Div(k, 5) * 5 : k;
  }

  int64_t n_, d_;
  std::vector<Grid_Term> terms_;
  int64_t bad_ = std::numeric_limits<int64_t>::max();
};

}  // namespace

void Prepare_Picture(Raster& Picture, const Picture_Description& D, Prepared_Picture& Prepared) {
  Guarded(QStringLiteral("Prepare_Picture"), [&] {
    const int i = Picture.Index();
    if (i < 0 || i >= static_cast<int>(D.Origin_Left.size()))
      Raise(Error_Number::Subscript_Out_Of_Range);
    const int16_t t = To_Int16(Text_To_Real(D.Thickness_Text));
    const int16_t full = D.Full_Axes;
    const int16_t fine = D.Fine_Axes;

    Prepared.Picture_Height = To_Int32(Picture.Scale_Height());
    Prepared.Picture_Width = To_Int32(Picture.Scale_Width());
    Picture.Cls();

    const auto sample_index = [&](const QString& seconds_text) {
      const int32_t seconds = To_Int32(Text_To_Real(seconds_text));
      const int32_t period = To_Int32(Text_To_Real(D.Period_Text));
      const int32_t ms = Whole(static_cast<int64_t>(seconds) * 1000);
      if (period == 0) Raise(Error_Number::Division_By_Zero);
      return To_Int32(static_cast<double>(ms) / period);
    };
    Prepared.Color_Begin_Index = sample_index(D.Color_Begin_Text);
    Prepared.Color_End_Index = sample_index(D.Color_End_Text);
    Prepared.View_Index =
        Whole(static_cast<int64_t>(To_Int32(Text_To_Real(D.View_Value_Text))) - 1);

    const int w = D.Thickness_Axes == 1 ? t : 1;
    const int64_t ol = D.Origin_Left[i], ot = D.Origin_Top[i];
    const int64_t ph = Prepared.Picture_Height, pw = Prepared.Picture_Width;
    // The plot canvases have no border: their outer size is the drawing area.
    const int32_t width = Prepared.Picture_Width, height = Prepared.Picture_Height;

    // The pan belongs to the full-screen canvas alone: an overview redrawn while that window is
    // panned keeps its axes where its own plot has them.
    const bool panned = i == 6;
    const int64_t ox = panned ? D.Offset_X : 0, oy = panned ? D.Offset_Y : 0;
    Picture.Set_Draw_Width(w + 2);
    const int32_t row0 = Whole(height - ot);
    const int32_t y0 = Whole(row0 - oy);
    Picture.Line(0, y0, width, y0, D.Color_Grid[1]);
    const int32_t x0 = Whole(ol - ox);
    Picture.Line(x0, 0, x0, height, D.Color_Grid[1]);
    Picture.Set_Draw_Width(w);

    const int64_t d = D.Division_Pixels;
    if (d == 0) Raise(Error_Number::Division_By_Zero);
    const int32_t r = To_Int32(std::trunc(D.Max_Radius / d) * d);
    // A negative step (never configured) walks nothing.
    const int64_t n = (d > 0 && r >= 0) ? r / d : -1;
    const int64_t margin = 64 + std::abs(w);
    const auto is_fifth = [&](int64_t c) { return c % (5 * d) == 0; };

    if (n >= 0) {
      // First pass: vertical grid lines and the marks on the horizontal axis.
      Grid_Walk vertical(n, d);
      for (const int sign : {1, -1}) {
        if (full) vertical.Add({ol, sign, false});
        if ((0 <= y0 && y0 < ph) || ((y0 < 0 || y0 > ph) && sign > 0))
          vertical.Add({x0, sign, true});
        if (fine) vertical.Add({ol, sign, true});
      }
      for (const int64_t k : vertical.Indices(-margin, pw + margin)) {
        const int64_t c = k * d;
        if (full) {
          const int32_t xa = Whole(ol + c);
          Picture.Line(xa, height, xa, 0, D.Color_Grid[0]);
          const int32_t xb = Whole(ol - c);
          Picture.Line(xb, height, xb, 0, D.Color_Grid[0]);
        }
        if (is_fifth(c)) {
          Picture.Set_Draw_Width(w + 1);
          if (0 <= y0 && y0 < ph) {
            const int32_t xa = Whole(x0 + c);
            Picture.Line(xa, Whole(y0 + 5LL), xa, Whole(y0 - 5LL), D.Color_Axes);
            const int32_t xb = Whole(x0 - c);
            Picture.Line(xb, Whole(y0 + 5LL), xb, Whole(y0 - 5LL), D.Color_Axes);
          } else if (y0 < 0) {
            const int32_t xa = Whole(x0 + c);
            Picture.Line(xa, 0, xa, 10, D.Color_Axes);
          } else if (y0 > ph) {
            const int32_t xa = Whole(x0 + c);
            Picture.Line(xa, height, xa, Whole(ph - 15), D.Color_Axes);
          }
          Picture.Set_Draw_Width(w);
          if (fine) {
            const int32_t xa = Whole(ol + c);
            Picture.Line(xa, height, xa, 0, D.Color_Grid[0]);
            const int32_t xb = Whole(ol - c);
            Picture.Line(xb, height, xb, 0, D.Color_Grid[0]);
          }
        }
      }

      // Second pass: horizontal grid lines and the marks on the vertical axis.
      const int64_t mark_x = static_cast<int64_t>(x0) + 5;
      Grid_Walk horizontal(n, d);
      if (mark_x > Int32_High) horizontal.Add_Overflowing_Constant(true);
      for (const int sign : {-1, 1}) {
        if (full) horizontal.Add({row0, sign, false});
        if (mark_x <= Int32_High &&
            ((0 <= mark_x && mark_x < pw) || ((mark_x < 0 || mark_x > pw) && sign < 0)))
          horizontal.Add({y0, sign, true});
        if (fine) horizontal.Add({row0, sign, true});
      }
      for (const int64_t k : horizontal.Indices(-margin, ph + margin)) {
        const int64_t c = k * d;
        if (full) {
          const int32_t ya = Whole(row0 - c);
          Picture.Line(0, ya, width, ya, D.Color_Grid[0]);
          const int32_t yb = Whole(row0 + c);
          Picture.Line(0, yb, width, yb, D.Color_Grid[0]);
        }
        if (is_fifth(c)) {
          Picture.Set_Draw_Width(w + 1);
          const int32_t xm = Whole(mark_x);
          if (0 <= xm && xm < pw) {
            const int32_t ya = Whole(y0 - c);
            Picture.Line(xm, ya, Whole(x0 - 5LL), ya, D.Color_Axes);
            const int32_t yb = Whole(y0 + c);
            Picture.Line(xm, yb, Whole(x0 - 5LL), yb, D.Color_Axes);
          } else if (xm < 0) {
            const int32_t ya = Whole(y0 - c);
            Picture.Line(0, ya, 10, ya, D.Color_Axes);
          } else if (xm > pw) {
            const int32_t ya = Whole(y0 - c);
            Picture.Line(width, ya, Whole(pw - 10), ya, D.Color_Axes);
          }
          Picture.Set_Draw_Width(w);
          if (fine) {
            const int32_t ya = Whole(row0 - c);
            Picture.Line(0, ya, width, ya, D.Color_Grid[0]);
            const int32_t yb = Whole(row0 + c);
            Picture.Line(0, yb, width, yb, D.Color_Grid[0]);
          }
        }
      }
    }

    if (!D.Has_Marker) Raise(Error_Number::Subscript_Out_Of_Range);
    Prepared.Marker_Size = t + 6;

    Picture.Set_Current(0, 0);
    const QString head =
        QStringLiteral("     ") + (D.Caption.isEmpty() ? Picture.Tag() : D.Caption);
    const int16_t k = D.Aproximation_Coefficient;
    if (k == 1) {
      Picture.Print(head);
    } else {
      if (D.Aproximation_Average == 1) Picture.Print(head + Average_Caption + QString::number(k));
      if (D.Aproximation_Delete == 1) Picture.Print(head + Delete_Caption + QString::number(k));
    }

    Picture.Set_Draw_Width(1);
    Picture.Line(0, 0, 0, height, White);
    Picture.Line(0, 0, width, 0, White);
    Picture.Line(Whole(pw - 1), 0, Whole(pw - 1), Whole(ph - 1), White);
    Picture.Line(Whole(pw - 1), Whole(ph - 1), 0, Whole(ph - 1), White);
    Picture.Set_Draw_Width(t);
  });
}
