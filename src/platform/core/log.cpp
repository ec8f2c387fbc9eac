/*
 * Takes debug lines and structured events and hands them to whichever outputs are on: files,
 * stderr, memory or listeners. Debug::Log and Events::Emit stamp them with the current runtime's
 * frame and the time since its scene began, and drop them when there is no current runtime. A
 * debug line can go on as a "log" event too, so both paths meet in WriteEvent. A failed file write
 * stops nothing: CheckWritten keeps its text until writeFaults is asked.
 */
#include "platform/core/log.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/core/runtime.h"

namespace hf {

LogSinks::LogSinks() = default;

LogSinks::~LogSinks() {
  if (debugFile_) std::fclose(debugFile_);
  if (eventFile_) std::fclose(eventFile_);
}

bool LogSinks::OpenDebugFile(const std::string& path) {
  // The old file is closed first, so its buffered lines are out before "w" empties the new one,
  // even at the same path. An empty path just turns the file off and counts as success.
  if (debugFile_) std::fclose(debugFile_);
  debugFile_ = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
  debugPath_ = path;
  return path.empty() || debugFile_ != nullptr;
}

bool LogSinks::OpenEventFile(const std::string& path) {
  if (eventFile_) std::fclose(eventFile_);
  eventFile_ = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
  eventPath_ = path;
  return path.empty() || eventFile_ != nullptr;
}

std::vector<nlohmann::json> LogSinks::CapturedOfType(std::string_view type) const {
  std::vector<nlohmann::json> out;
  for (auto& e : captured_)
    if (e.value("type", "") == type) out.push_back(e);
  return out;
}

void LogSinks::WriteDebug(std::string_view line, long frame, double t) {
  if (debugFile_) {
    const bool ok =
        std::fwrite(line.data(), 1, line.size(), debugFile_) == line.size() && std::fputc('\n', debugFile_) != EOF;
    CheckWritten(debugFile_, "the debug log", debugPath_, ok, debugFault_);
  }
  if (debugToStderr_) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (keepDebugLines_) debugLines_.emplace_back(line);
  if (eventsWanted()) {
    nlohmann::json e = EventLine("log", frame, t);
    e["text"] = std::string(line);
    WriteEvent(std::move(e));
  }
}

nlohmann::json LogSinks::EventLine(std::string_view type, long frame, double t) {
  nlohmann::json e;
  e["frame"] = frame;
  e["t"] = t;
  e["type"] = std::string(type);
  return e;
}

void LogSinks::WriteEvent(nlohmann::json event) {
  for (auto& l : listeners_) l(event);
  if (eventFile_ && eventsToFile_) {
    // Indent -1 keeps each event on one line, and `replace` swaps invalid UTF-8 for a replacement
    // character where dump would otherwise throw.
    std::string s = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    s.push_back('\n');
    CheckWritten(eventFile_, "the event log", eventPath_,
                 std::fwrite(s.data(), 1, s.size(), eventFile_) == s.size(), eventFault_);
  }
  // Moved from last, since the listeners and the file read the event above.
  if (capture_) captured_.push_back(std::move(event));
}

void LogSinks::Flush() {
  // stdio buffers its writes, so a full disk may first show here.
  if (debugFile_) CheckWritten(debugFile_, "the debug log", debugPath_, std::fflush(debugFile_) == 0, debugFault_);
  if (eventFile_) CheckWritten(eventFile_, "the event log", eventPath_, std::fflush(eventFile_) == 0, eventFault_);
}

std::vector<std::string> LogSinks::writeFaults() const {
  std::vector<std::string> out;
  for (const std::string* f : {&debugFault_, &eventFault_})
    if (!f->empty()) out.push_back(*f);
  return out;
}

void LogSinks::CheckWritten(std::FILE* file, const std::string& what, const std::string& path, bool ok,
                            std::string& fault) {
  // The stream's error flag stays set, so an earlier failure is caught even when this write went
  // well. The first fault is kept, as later ones tend to follow from it.
  if ((ok && !std::ferror(file)) || !fault.empty()) return;
  fault = "cannot write " + what + " '" + path + "': " + std::strerror(errno ? errno : EIO);
}

void Debug::Log(std::string_view line) {
  if (!Runtime::HasCurrent()) return;
  Runtime& rt = Runtime::Current();
  rt.logs().WriteDebug(line, rt.clock().frameCount, rt.clock().time - rt.clock().sceneStartTime);
}

void Events::Emit(std::string_view type, nlohmann::json fields) {
  if (!Runtime::HasCurrent()) return;
  Runtime& rt = Runtime::Current();
  if (!rt.logs().eventsWanted()) return;
  // Rounded so that logs of the same run compare equal as text.
  const double t = rt.clock().time - rt.clock().sceneStartTime;
  // Four decimals: 1.23456 becomes 12345.6, then 12346, then 1.2346.
  nlohmann::json e = LogSinks::EventLine(type, rt.clock().frameCount, std::round(t * 1e4) / 1e4);
  // The line's own keys win over a field of the same name.
  if (fields.is_object())
    for (auto& [k, v] : fields.items())
      if (k != "frame" && k != "t" && k != "type") e[k] = v;
  rt.logs().WriteEvent(std::move(e));
}

}  // namespace hf
