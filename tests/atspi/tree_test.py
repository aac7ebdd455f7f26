"""What a screen reader reads of the program over the accessibility bus: the
menu's twelve options, the alphabet's letters, a word category's tiles, and
the big picture's name following the word shown."""
import subprocess
import sys
import time

import pyatspi

failures = []
checks = 0


def check(ok, what):
    global checks
    checks += 1
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def until(fn, seconds=15):
    end = time.time() + seconds
    while time.time() < end:
        try:
            value = fn()
            if value:
                return value
        except Exception:  # the tree changes while it is read
            pass
        time.sleep(0.2)
    return None


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        if a is not None and a.name == "zorvik":
            return a
    return None


def window(name):
    a = app()
    for i in range(a.childCount):
        w = a.getChildAtIndex(i)
        if w is not None and w.name == name and w.getState().contains(pyatspi.STATE_SHOWING):
            return w
    return None


def children(w, role):
    out = []
    for i in range(w.childCount):
        c = w.getChildAtIndex(i)
        if c is not None and c.getRoleName() == role:
            out.append(c)
    return out


def names(w, role):
    return [c.name for c in children(w, role)]


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "60", *keys], check=True)


OPTIONS = ["Alphabet", "Numbers", "Counting", "Some More Words", "Colours",
           "Parts of the body", "Fruits & Vegetables", "Animals, Birds & Insects",
           "About", "Help and licence", "Exit", "All words"]

menu = until(lambda: window("Zorvik"))
check(menu is not None and menu.getRoleName() == "frame", "the menu is a window named Zorvik")
if menu is None:
    sys.exit(1)
check(until(lambda: names(menu, "push button") == OPTIONS),
      "the menu's twelve push buttons: %s" % names(menu, "push button"))

# Option 0 is lit from the start: Return opens the alphabet.
time.sleep(1)
key("Return")
abc = until(lambda: window("Alphabet"))
check(abc is not None, "the alphabet opens from Return")
if abc is not None:
    letters = [n for n in names(abc, "push button") if len(n) == 1]
    check(letters == [chr(ord("A") + i) for i in range(26)], "the 26 letters: %s" % letters)
    pictures = lambda: children(abc, "image")
    # The letter B pressed as a switch would press it, through its action.
    b = [c for c in children(abc, "push button") if c.name == "B"][0]
    action = b.queryAction()
    action.doAction([action.getName(i) for i in range(action.nActions)].index("Press"))
    shown = until(lambda: [p.name for p in pictures() if p.name])
    check(shown and "Capital B" in shown, "the capital board says B: %s" % shown)
    # The big picture and the first word picture both name the first word,
    # once the letter is written.
    named = lambda: [n for n in (p.name for p in pictures()) if n and n != "Capital B"]
    check(until(lambda: len(named()) >= 2 and named()[0] == named()[1]),
          "the big picture names the first word: %s" % named())
    # A word picture pressed: the big picture's name follows, announced.
    second = named()[2]
    icon = [p for p in pictures() if p.name == second][0].queryAction()
    icon.doAction([icon.getName(i) for i in range(icon.nActions)].index("Press"))
    check(until(lambda: named()[0] == second), "the big picture follows: %s" % named())
    key("Escape")
    check(until(lambda: window("Alphabet") is None), "Escape closes the alphabet")

# Tab to "All words", the fifth in the keyboard's order, and open it.
until(lambda: menu.getState().contains(pyatspi.STATE_ACTIVE), 5)
time.sleep(1)
key("Tab", "Tab", "Tab", "Tab", "Return")
words = until(lambda: window("All Words"))
check(words is not None, "All words opens from the keys")
if words is not None:
    with open("Data/Words.txt", encoding="latin-1") as f:
        listed = [line.rstrip("\r\n")[:-5] for line in f if line.strip()][:12]
    tiles = until(lambda: [c.name for c in children(words, "push button")
                           if c.name in listed])
    check(tiles == listed, "the first page's tiles: %s" % tiles)

print("%d passed, %d failed" % (checks - len(failures), len(failures)))
sys.exit(1 if failures else 0)
