#pragma once
// The debug log (one line per message) and the event log (one JSON object per line).
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace hf {

// Game-facing debug log; every line is also copied into the event log.
class Debug {
 public:
  static void Log(std::string_view line);
};

class LogSinks {
 public:
  LogSinks();
  ~LogSinks();
  // Debug lines go to this file (nullptr/empty: nowhere); stderr when `toStderr`.
  bool OpenDebugFile(const std::string& path);
  void SetDebugToStderr(bool on) { debugToStderr_ = on; }
  bool debugToStderr() const { return debugToStderr_; }
  // Event lines go to this file.
  bool OpenEventFile(const std::string& path);
  // Off: event lines no longer reach the file (listeners still see them). A replay turns it off
  // once its battle is over, so its file holds that battle's lines alone. A listener may turn it
  // off for the very line it is shown.
  void SetEventsToFile(bool on) { eventsToFile_ = on; }
  // Keeps every event in memory too (tests read them back).
  void SetCapture(bool on) { capture_ = on; }
  const std::vector<nlohmann::json>& captured() const { return captured_; }
  std::vector<nlohmann::json> CapturedOfType(std::string_view type) const;
  void ClearCaptured() { captured_.clear(); }
  // Keeps the debug lines in memory as well.
  const std::vector<std::string>& debugLines() const { return debugLines_; }
  void SetKeepDebugLines(bool on) { keepDebugLines_ = on; }

  void WriteDebug(std::string_view line, long frame, double t);
  void WriteEvent(nlohmann::json event);
  // The keys every event line starts with: the frame, the seconds since the scene started, the type.
  static nlohmann::json EventLine(std::string_view type, long frame, double t);
  bool eventsWanted() const { return eventFile_ != nullptr || capture_ || !listeners_.empty(); }
  // Sees every event as it is written (the program's summary counts rounds and results this way).
  void AddListener(std::function<void(const nlohmann::json&)> f) { listeners_.push_back(std::move(f)); }
  void Flush();
  // For each of the debug and event files whose writes failed, one line naming the file and the
  // first cause; empty while every write has gone through. Flush first: a full disk shows when
  // data leaves the buffer.
  std::vector<std::string> writeFaults() const;

 private:
  // Notes the first failure of a file's writes in `fault`.
  static void CheckWritten(std::FILE* file, const std::string& what, const std::string& path, bool ok,
                           std::string& fault);

  std::FILE* debugFile_ = nullptr;
  std::FILE* eventFile_ = nullptr;
  std::string debugPath_, eventPath_;
  std::string debugFault_, eventFault_;
  bool debugToStderr_ = false;
  bool capture_ = false;
  bool eventsToFile_ = true;
  bool keepDebugLines_ = false;
  std::vector<nlohmann::json> captured_;
  std::vector<std::string> debugLines_;
  std::vector<std::function<void(const nlohmann::json&)>> listeners_;
};

// Game-facing event log: Events::Emit("shot", {{"tank", 0}, {"power", 12.5}}).
// Adds "frame", "t" (seconds since the scene started) and "type".
class Events {
 public:
  static void Emit(std::string_view type, nlohmann::json fields = nlohmann::json::object());
};

}  // namespace hf
