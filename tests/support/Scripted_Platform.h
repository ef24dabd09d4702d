#pragma once
// A platform for tests: answers every dialog from a queue and records every call, so a test can
// assert the exact texts a user would read and never waits on a modal window.
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "platform/Platform.h"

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
    auto answer = open_answers.front();
    open_answers.pop_front();
    return answer;
  }
  bool Open_Url(const QString& url) override {
    opened_urls.push_back(url);
    return open_url_result;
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

  // Recorded calls.
  std::vector<Message> messages;
  std::vector<Tone_Call> tones;
  std::vector<Open_File_Request> open_requests;
  QStringList opened_urls;
};

// Installs a fresh scripted platform for the scope of a test and removes it afterwards.
class Scripted_Platform_Scope {
public:
  Scripted_Platform_Scope() { Set_Platform(&platform); }
  ~Scripted_Platform_Scope() { Set_Platform(nullptr); }
  Scripted_Platform platform;
};
