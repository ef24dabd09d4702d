#pragma once
// A file name as one line of a picture run's standard output.
#include <QString>

// The name as it is, unless it holds a line break or another control character, or opens with a
// double quote: then it is written in double quotes, with \" \\ \n \r \t and \ooo (other control
// characters, three octal digits) escaped as in C, so that every output line is one whole name and
// each name can be read back.
QString Output_Line_Name(const QString& name);
