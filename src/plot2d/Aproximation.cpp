// The two approximation filters: the coefficient K and the averaging step.
#include <cmath>

#include "app/Plot_Form.h"
#include "platform/Canvas.h"
#include "platform/Error_Guard.h"
#include "platform/Whole_Numbers.h"
#include "plot2d/Public_Functions.h"

namespace {
const QString Average_3D_Caption = QStringLiteral("     Коэффициент усредняющей аппроксимации - ");
const QString Delete_3D_Caption = QStringLiteral("     Коэффициент исключающей аппроксимации - ");

void Clear_And_Disable(QCheckBox* average, QCheckBox* remove) {
  Set_Value(average, 0);
  average->setEnabled(false);
  Set_Value(remove, 0);
  remove->setEnabled(false);
}
}  // namespace

void Step_Aproximation_Calculation(Plot_Form& Owner_Form) {
  Step_Aproximation_Calculation(Owner_Form.Check_Aproximation_Average,
                                Owner_Form.Check_Aproximation_Delete, nullptr);
}

void Step_Aproximation_Calculation(QCheckBox* Average, QCheckBox* Delete,
                                   Canvas* Caption_Picture) {
  Guarded(QStringLiteral("Step_Aproximation_Calculation"), [&] {
    const int64_t b = Vars.Aproximation_Base;
    const int64_t l = Vars.Last_Index, s = Vars.Standard_Last_Index;
    const int64_t twice = 2 * b;
    if (twice < INT32_MIN || twice > INT32_MAX) Raise(Error_Number::Overflow);
    // No filter while the longer of two unequal series has at most 2B samples.
    if ((l < twice && l > s) || (s < twice && s > l)) {
      Clear_And_Disable(Average, Delete);
      Vars.Aproximation_Coefficient = 1;
      return;
    }
    Average->setEnabled(true);
    Delete->setEnabled(true);
    if (Value(Average) == 1 || Value(Delete) == 1) {
      if (b == 0) Raise(Error_Number::Division_By_Zero);
      int16_t k = To_Int16(std::floor(static_cast<double>(l) / b));
      const int16_t k_standard = To_Int16(std::floor(static_cast<double>(s) / b));
      if (k_standard > k) k = k_standard;
      Vars.Aproximation_Coefficient = k;
      if (k < 2) {
        Clear_And_Disable(Average, Delete);
        Vars.Aproximation_Coefficient = 1;
      }
    } else {
      Vars.Aproximation_Coefficient = 1;
    }
    if (Caption_Picture) {
      const QString k = QString::number(Vars.Aproximation_Coefficient);
      if (Value(Average) == 1) Caption_Picture->Print(Average_3D_Caption + k);
      if (Value(Delete) == 1) Caption_Picture->Print(Delete_3D_Caption + k);
    }
  });
}

void Aproximation_Average_Arrays(Series& Array_1, Series& Array_2, Series& Array_3,
                                 int32_t Start_Index, int16_t Arrays_Count, int32_t) {
  Guarded(QStringLiteral("Aproximation_Average_Arrays"), [&] {
    const int64_t k = Vars.Aproximation_Coefficient;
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
    at(Array_2, end);
    if (third) at(Array_3, end);
    Array_1[static_cast<size_t>(end)] = sum_1 / k;
    Array_2[static_cast<size_t>(end)] = sum_2 / k;
    if (third) Array_3[static_cast<size_t>(end)] = sum_3 / k;
  });
}
