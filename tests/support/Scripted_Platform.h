#pragma once
// A platform for tests: answers every dialog from a queue and records every call, so a test can
// assert the exact texts a user would read and never waits on a modal window.
#include <QImage>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Platform.h"
#include "desktop/Printer_Pages.h"

class Scripted_Platform : public Platform {
public:
  struct Message {
    QString text;
    Message_Buttons buttons;
    QString title;
  };
  struct Tone_Call {
    int frequency_hz;
    int duration_ms;
  };
  // What the printer chooser was offered.
  struct Printer_Request {
    QString printer_name;
    QString output_file;
    QPageLayout::Orientation orientation;
    QPrinter::DuplexMode duplex;
  };
  struct Preview {
    QString picture_path;
    QImage picture;  // the file as it was when the preview opened
    QPageLayout::Orientation orientation;
  };
  // Records each page image and paints it for real, so a printer set to a PDF file gets one.
  class Recording_Pages : public Printer_Pages {
  public:
    Recording_Pages(Scripted_Platform& owner, QPrinter& printer) : owner_(owner), pages_(printer) {}
    void Paint_Picture(const QImage& page) override {
      if (new_page_asked_) owner_.printed_pages.emplace_back();
      new_page_asked_ = false;
      owner_.printed_pages.back().push_back(page.copy());
      pages_.Paint_Picture(page);
    }
    void New_Page() override {
      new_page_asked_ = true;
      pages_.New_Page();
    }
    void End_Doc() override {
      pages_.End_Doc();
      ++owner_.documents_ended;
    }

  private:
    Scripted_Platform& owner_;
    Painted_Printer_Pages pages_;
    bool new_page_asked_ = true;
  };

  Message_Answer Message_Box(const QString& text, Message_Buttons buttons,
                             const QString& title) override {
    messages.push_back({text, buttons, title});
    if (!answers.empty()) {
      const auto answer = answers.front();
      answers.pop_front();
      return answer;
    }
    return buttons == Message_Buttons::Yes_No ? Message_Answer::Yes : Message_Answer::Ok;
  }
  void Tone(int frequency_hz, int duration_ms) override {
    tones.push_back({frequency_hz, duration_ms});
  }
  std::optional<QString> Choose_Open_File(const Open_File_Request& request) override {
    open_requests.push_back(request);
    if (open_answers.empty()) return std::nullopt;
    std::optional<QString> answer;
    answer.swap(open_answers.front());
    open_answers.pop_front();
    return answer;
  }
  bool Open_Url(const QString& url) override {
    opened_urls.push_back(url);
    return open_url_result;
  }
  bool Choose_Printer(QPrinter& printer) override {
    printer_requests.push_back({printer.printerName(), printer.outputFileName(),
                                printer.pageLayout().orientation(), printer.duplex()});
    if (printer_answers.empty()) return false;
    auto answer = std::move(printer_answers.front());
    printer_answers.pop_front();
    return answer(printer);
  }
  std::unique_ptr<Printer_Pages> Begin_Document(QPrinter& printer) override {
    ++documents_begun;
    return std::make_unique<Recording_Pages>(*this, printer);
  }
  bool Preview_Picture(const QString& picture_path, QPrinter& printer) override {
    previews.push_back({picture_path, QImage(picture_path), printer.pageLayout().orientation()});
    if (!preview_print_to) return false;
    printer.setOutputFileName(*preview_print_to);
    return Paint_Picture_File(printer, picture_path);
  }

  // Long work runs here, on the test's thread. With cancel_waits the user presses "Отмена" at the
  // work's first report of progress, from inside the work: a cancel midway, every time.
  void Wait_For(Background_Work& work, const QString& text) override {
    wait_texts << text;
    if (!cancel_waits) {
      work.Run({});
      return;
    }
    std::atomic<bool> pressed{false};
    std::atomic<double> at{-1.0};
    work.Run([&](double fraction) {
      if (pressed.exchange(true)) return;
      at = fraction;
      work.Cancel();
    });
    cancelled_at.push_back(at);
  }

  QStringList Message_Texts() const {
    QStringList texts;
    for (const auto& m : messages) texts << m.text;
    return texts;
  }

  // Scripted answers.
  std::deque<Message_Answer> answers;
  std::deque<std::optional<QString>> open_answers;
  bool open_url_result = true;
  // Each answer plays the user in the printer chooser: it sets the choice into the printer and
  // returns true to confirm. None left: the user cancels.
  std::deque<std::function<bool(QPrinter&)>> printer_answers;
  // Set: the user prints from the preview into this PDF file; unset: closes the preview.
  std::optional<QString> preview_print_to;
  bool cancel_waits = false;

  // Recorded calls.
  std::vector<Message> messages;
  std::vector<Tone_Call> tones;
  std::vector<Open_File_Request> open_requests;
  QStringList opened_urls;
  std::vector<Printer_Request> printer_requests;
  std::vector<std::vector<QImage>> printed_pages;  // per printed page, the images painted on it
  int documents_begun = 0;
  int documents_ended = 0;
  std::vector<Preview> previews;
  QStringList wait_texts;
  // For each cancelled wait, the fraction reported when "Отмена" was pressed (-1: never reported).
  std::vector<double> cancelled_at;
};

// Installs a fresh scripted platform for the scope of a test and removes it afterwards.
class Scripted_Platform_Scope {
public:
  Scripted_Platform_Scope() { Set_Platform(&platform); }
  ~Scripted_Platform_Scope() { Set_Platform(nullptr); }
  Scripted_Platform platform;
};
