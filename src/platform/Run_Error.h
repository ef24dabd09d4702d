#pragma once
// Run-time errors with the classic numbering the program reports to the user.
#include <QString>
#include <source_location>
#include <stdexcept>

namespace Error_Number {
constexpr int Out_Of_Memory = 7;
constexpr int Overflow = 6;
constexpr int Subscript_Out_Of_Range = 9;
constexpr int Division_By_Zero = 11;
constexpr int Type_Mismatch = 13;
constexpr int Invalid_Argument = 5;
constexpr int File_Not_Found = 53;
constexpr int Permission_Denied = 70;
constexpr int Path_File_Access = 75;
constexpr int Device_Io = 57;
constexpr int Object_Not_Set = 91;
}  // namespace Error_Number

// The description that goes with a number, as the user reads it in the error message.
QString Error_Description(int number);

class Run_Error : public std::runtime_error {
public:
  Run_Error(int number, QString description = {},
            std::source_location where = std::source_location::current());
  int number() const { return number_; }
  const QString& description() const { return description_; }
  int line() const { return line_; }

private:
  int number_;
  QString description_;
  int line_;
};

[[noreturn]] void Raise(int number, std::source_location where = std::source_location::current());
[[noreturn]] void Raise(int number, const QString& description,
                        std::source_location where = std::source_location::current());
