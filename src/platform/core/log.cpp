#include "platform/core/log.h"

#include <cmath>

#include "platform/core/runtime.h"

namespace hf {

LogSinks::LogSinks() = default;

LogSinks::~LogSinks() {
  if (debugFile_) std::fclose(debugFile_);
  if (eventFile_) std::fclose(eventFile_);
}

bool LogSinks::OpenDebugFile(const std::string& path) {
  if (debugFile_) std::fclose(debugFile_);
  debugFile_ = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
  return path.empty() || debugFile_ != nullptr;
}

bool LogSinks::OpenEventFile(const std::string& path) {
  if (eventFile_) std::fclose(eventFile_);
  eventFile_ = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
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
    std::fwrite(line.data(), 1, line.size(), debugFile_);
    std::fputc('\n', debugFile_);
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
  if (eventFile_) {
    std::string s = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    s.push_back('\n');
    std::fwrite(s.data(), 1, s.size(), eventFile_);
  }
  if (capture_) captured_.push_back(std::move(event));
}

void LogSinks::Flush() {
  if (debugFile_) std::fflush(debugFile_);
  if (eventFile_) std::fflush(eventFile_);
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
  nlohmann::json e = LogSinks::EventLine(type, rt.clock().frameCount, std::round(t * 1e4) / 1e4);
  // The line's own keys win over a field of the same name.
  if (fields.is_object())
    for (auto& [k, v] : fields.items())
      if (k != "frame" && k != "t" && k != "type") e[k] = v;
  rt.logs().WriteEvent(std::move(e));
}

}  // namespace hf
