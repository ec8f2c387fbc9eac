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
    // The menu.
    Entry{"subtitle", "山 丘 炮 火 · 回 合 制 坦 克 大 战", "TURN-BASED TANK BATTLES IN THE HILLS"},
    Entry{"start", "开始游戏", "Play"},
    Entry{"quick_match", "快速匹配", "Quick match"},
    Entry{"multiplayer", "多人对战", "Multiplayer"},
    Entry{"tank_count", "坦克数量", "Tanks"},
    Entry{"volume", "音量", "Volume"},
    Entry{"coins", "金币", "Coins"},
    Entry{"how_to", "玩法", "Help"},
    Entry{"record", "战绩", "Record"},
    Entry{"language", "English", "中文"},
    Entry{"choose_map", "选择地图", "Choose a ground"},
    Entry{"how_to_title", "玩法说明", "How to play"},
    Entry{"my_record", "我的战绩", "My record"},
    Entry{"cancel", "取消", "Cancel"},
    Entry{"grassland", "草原", "Grassland"},
    Entry{"desert", "沙漠", "Desert"},
    Entry{"snow", "雪原", "Snowfield"},
    Entry{"autumn", "秋林", "Autumn Woods"},
    Entry{"volcano", "火山", "Volcano"},
    // The menu's own lines (the first three are the menu's specified Chinese texts).
    Entry{"best_score", "最高分：", "Best: "},
    Entry{"matching", "匹配中", "Finding an opponent"},
    Entry{"matched", "匹配成功，正在进入游戏！", "Opponent found, starting the battle!"},
    // The help panel.
    Entry{"help_controls", "操作", "Controls"},
    Entry{"help_touch_1", "左下摇杆：左右行驶（会消耗能量）", "Joystick, bottom left: drive (uses energy)"},
    Entry{"help_touch_2", "拖动屏幕右半边：抬高或压低炮管", "Drag on the right half: raise or lower the gun"},
    Entry{"help_touch_3", "按住开火键蓄力，松开发射", "Hold the fire button to charge, let go to fire"},
    Entry{"help_keys", "键盘：←/→ 行驶，↑/↓ 炮管，空格 蓄力，1–4 强化，Tab 全场，Esc 暂停，F 快进",
          "Keys: ←/→ drive, ↑/↓ gun, Space charge, 1–4 buffs, Tab overview, Esc pause, F fast"},
    Entry{"help_buffs", "炮弹强化（消耗魔法）", "Shell buffs (paid with magic)"},
    Entry{"help_triple_shot", "三连发：10 魔法，每回合一次", "Triple shot: 10 magic, once a turn"},
    Entry{"help_bomb", "炸弹：50 魔法，大范围爆炸", "Bomb: 50 magic, a wider blast"},
    Entry{"help_bubble", "泡泡弹：50 魔法，弹跳连爆", "Bubble: 50 magic, bounces and bursts"},
    Entry{"help_rocket", "追踪导弹：50 魔法，飞向敌人", "Homing rocket: 50 magic, seeks an enemy"},
    Entry{"help_bars", "坦克上方三条：生命（我方绿，敌方红）、能量（黄，行驶用）、魔法（紫，每回合 +30）",
          "Over a tank: health (green ours, red theirs), energy (yellow, to drive), magic (purple, +30 a turn)"},
    Entry{"help_crate", "每五回合飞机空投补给箱：你的坦克拾取后，强化按钮各 +1",
          "Every fifth round a plane drops a crate: reach it with your tank for +1 on every buff"},
    Entry{"help_goal", "轮流开炮，消灭所有敌方坦克即可获胜！",
          "Take turns firing: destroy every enemy tank to win!"},
    // The results screen (its WIN, LOSE and score: are the same in both).
    Entry{"battle_report", "战报", "Battle report"},
    Entry{"battle_over", "本局战斗结束", "The battle is over"},
    Entry{"again", "再来一局", "Play again"},
    // Hot-seat battles: several people on one device.
    Entry{"hotseat", "同屏对战", "Hot seat"},
    Entry{"person", "玩家 ", "Player "},
    Entry{"win_one", " 获胜！", " wins!"},
    Entry{"win_many", " 获胜！", " win!"},
    Entry{"persons", "玩家 ", "Players "},
    Entry{"and", "、", " & "},
    Entry{"list_sep", "、", ", "},
    Entry{"score_of", "：", ": "},
    Entry{"computers_win", "电脑获胜", "The computers win"},
    Entry{"tap_to_start", "请交给这位玩家，准备好后点击屏幕", "Hand the device over, then tap to start"},
    Entry{"people", "人数", "People"},
    Entry{"sides", "阵营", "Sides"},
    Entry{"computers", "电脑坦克", "Computer tanks"},
    Entry{"ground", "地图", "Ground"},
    Entry{"side_a", "绿方", "Green"},
    Entry{"side_b", "红方", "Red"},
    Entry{"go", "开战", "Start"},
    // Faults of the stored settings (SettingsNoticeLine).
    Entry{"settings_reset", "存档已损坏，最高分已重置", "Saved data was damaged: best score reset"},
    Entry{"best_not_stored", "最高分未能保存", "The best score could not be saved"},
    Entry{"settings_not_stored", "设置未能保存", "The settings could not be saved"},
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
