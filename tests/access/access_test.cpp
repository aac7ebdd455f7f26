/*
 * Checks what assistive technology is told about the menu, alphabet and word windows: the roles,
 * names and press actions that Qt's accessibility interfaces report. SeenOf reduces a widget or
 * control to a role and name that compare in one step, and NamesWithRole gathers the names of a
 * window's children. The tests that depend on words write their own word lists before the window
 * is opened, so the expected names follow from those lines.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTest>
#include <string>
#include <vector>

#include "menu/frmStart.h"
#include "sections/abc/frmAbc.h"
#include "sections/words/frmFtV.h"
#include "shell/Media.h"
#include "support/WindowTest.h"

namespace {

struct Seen {
  QAccessible::Role role;
  std::string name;
  bool operator==(const Seen& o) const { return role == o.role && name == o.name; }
};
// GoogleTest uses this to print a failed comparison as a role number and a name instead of raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{" << s.role << ", \"" << s.name << "\"}";
}

Seen SeenOf(QObject* widget) {
  QAccessibleInterface* i = QAccessible::queryAccessibleInterface(widget);
  // A widget without an interface gives a pair that fails the comparison with a readable message,
  // where going on would dereference null.
  if (!i) return {QAccessible::NoRole, "(none)"};
  return {i->role(), i->text(QAccessible::Name).toStdString()};
}
Seen SeenOf(const tk::Control& c) {
  return SeenOf(c.Widget());
}

// The children of a window's accessible object with a role, by name, in order.
std::vector<std::string> NamesWithRole(const tk::Form& f, QAccessible::Role role) {
  std::vector<std::string> names;
  QAccessibleInterface* w = QAccessible::queryAccessibleInterface(f.Widget());
  // Looks at direct children only and keeps their order, so comparing the result checks the order
  // and the number of controls as well as their names.
  for (int i = 0; i < w->childCount(); ++i)
    if (QAccessibleInterface* c = w->child(i); c && c->role() == role)
      names.push_back(c->text(QAccessible::Name).toStdString());
  return names;
}

class AccessTest : public WindowTest {};

TEST_F(AccessTest, TheMenuIsAWindowOfTwelvePushButtonsNamedByWhatTheyOpen) {
  frmStart& m = Open<frmStart>();
  EXPECT_EQ(SeenOf(m.Widget()), (Seen{QAccessible::Window, "Zorvik"}));
  // In the order of the option table.
  EXPECT_EQ(NamesWithRole(m, QAccessible::Button),
            (std::vector<std::string>{"Alphabet", "Numbers", "Counting", "Some More Words",
                                      "Colours", "Parts of the body", "Fruits & Vegetables",
                                      "Animals, Birds & Insects", "About", "Help and licence",
                                      "Exit", "All words"}));
  // Each lies over its option's picture.
  for (int k = 0; k < frmStart::kOptions; ++k) {
    // OptionRect is in twips and the widget's geometry in pixels, at 15 twips to a pixel. An
    // option with Left 1500 and Width 600 has its centre at 1800, which is pixel 120.
    const tk::Rect& o = m.OptionRect[k];
    EXPECT_TRUE(m.OptionArea[k]->Widget()->geometry().contains(
        QPoint(static_cast<int>((o.Left + o.Width / 2) / 15),
               static_cast<int>((o.Top + o.Height / 2) / 15))))
        << k;
  }
}

TEST_F(AccessTest, TheAlphabetNamesItsLettersButtonsAndPicturesAndTheBigPictureFollows) {
  // Two pictures for B and none for other letters: the names expected below are the file names
  // without their extension, and the icons from index 2 on stay empty.
  WriteLines(DataPath + "Alpha.Txt", {"B Ball.jpg", "B Bear.jpg"});
  WritePicture(WordPath + "Ball.jpg", Qt::red);
  WritePicture(WordPath + "Bear.jpg", Qt::blue);
  frmAbc& f = Open<frmAbc>();
  EXPECT_EQ(SeenOf(f.Widget()), (Seen{QAccessible::Window, "Alphabet"}));
  for (int i = 0; i < 26; ++i)
    EXPECT_EQ(SeenOf(*f.Label1[i]), (Seen{QAccessible::Button, std::string(1, char('A' + i))}));
  const Seen frame[] = {{QAccessible::Button, "Close"},
                        {QAccessible::Button, "Previous"},
                        {QAccessible::Button, "Next"},
                        {QAccessible::Button, "Auto play"},
                        {QAccessible::Button, "Trace"}};
  // Same order as frame, since the loop below pairs the two arrays by index.
  const tk::Control* buttons[] = {&f.picClose, f.picPrev.get(), f.picNext.get(), f.picAuto.get(),
                                  &f.TraceMode->picTrace};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(SeenOf(*buttons[i]), frame[i]);

  Click(*f.Label1[1]);
  EXPECT_EQ(SeenOf(f.Picture1), (Seen{QAccessible::Graphic, "Capital B"}));
  EXPECT_EQ(SeenOf(f.picMain), (Seen{QAccessible::Graphic, "Ball"}));
  EXPECT_EQ(SeenOf(*f.picIcon[1]), (Seen{QAccessible::Graphic, "Bear"}));
  // An icon without a picture keeps its role but has an empty name, so no name is left over from
  // another picture.
  EXPECT_EQ(SeenOf(*f.picIcon[2]), (Seen{QAccessible::Graphic, ""}));
  Click(*f.picIcon[1]);
  EXPECT_EQ(SeenOf(f.picMain).name, "Bear");
  // Clicking an empty icon must clear the big picture's name too; "Bear" from the click before
  // would otherwise remain.
  Click(*f.picIcon[3]);
  EXPECT_EQ(SeenOf(f.picMain).name, "");
}

TEST_F(AccessTest, TheWordTilesAreNamedByTheirWordsPageByPage) {
  std::vector<std::string> lines;
  // The digit after the extension is the word's type. Fourteen words of type 1 fill one page of
  // twelve tiles and two tiles of the next, while "Nose", of type 2, must not turn up on either
  // page.
  for (int i = 0; i < 14; ++i) lines.push_back("Word" + std::to_string(i) + ".jpg1");
  lines.push_back("Nose.jpg2");
  WriteLines(DataPath + "Words.txt", lines);
  Touch(CommentPath + "EWord0.wav");
  frmFtV& f = tk::Get<frmFtV>();
  // The type is loaded before the window is shown; the title checked below belongs to type 1.
  f.LoadType(1);
  f.Show();
  EXPECT_EQ(SeenOf(f.Widget()), (Seen{QAccessible::Window, "Animals, Birds & Insects"}));
  std::vector<std::string> page1, page2;
  for (int i = 0; i < 12; ++i) page1.push_back("Word" + std::to_string(i));
  // The ten empty names check that the tiles past the last word drop their names from page one.
  page2 = {"Word12", "Word13", "", "", "", "", "", "", "", "", "", ""};
  std::vector<std::string> names;
  for (auto& tile : f.Label1) names.push_back(SeenOf(*tile).name);
  EXPECT_EQ(names, page1);
  EXPECT_EQ(SeenOf(*f.Label1[0]).role, QAccessible::Button);
  Click(*f.picNext);
  names.clear();
  for (auto& tile : f.Label1) names.push_back(SeenOf(*tile).name);
  EXPECT_EQ(names, page2);

  // Goes back a page first, because on page two the first tile is Word12, not Word0.
  Click(*f.picPrev);
  Click(*f.Label1[0]);
  EXPECT_EQ(SeenOf(f.picWord), (Seen{QAccessible::Graphic, "Word0"}));
  EXPECT_EQ(SeenOf(f.picSpk), (Seen{QAccessible::Button, "Say it in Hindi"}));
  EXPECT_EQ(SeenOf(f.picEng), (Seen{QAccessible::Button, "Say it in English"}));
  EXPECT_EQ(SeenOf(f.picUp), (Seen{QAccessible::Button, "Previous word"}));
  EXPECT_EQ(SeenOf(*f.picNext), (Seen{QAccessible::Button, "Next set of words"}));
}

// What a switch reaches through assistive technology: a press action that
// does what the click does, on the controls that answer one.
TEST_F(AccessTest, PressActionsClickTheControl) {
  frmAbc& f = Open<frmAbc>();
  QAccessibleActionInterface* next =
      QAccessible::queryAccessibleInterface(f.picNext->Widget())->actionInterface();
  // Stops the test here if there is no action interface, since the next lines dereference it.
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->actionNames().contains(QAccessibleActionInterface::pressAction()));
  next->doAction(QAccessibleActionInterface::pressAction());
  // The effect of the press may come later than doAction returns, so this polls for up to two
  // seconds and goes on as soon as the letter is "A".
  EXPECT_TRUE(QTest::qWaitFor([&] { return f.CurLetter() == "A"; }, 2000));
  QAccessibleActionInterface* big =
      QAccessible::queryAccessibleInterface(f.Picture1.Widget())->actionInterface();
  // Checks only that the big picture offers a press; the press itself is not carried out.
  EXPECT_TRUE(big->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

}  // namespace
