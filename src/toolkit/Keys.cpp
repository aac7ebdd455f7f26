// Key codes by the key's place on the keyboard: a letter or digit key gives its
// Latin letter or digit whatever layout is active, so the windows' letter and
// digit keys work under a Russian, Hindi or French layout alike.
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QKeyEvent>
#include <algorithm>

#include "toolkit/Form.h"
#include "toolkit/Internal.h"

namespace tk {
namespace internal {

namespace {

int LatinOf(xkb_keysym_t sym) {
  if (sym >= XKB_KEY_a && sym <= XKB_KEY_z) return 'A' + static_cast<int>(sym - XKB_KEY_a);
  if ((sym >= XKB_KEY_A && sym <= XKB_KEY_Z) || (sym >= XKB_KEY_0 && sym <= XKB_KEY_9))
    return static_cast<int>(sym);
  return 0;
}

// The first Latin letter or digit of the key's plain and shifted levels.
int LatinOnKey(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t layout) {
  const xkb_level_index_t levels = std::min(2u, xkb_keymap_num_levels_for_key(keymap, key, layout));
  for (xkb_level_index_t level = 0; level < levels; ++level) {
    const xkb_keysym_t* syms = nullptr;
    const int n = xkb_keymap_key_get_syms_by_level(keymap, key, layout, level, &syms);
    for (int i = 0; i < n; ++i)
      if (const int c = LatinOf(syms[i])) return c;
  }
  return 0;
}

// The layout the key typed sym in: events carry the keysym, not the layout.
xkb_layout_index_t LayoutTyping(xkb_keymap* keymap, xkb_keycode_t key, xkb_keysym_t sym) {
  const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, key);
  for (xkb_layout_index_t layout = 0; layout < layouts; ++layout) {
    const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, key, layout);
    for (xkb_level_index_t level = 0; level < levels; ++level) {
      const xkb_keysym_t* syms = nullptr;
      const int n = xkb_keymap_key_get_syms_by_level(keymap, key, layout, level, &syms);
      if (std::find(syms, syms + n, sym) != syms + n) return layout;
    }
  }
  return XKB_LAYOUT_INVALID;
}

// A layout whose plain letter keys give Latin letters.
bool IsLatin(xkb_keymap* keymap, xkb_layout_index_t layout) {
  int letters = 0;
  for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= xkb_keymap_max_keycode(keymap);
       ++key) {
    const xkb_keysym_t* syms = nullptr;
    if (xkb_keymap_key_get_syms_by_level(keymap, key, layout, 0, &syms) == 1 &&
        syms[0] >= XKB_KEY_a && syms[0] <= XKB_KEY_z)
      ++letters;
  }
  return letters >= 13;
}

xkb_context* Context() {
  static xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  return context;
}

// The US layout gives the letter keys' places when the keymap has no Latin layout.
xkb_keymap* UsKeymap() {
  static xkb_keymap* keymap = [] {
    if (!Context()) return static_cast<xkb_keymap*>(nullptr);
    const xkb_rule_names us{"evdev", "pc105", "us", "", ""};
    return xkb_keymap_new_from_names(Context(), &us, XKB_KEYMAP_COMPILE_NO_FLAGS);
  }();
  return keymap;
}

// The keyboard's keymap, read again once the display server reports a new one.
class KeyboardKeymapCache : public QAbstractNativeEventFilter {
 public:
  xkb_keymap* Get() {
    if (!keymap_ && !failed_) Load();
    return keymap_;
  }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || !keymap_) return false;
    const auto* ev = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t kind = ev->response_type & 0x7f;
    // XKB's new-keyboard (0) and map (1) notifications, and the core mapping change.
    const bool xkbChange = kind == xkbEvent_ && (ev->pad0 == 0 || ev->pad0 == 1);
    if (xkbChange || kind == XCB_MAPPING_NOTIFY) {
      xkb_keymap_unref(keymap_);
      keymap_ = nullptr;
    }
    return false;
  }

 private:
  void Load() {
    failed_ = true;
    if (!Context()) return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t* c =
            x11 && QGuiApplication::platformName() == "xcb" ? x11->connection() : nullptr) {
      if (!xkb_x11_setup_xkb_extension(
              c, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
              XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &xkbEvent_, nullptr))
        return;
      const int32_t device = xkb_x11_get_core_keyboard_device_id(c);
      if (device < 0) return;
      keymap_ = xkb_x11_keymap_new_from_device(Context(), c, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
      if (keymap_ && !filtering_) {
        qApp->installNativeEventFilter(this);
        filtering_ = true;
      }
    } else {
      // Elsewhere (Wayland) Qt keeps the compositor's keymap to itself; the
      // default one, from the XKB_DEFAULT_* settings, gives the keys' places.
      keymap_ = xkb_keymap_new_from_names(Context(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
    }
    failed_ = keymap_ == nullptr;
  }

  xkb_keymap* keymap_ = nullptr;
  bool failed_ = false;
  bool filtering_ = false;
  uint8_t xkbEvent_ = 0;
};

}  // namespace

int LatinKeyOf(xkb_keymap* keymap, unsigned keycode, unsigned keysym) {
  if (const int c = LatinOf(keysym)) return c;
  const xkb_layout_index_t active = LayoutTyping(keymap, keycode, keysym);
  if (active != XKB_LAYOUT_INVALID)
    if (const int c = LatinOnKey(keymap, keycode, active)) return c;
  for (xkb_layout_index_t layout = 0; layout < xkb_keymap_num_layouts(keymap); ++layout)
    if (IsLatin(keymap, layout)) return LatinOnKey(keymap, keycode, layout);
  xkb_keymap* us = UsKeymap();
  return us ? LatinOnKey(us, keycode, 0) : 0;
}

xkb_keymap* KeyboardKeymap() {
  static KeyboardKeymapCache cache;
  return cache.Get();
}

int KeyCodeOf(const QKeyEvent& e, xkb_keymap* keymap) {
  // The number pad's keys follow Num Lock, as Qt reports them.
  if (keymap && e.nativeScanCode() && !(e.modifiers() & Qt::KeypadModifier))
    if (const int c = LatinKeyOf(keymap, e.nativeScanCode(), e.nativeVirtualKey())) return c;
  const int k = e.key();
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
  if (k >= Qt::Key_0 && k <= Qt::Key_9)
    return (e.modifiers() & Qt::KeypadModifier) ? kKeyNumpad0 + (k - Qt::Key_0) : k;
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return 112 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Escape: return kKeyEscape;
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kKeyReturn;
    case Qt::Key_Space: return kKeySpace;
    case Qt::Key_Backspace: return kKeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return kKeyTab;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
  }
}

}  // namespace internal
}  // namespace tk
