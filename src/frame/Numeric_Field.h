#pragma once
// A single-line numeric entry field: any text can be typed; the owner reacts to focus changes and
// to Enter. Its tag holds the last accepted text where a window needs one.
#include <QLineEdit>

class Numeric_Field : public QLineEdit {
  Q_OBJECT
public:
  explicit Numeric_Field(const QString& text = {}, QWidget* parent = nullptr);

  const QString& Tag() const { return tag_; }
  void Set_Tag(const QString& tag) { tag_ = tag; }

  // Background colour as a 32-bit colour value (white or red while flashing).
  int32_t Back_Color() const { return back_color_; }
  void Set_Back_Color(int32_t color);

signals:
  void Got_Focus();
  void Lost_Focus();
  void Enter_Pressed();

protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  QString tag_;
  int32_t back_color_ = 0xFFFFFF;
};
