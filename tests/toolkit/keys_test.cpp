// Key codes by the key's place, with keymaps compiled from the system's layouts.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-names.h>
#include <xkbcommon/xkbcommon.h>

#include <QKeyEvent>
#include <QTest>
#include <memory>

#include "toolkit/App.h"
#include "toolkit/Form.h"
#include "toolkit/Internal.h"

namespace {

// Owns a context and the keymap compiled in it from a comma-separated list of layouts. The member
// initialiser creates the context, so it exists before the constructor body compiles the keymap.
struct Keymap {
  explicit Keymap(const char* layouts) {
    const xkb_rule_names names{"evdev", "pc105", layouts, "", ""};
    // A list that can't be compiled leaves this null, so the caller must check it before making a
    // state from it. The destructor copes with null, as unref then does nothing.
    keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  }
  ~Keymap() {
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
  }
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_keymap* keymap = nullptr;
};

// The key Qt reports for a keysym, for the keys below.
int QtKeyOf(xkb_keysym_t sym, Qt::KeyboardModifiers& mods) {
  // The keypad digit keysyms run in sequence, so KP_1 becomes Key_0 + 1, which is Key_1. The
  // modifier added to mods is then what tells keypad 1 (code 97) from the 1 in the top row (code
  // 49).
  if (sym >= XKB_KEY_KP_0 && sym <= XKB_KEY_KP_9) {
    mods |= Qt::KeypadModifier;
    return Qt::Key_0 + static_cast<int>(sym - XKB_KEY_KP_0);
  }
  switch (sym) {
    case XKB_KEY_KP_End: mods |= Qt::KeypadModifier; return Qt::Key_End;
    case XKB_KEY_KP_Down: mods |= Qt::KeypadModifier; return Qt::Key_Down;
    case XKB_KEY_KP_Up: mods |= Qt::KeypadModifier; return Qt::Key_Up;
    case XKB_KEY_Escape: return Qt::Key_Escape;
    case XKB_KEY_F1: return Qt::Key_F1;
    // Qt names letter keys by their capital: "a" (0x61) gives 0x41, which is Key_A, and Cyrillic
    // ef (0x444) gives 0x424.
    default: return static_cast<int>(QChar::toUpper(xkb_keysym_to_utf32(sym)));
  }
}

// One row of the table: the key pressed and the code expected for it. The key is named by its US
// place, so KEY_Q under "fr" is the key that types a; active counts from 0 within layouts, so 1 in
// "us,ru" is ru.
struct Press {
  const char* layouts;
  xkb_layout_index_t active;
  int key;  // evdev code
  bool shift;
  bool numLock;
  int code;
  const char* what;
};

// The key code for the release Qt reports when the key is let go under the
// active layout with Shift and Num Lock as given.
int CodeOf(xkb_keymap* keymap, const Press& p) {
  xkb_state* state = xkb_state_new(keymap);
  const xkb_mod_mask_t shift =
      p.shift ? 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT) : 0;
  const xkb_mod_mask_t num =
      p.numLock ? 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_NUM) : 0;
  // Shift goes in as held down, Num Lock and the layout as locked. This must come before the
  // lookups below, which read the keysym and text from this state.
  xkb_state_update_mask(state, shift, 0, num, 0, 0, p.active);
  // XKB keycodes are evdev codes plus 8: KEY_A, 30, becomes 38.
  const xkb_keycode_t keycode = p.key + 8;
  const xkb_keysym_t sym = xkb_state_key_get_one_sym(state, keycode);
  char text[16] = {};
  xkb_state_key_get_utf8(state, keycode, text, sizeof text);
  xkb_state_unref(state);
  Qt::KeyboardModifiers mods = p.shift ? Qt::ShiftModifier : Qt::NoModifier;
  const int qtKey = QtKeyOf(sym, mods);
  const QKeyEvent e(QEvent::KeyRelease, qtKey, mods, keycode, sym, 0, QString::fromUtf8(text));
  return tk::internal::KeyCodeOf(e, keymap);
}

