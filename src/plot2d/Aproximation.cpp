// The two approximation filters: the coefficient K and the averaging step.
#include <cmath>

#include "platform/Error_Guard.h"
#include "platform/Whole_Numbers.h"
#include "plot2d/Public_Functions.h"

const QString Average_3D_Caption = QStringLiteral("     Коэффициент усредняющей аппроксимации - ");
const QString Delete_3D_Caption = QStringLiteral("     Коэффициент исключающей аппроксимации - ");

// Derives one coefficient for both series from how many times Base fits into each last index,
// keeping the smaller. Neither the short-series case nor an unchecked pair of boxes divides, so a
// zero Base raises only when a box is checked.
Aproximation_Step Aproximation_Step_For(int32_t Base, int32_t Last_Index,
                                        int32_t Standard_Last_Index, int16_t Average_Checked,
                                        int16_t Delete_Checked) {
  Aproximation_Step step;
  Guarded(QStringLiteral("Step_Aproximation_Calculation"), [&] {
    const int64_t b = Base;
    const int64_t l = Last_Index, s = Standard_Last_Index;
    const int64_t twice = 2 * b;
    // The product is formed in 64 bits, so it can be tested against the 32-bit range before use.
    if (twice < INT32_MIN || twice > INT32_MAX) Raise(Error_Number::Overflow);
    // No filter while the longer of two unequal series has at most 2B samples.
    if ((l < twice && l > s) || (s < twice && s > l)) {
      step.Clear_Boxes = true;
      step.Coefficient = 1;
      // Leaves only the lambda: step is still returned, with Enable_Boxes and Caption not set
      // here.
      return;
    }
    step.Enable_Boxes = true;
    if (Average_Checked == 1 || Delete_Checked == 1) {
      if (b == 0) Raise(Error_Number::Division_By_Zero);
      // With Base 100 and last indices 1050 and 730 the quotients are 10 and 7, so 7 is used. A
      // quotient above 32767 raises an overflow.
      int16_t k = To_Int16(std::floor(static_cast<double>(l) / b));
      const int16_t k_standard = To_Int16(std::floor(static_cast<double>(s) / b));
      if (k_standard > k) k = k_standard;
      step.Coefficient = k;
      // Below 2 a block would hold a single sample, leaving nothing to average.
      if (k < 2) {
        step.Clear_Boxes = true;
        step.Coefficient = 1;
      }
    } else {
      step.Coefficient = 1;
    }
    step.Caption = true;
  });
  return step;
}

// Averages one block per call, the Coefficient samples after Start_Index. With Start_Index 4 and
// Coefficient 3, samples 5, 6 and 7 are summed and their mean is written to index 7. Array_3 is
// touched only when Arrays_Count is 3.
void Aproximation_Average_Arrays(Series& Array_1, Series& Array_2, Series& Array_3,
                                 int32_t Start_Index, int16_t Arrays_Count, int32_t,
                                 int16_t Coefficient) {
  Guarded(QStringLiteral("Aproximation_Average_Arrays"), [&] {
    const int64_t k = Coefficient;
    const int64_t end = static_cast<int64_t>(Start_Index) + k;
    const bool third = Arrays_Count == 3;
    const auto at = [](const Series& a, int64_t j) {
      if (j < 0 || j >= static_cast<int64_t>(a.size())) Raise(Error_Number::Subscript_Out_Of_Range);
      return a[static_cast<size_t>(j)];
    };
    double sum_1 = 0, sum_2 = 0, sum_3 = 0;
    for (int64_t j = static_cast<int64_t>(Start_Index) + 1; j <= end; ++j) {
      sum_1 += at(Array_1, j);
      sum_2 += at(Array_2, j);
      if (third) sum_3 += at(Array_3, j);
    }
    if (k == 0) Raise(Error_Number::Division_By_Zero);
    // Only the block's last value is replaced; the values inside the block stay.
    at(Array_1, end);
    // Every target is checked before the first write, so a bad index leaves all arrays unchanged.
    at(Array_2, end);
    if (third) at(Array_3, end);
    Array_1[static_cast<size_t>(end)] = sum_1 / k;
    Array_2[static_cast<size_t>(end)] = sum_2 / k;
    if (third) Array_3[static_cast<size_t>(end)] = sum_3 / k;
  });
}
