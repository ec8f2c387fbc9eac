/*
 * Keeps the game's texts in compile-time tables and answers each lookup by a plain scan. One
 * number, the current column, links the two tables: a language's position in the list of languages
 * is also its position inside each text row. Setting a language turns its code into that number,
 * and a later text lookup finds the row by id and reads that one column. Nothing is cached or
 * pushed out, so a change of language shows only in texts fetched afterwards. Rows and languages
 * are both small in number, so there is no index to keep in step when a row is added.
 */
#include "frontend/texts.h"

namespace hf {

namespace {

// The order here is the meaning of the columns: the third language, "ja", has index 2, and text[2]
// of each row must be its Japanese text. Moving or inserting a language means moving the same
// column in every row, and the compiler can't notice a mismatch. It does reject more entries than
// kLanguages, but accepts fewer: a language or text left out becomes an empty string.
constexpr std::array<Language, Texts::kLanguages> kSpoken{{
    {"zh", "中文"},
    {"en", "English"},
    {"ja", "日本語"},
    {"ko", "한국어"},
    {"es", "Español"},
}};

using E = Texts::Entry;

// Each row: its id, then the text in Chinese, English, Japanese, Korean and Spanish.
constexpr std::array kTable{
    E{"your_turn", {"轮到你了！", "YOUR TURN!", "あなたのターン！", "당신의 차례!", "¡TU TURNO!"}},
    E{"turn_of", {"对手回合", "ENEMY TURN", "敵のターン", "적의 차례", "TURNO ENEMIGO"}},
    E{"ally_turn", {"友军回合", "ALLY TURN", "味方のターン", "아군의 차례", "TURNO ALIADO"}},
    E{"watching",
      {"你的坦克已被摧毁 · 观战中", "Your tank is gone · watching", "戦車が撃破された · 観戦中",
       "탱크가 파괴됨 · 관전 중", "Tu tanque ha caído · observando"}},
    E{"victory", {"胜利！", "VICTORY!", "勝利！", "승리!", "¡VICTORIA!"}},
    E{"defeat", {"战败", "DEFEAT", "敗北", "패배", "DERROTA"}},
    E{"paused", {"暂停", "PAUSED", "一時停止", "일시 정지", "EN PAUSA"}},
    E{"resume", {"继续", "Resume", "再開", "계속", "Seguir"}},
    E{"home", {"主页", "Home", "ホーム", "홈", "Inicio"}},
    E{"confirm_home",
      {"返回主页？本局进度将丢失。", "Leave for the menu? This battle will be lost.",
       "メニューに戻りますか？この戦いは失われます。", "메뉴로 나갈까요? 이번 전투는 사라집니다.",
       "¿Volver al menú? Perderás esta batalla."}},
    E{"yes", {"返回主页", "Leave", "戻る", "나가기", "Salir"}},
    E{"no", {"继续战斗", "Keep fighting", "戦い続ける", "계속 싸우기", "Seguir luchando"}},
    E{"best", {"最高分：", "Best: ", "最高得点：", "최고 점수: ", "Récord: "}},
    E{"new_record", {"新纪录！", "NEW RECORD!", "新記録！", "신기록!", "¡NUEVO RÉCORD!"}},
    E{"angle", {"角度", "Angle", "角度", "각도", "Ángulo"}},
    E{"power", {"力度", "Power", "パワー", "파워", "Potencia"}},
    E{"speed_on", {"快进中", "Fast", "早送り中", "빨리 감기", "Rápido"}},
    // The menu.
    E{"subtitle",
      {"山 丘 炮 火 · 回 合 制 坦 克 大 战", "TURN-BASED TANK BATTLES IN THE HILLS", "丘の上のターン制戦車バトル",
       "언덕 위의 턴제 탱크 대전", "BATALLAS DE TANQUES POR TURNOS"}},
    E{"start", {"开始游戏", "Play", "スタート", "게임 시작", "Jugar"}},
    E{"resume", {"继续上一局", "Resume battle", "前回の続き", "이어서 하기", "Continuar partida"}},
    E{"quick_match", {"快速匹配", "Quick match", "クイック対戦", "빠른 대전", "Partida rápida"}},
    E{"multiplayer", {"多人对战", "Multiplayer", "マルチプレイ", "멀티플레이", "Multijugador"}},
    E{"tank_count", {"坦克数量", "Tanks", "戦車の数", "탱크 수", "Tanques"}},
    E{"volume", {"音量", "Volume", "音量", "음량", "Volumen"}},
    E{"coins", {"金币", "Coins", "コイン", "코인", "Monedas"}},
    E{"how_to", {"玩法", "Help", "遊び方", "도움말", "Ayuda"}},
    E{"record", {"战绩", "Record", "戦績", "전적", "Récord"}},
    E{"choose_language", {"选择语言", "Language", "言語", "언어", "Idioma"}},
    E{"vibration_on", {"震动：开", "Vibration: on", "振動：オン", "진동: 켜짐", "Vibración: sí"}},
    E{"vibration_off", {"震动：关", "Vibration: off", "振動：オフ", "진동: 꺼짐", "Vibración: no"}},
    E{"choose_map", {"选择地图", "Choose a ground", "マップを選ぶ", "맵 선택", "Elige el terreno"}},
    E{"how_to_title", {"玩法说明", "How to play", "遊び方", "게임 방법", "Cómo jugar"}},
    E{"my_record", {"我的战绩", "My record", "自分の戦績", "내 전적", "Mi récord"}},
    E{"cancel", {"取消", "Cancel", "キャンセル", "취소", "Cancelar"}},
    E{"grassland", {"草原", "Grassland", "草原", "초원", "Pradera"}},
    E{"desert", {"沙漠", "Desert", "砂漠", "사막", "Desierto"}},
    E{"snow", {"雪原", "Snowfield", "雪原", "설원", "Nieve"}},
    E{"autumn", {"秋林", "Autumn Woods", "秋の森", "가을 숲", "Otoño"}},
    E{"volcano", {"火山", "Volcano", "火山", "화산", "Volcán"}},
    // The menu's own lines (the first three are the menu's specified Chinese texts).
    E{"best_score", {"最高分：", "Best: ", "最高得点：", "최고 점수: ", "Récord: "}},
    E{"matching", {"匹配中", "Finding an opponent", "対戦相手を検索中", "상대를 찾는 중", "Buscando rival"}},
    E{"matched",
      {"匹配成功，正在进入游戏！", "Opponent found, starting the battle!", "相手が見つかりました！ 戦闘開始",
       "상대를 찾았습니다! 전투 시작", "¡Rival encontrado! A la batalla"}},
    // The help panel.
    E{"help_controls", {"操作", "Controls", "操作", "조작", "Controles"}},
    E{"help_touch_1",
      {"左下摇杆：左右行驶（会消耗能量）", "Joystick, bottom left: drive (uses energy)",
       "左下のスティック：左右に移動（エネルギーを使う）", "왼쪽 아래 조이스틱: 좌우 이동 (에너지 소모)",
       "Joystick, abajo a la izquierda: avanzar (gasta energía)"}},
    E{"help_touch_2",
      {"拖动屏幕右半边：抬高或压低炮管", "Drag on the right half: raise or lower the gun",
       "画面の右半分をドラッグ：砲身を上げ下げ", "화면 오른쪽 절반 드래그: 포신을 올리고 내림",
       "Arrastra en la mitad derecha: sube o baja el cañón"}},
    E{"help_touch_3",
      {"按住开火键蓄力，松开发射", "Hold the fire button to charge, let go to fire",
       "発射ボタンを押し続けてチャージ、離して発射", "발사 버튼을 누르고 있으면 충전, 떼면 발사",
       "Mantén fuego para cargar, suelta para disparar"}},
    E{"help_keys",
      {"键盘：←/→ 行驶，↑/↓ 炮管，空格 蓄力，1–4 强化，Tab 全场，Esc 暂停，F 快进",
       "Keys: ←/→ drive, ↑/↓ gun, Space charge, 1–4 buffs, Tab overview, Esc pause, F fast",
       "キー：←/→ 移動、↑/↓ 砲身、スペース チャージ、1–4 強化、Tab 全体、Esc 一時停止、F 早送り",
       "키: ←/→ 이동, ↑/↓ 포신, Space 충전, 1–4 강화, Tab 전체 보기, Esc 일시 정지, F 빨리 감기",
       "Teclas: ←/→ avanzar, ↑/↓ cañón, Espacio cargar, 1–4 mejoras, Tab vista, Esc pausa, F rápido"}},
    E{"help_buffs",
      {"炮弹强化（消耗魔法）", "Shell buffs (paid with magic)", "砲弾の強化（魔力を使う）",
       "포탄 강화 (마력 소모)", "Mejoras de proyectil (con magia)"}},
    E{"help_triple_shot",
      {"三连发：10 魔法，每回合一次", "Triple shot: 10 magic, once a turn", "三連射：魔力 10、1ターンに1回",
       "3연발: 마력 10, 턴마다 한 번", "Disparo triple: 10 de magia, una vez por turno"}},
    E{"help_bomb",
      {"炸弹：50 魔法，大范围爆炸", "Bomb: 50 magic, a wider blast", "爆弾：魔力 50、広い爆発",
       "폭탄: 마력 50, 더 넓은 폭발", "Bomba: 50 de magia, explosión más amplia"}},
    E{"help_bubble",
      {"泡泡弹：50 魔法，弹跳连爆", "Bubble: 50 magic, bounces and bursts", "バブル弾：魔力 50、跳ねて何度も破裂",
       "버블탄: 마력 50, 튀면서 연속 폭발", "Burbuja: 50 de magia, rebota y estalla"}},
    E{"help_rocket",
      {"追踪导弹：50 魔法，飞向敌人", "Homing rocket: 50 magic, seeks an enemy", "追尾ミサイル：魔力 50、敵へ飛ぶ",
       "유도 미사일: 마력 50, 적을 쫓아감", "Cohete guiado: 50 de magia, busca al enemigo"}},
    E{"help_bars",
      {"坦克上方三条：生命（我方绿，敌方红）、能量（黄，行驶用）、魔法（紫，每回合 +30）",
       "Over a tank: health (green ours, red theirs), energy (yellow, to drive), magic (purple, +30 a turn)",
       "戦車の上の3本：体力（味方は緑、敵は赤）、エネルギー（黄、移動用）、魔力（紫、毎ターン +30）",
       "탱크 위 막대: 체력 (아군 초록, 적 빨강), 에너지 (노랑, 이동용), 마력 (보라, 턴마다 +30)",
       "Sobre el tanque: vida (verde tuya, roja enemiga), energía (amarilla, para moverse), magia (morada, +30)"}},
    E{"help_crate",
      {"每五回合飞机空投补给箱：你的坦克拾取后，强化按钮各 +1",
       "Every fifth round a plane drops a crate: reach it with your tank for +1 on every buff",
       "5ラウンドごとに飛行機が補給箱を投下：戦車で拾うと強化ボタンがそれぞれ +1",
       "5라운드마다 비행기가 보급 상자를 떨어뜨림: 탱크로 주우면 강화 버튼마다 +1",
       "Cada cinco rondas un avión suelta una caja: recógela con tu tanque y cada mejora suma +1"}},
    E{"help_goal",
      {"轮流开炮，消灭所有敌方坦克即可获胜！", "Take turns firing: destroy every enemy tank to win!",
       "交代で撃ち合い、敵の戦車をすべて倒せば勝利！", "번갈아 포격해 적 탱크를 모두 파괴하면 승리!",
       "Dispara en tu turno: ¡destruye todos los tanques enemigos!"}},
    // The results screen (its WIN, LOSE and score: are the same in every language).
    E{"battle_report", {"战报", "Battle report", "戦闘結果", "전투 결과", "Informe de batalla"}},
    E{"battle_over",
      {"本局战斗结束", "The battle is over", "戦闘が終わりました", "전투가 끝났습니다",
       "La batalla ha terminado"}},
    E{"again", {"再来一局", "Play again", "もう一度", "다시 하기", "Otra vez"}},
    // Hot-seat battles: several people on one device.
    E{"hotseat", {"同屏对战", "Hot seat", "1台で対戦", "한 기기 대전", "Partida local"}},
    E{"person", {"玩家 ", "Player ", "プレイヤー ", "플레이어 ", "Jugador "}},
    E{"win_one", {" 获胜！", " wins!", " の勝ち！", " 승리!", " gana"}},
    E{"win_many", {" 获胜！", " win!", " の勝ち！", " 승리!", " ganan"}},
    E{"persons", {"玩家 ", "Players ", "プレイヤー ", "플레이어 ", "Jugadores "}},
    E{"and", {"、", " & ", "と", ", ", " y "}},
    E{"list_sep", {"、", ", ", "、", ", ", ", "}},
    E{"score_of", {"：", ": ", "：", ": ", ": "}},
    E{"computers_win",
      {"电脑获胜", "The computers win", "コンピューターの勝ち", "컴퓨터 승리", "Ganan las máquinas"}},
    E{"tap_to_start",
      {"请交给这位玩家，准备好后点击屏幕", "Hand the device over, then tap to start",
       "この人に端末を渡し、準備ができたら画面をタップ", "기기를 건네고 준비되면 화면을 탭하세요",
       "Pasa el dispositivo y toca la pantalla para empezar"}},
    E{"people", {"人数", "People", "人数", "인원", "Jugadores"}},
    E{"sides", {"阵营", "Sides", "陣営", "진영", "Bandos"}},
    E{"computers", {"电脑坦克", "Computer tanks", "CPUの戦車", "컴퓨터 탱크", "Tanques CPU"}},
    E{"ground", {"地图", "Ground", "マップ", "맵", "Terreno"}},
    E{"side_a", {"绿方", "Green", "緑", "초록", "Verde"}},
    E{"side_b", {"红方", "Red", "赤", "빨강", "Rojo"}},
    E{"go", {"开战", "Start", "開戦", "전투 시작", "¡A luchar!"}},
    // Faults of the stored settings (SettingsNoticeLine).
    E{"settings_reset",
      {"存档已损坏，最高分已重置", "Saved data was damaged: best score reset",
       "セーブデータ破損：最高スコアをリセット", "저장 데이터 손상: 최고 점수 초기화",
       "Datos guardados dañados: récord reiniciado"}},
    E{"best_not_stored",
      {"最高分未能保存", "The best score could not be saved", "最高スコアを保存できませんでした",
       "최고 점수를 저장하지 못했습니다", "No se pudo guardar el récord"}},
    E{"settings_not_stored",
      {"设置未能保存", "The settings could not be saved", "設定を保存できませんでした",
       "설정을 저장하지 못했습니다", "No se pudieron guardar los ajustes"}},
};

// Starts at 0, which is "zh", the same language as Texts::kDefault; the two have to be kept equal
// by hand if the order of kSpoken changes. Only SetCurrent writes it, and only with the position
// of an entry it has found, so it stays within 0..kLanguages - 1 and the readers index with it
// unchecked.
size_t g_current = 0;  // the current language's column

}  // namespace

// The span looks straight into the constant array, so it stays valid for the whole run and its
// index i is the column i of a row's texts.
std::span<const Language> Texts::Languages() { return kSpoken; }

// The match is exact: "en" is found, while "EN" or "en-US" gives null, so a caller has to reduce a
// longer locale code to the short one first.
const Language* Texts::Find(std::string_view code) {
  // Bound by reference because the address is handed out: it must point into kSpoken itself, both
  // to outlive this call and for SetCurrent to work out a position from it.
  for (const Language& l : kSpoken)
    if (l.code == code) return &l;
  return nullptr;
}

// The code is a view of a string literal, so one kept by a caller stays readable after the
// language changes, but goes on naming the old language.
std::string_view Texts::Current() { return kSpoken[g_current].code; }

// Leaves labels that are already filled as they are, since they hold their own copies; whoever
// changes the language has to set those texts again.
bool Texts::SetCurrent(std::string_view code) {
  const Language* l = Find(code);
  // Leaves before the index is touched, so an unknown code, for instance from old settings, keeps
  // the language in use and does not fall back to the default.
  if (!l) return false;
  // The distance from the start of the array is the column: for "es", the fifth entry, l - data()
  // is 4. This holds only because Find returns a pointer into this same array.
  g_current = static_cast<size_t>(l - kSpoken.data());
  return true;
}

// Gives the text exactly as written in the row, with its spaces and punctuation, because callers
// join pieces directly: "Best: " followed by "120" reads "Best: 120". Trimming here would run such
// pieces together.
std::string Texts::Get(std::string_view id) {
  // The first row with a matching id wins, so the order of rows matters wherever an id is
  // repeated. A column left empty is returned as an empty string; there is no fallback to another
  // language.
  for (const Entry& e : kTable)
    if (e.id == id) return std::string(e.text[g_current]);
  // Copies the characters, so the result does not depend on how long the caller's id lives. A
  // mistyped id raises no error and is noticed only by its name appearing in place of a text.
  return std::string(id);
}

// Hands out the rows in written order and in all languages at once, whatever the current one is;
// text[i] of a row belongs to Languages()[i].
std::span<const Texts::Entry> Texts::All() { return kTable; }

}  // namespace hf