// The rows pin down which layout decides a letter. A Latin active layout decides for itself;
// otherwise a Latin one elsewhere in the list does, before or after it, and US places apply if
// there is none. So KEY_Q gives 81 under ru beside us, but 65 under ru beside fr. Top-row digits
// keep their code whatever they type.
TEST(Keys, LetterAndDigitKeysGiveTheirPlaceWhateverTheLayout) {
  const Press presses[] = {
      {"us", 0, KEY_A, false, false, 65, "a"},
      {"us", 0, KEY_A, true, false, 65, "Shift+a"},
      {"us", 0, KEY_1, false, false, 49, "1"},
      {"us", 0, KEY_1, true, false, 49, "Shift+1 types !"},
      {"us", 0, KEY_SEMICOLON, false, false, 0, "; is no letter"},
      {"us", 0, KEY_ESC, false, false, 27, "Esc"},
      {"us", 0, KEY_F1, false, false, 112, "F1"},
      {"us", 0, KEY_KP1, false, true, 97, "keypad 1, Num Lock on"},
      {"us", 0, KEY_KP2, false, true, 98, "keypad 2, Num Lock on"},
      {"us", 0, KEY_KP1, false, false, 35, "keypad 1, Num Lock off: End"},
      {"us", 0, KEY_KP2, false, false, 40, "keypad 2, Num Lock off: Down"},
      {"us", 0, KEY_KP1, true, true, 35, "Shift+keypad 1, Num Lock on: End"},
      {"fr", 0, KEY_1, false, false, 49, "fr &/1 unshifted"},
      {"fr", 0, KEY_1, true, false, 49, "fr &/1 shifted"},
      {"fr", 0, KEY_2, false, false, 50, "fr e acute/2"},
      {"fr", 0, KEY_Q, false, false, 65, "fr a"},
      {"fr", 0, KEY_A, false, false, 81, "fr q"},
      {"fr", 0, KEY_SEMICOLON, false, false, 77, "fr m"},
      {"fr", 0, KEY_M, false, false, 0, "fr , is no letter"},
      {"fr", 0, KEY_KP1, false, true, 97, "fr keypad 1"},
      {"de", 0, KEY_Y, false, false, 90, "de z"},
      {"de", 0, KEY_Z, true, false, 89, "de Shift+y"},
      {"de", 0, KEY_MINUS, false, false, 0, "de sharp s is no letter"},
      {"de", 0, KEY_1, true, false, 49, "de Shift+1"},
      {"ru", 0, KEY_A, false, false, 65, "ru ef: no Latin layout, US places"},
      {"ru", 0, KEY_M, true, false, 77, "ru Shift+softsign"},
      {"ru", 0, KEY_1, true, false, 49, "ru Shift+1"},
      {"ru", 0, KEY_SEMICOLON, false, false, 0, "ru zhe on the ; key"},
      {"ru", 0, KEY_ESC, false, false, 27, "ru Esc"},
      {"ru", 0, KEY_KP2, false, true, 98, "ru keypad 2"},
      {"in", 0, KEY_A, false, false, 65, "in Devanagari vowel sign"},
      {"in", 0, KEY_1, false, false, 49, "in Devanagari digit one"},
      {"in", 0, KEY_2, true, false, 50, "in Shift+2"},
      {"us,ru", 1, KEY_Q, false, false, 81, "ru beside us"},
      {"us,in", 1, KEY_M, false, false, 77, "in beside us"},
      {"de,ru", 1, KEY_Y, false, false, 90, "ru beside de: de's z"},
      {"ru,de", 0, KEY_Z, false, false, 89, "ru before de: de's y"},
      {"ru,fr", 0, KEY_Q, false, false, 65, "ru before fr: fr's a"},
      {"ru,us", 1, KEY_A, false, false, 65, "us after ru"},
  };
  for (const Press& p : presses) {
    Keymap k(p.layouts);
    // A failed compile ends the whole test here, as CodeOf needs a real keymap; a wrong code below
    // only marks its row, and the rest still run.
    ASSERT_NE(k.keymap, nullptr) << p.layouts;
    EXPECT_EQ(CodeOf(k.keymap, p), p.code) << p.what;
  }
}

class Window : public tk::Form {
 public:
  void Form_KeyUp(int key, int shift) override { keys.push_back({key, shift}); }
  std::vector<std::pair<int, int>> keys;
};

TEST(Keys, WindowsSeeTheKeysPlace) {
  // The keyboard here has no layout of its own: the default one is US.
  qputenv("XKB_DEFAULT_LAYOUT", "us");
  auto& w = tk::Get<Window>();
  w.Show();
  // The Qt key is a Cyrillic letter, so the expected 65 can't come from it, only from the native
  // key data.
  QKeyEvent ef(QEvent::KeyRelease, 0x424, Qt::NoModifier, KEY_A + 8, XKB_KEY_Cyrillic_ef, 0,
               QString(QChar(0x444)));
  QApplication::sendEvent(w.Widget(), &ef);
  QKeyEvent exclam(QEvent::KeyRelease, Qt::Key_Exclam, Qt::ShiftModifier, KEY_1 + 8, XKB_KEY_exclam,
                   1, "!");
  QApplication::sendEvent(w.Widget(), &exclam);
  // sendEvent returns once the event is handled, so both releases are already recorded, in order.
  // Shift arrives as 1 in the second pair, and the key is 49 although Qt reported an exclamation
  // mark.
  EXPECT_EQ(w.keys, (std::vector<std::pair<int, int>>{{65, 0}, {49, 1}}));
  w.Unload();
  tk::CollectUnloadedForms();
}

}  // namespace
