#include "frontend/texts.h"

#include <array>

namespace hf {

namespace {

struct Entry {
  std::string_view id, zh, en;
};

constexpr std::array kTable{
    Entry{"your_turn", "轮到你了！", "YOUR TURN!"},
    Entry{"turn_of", "对手回合", "ENEMY TURN"},
    Entry{"ally_turn", "友军回合", "ALLY TURN"},
    Entry{"watching", "你的坦克已被摧毁 · 观战中", "Your tank is gone · watching"},
    Entry{"victory", "胜利！", "VICTORY!"},
    Entry{"defeat", "战败", "DEFEAT"},
    Entry{"paused", "暂停", "PAUSED"},
    Entry{"resume", "继续", "Resume"},
    Entry{"home", "主页", "Home"},
    Entry{"confirm_home", "返回主页？本局进度将丢失。", "Leave for the menu? This battle will be lost."},
    Entry{"yes", "返回主页", "Leave"},
    Entry{"no", "继续战斗", "Keep fighting"},
    Entry{"best", "最高分：", "Best: "},
    Entry{"new_record", "新纪录！", "NEW RECORD!"},
    Entry{"angle", "角度", "Angle"},
    Entry{"power", "力度", "Power"},
    Entry{"speed_on", "快进中", "Fast"},
};

Language g_current = Language::Chinese;

}  // namespace

Language Texts::Current() { return g_current; }
void Texts::SetCurrent(Language l) { g_current = l; }

std::string Texts::Get(std::string_view id) {
  for (const Entry& e : kTable)
    if (e.id == id) return std::string(g_current == Language::English ? e.en : e.zh);
  return std::string(id);
}

}  // namespace hf
