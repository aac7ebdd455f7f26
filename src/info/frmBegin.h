#pragma once
#include <string>

#include "toolkit/Controls.h"
#include "toolkit/Form.h"

// The general discussions viewer: an ordinary framed window showing the text
// of the data folder's "Eula.txt".
class frmBegin : public tk::Form {
 public:
  frmBegin();

  // Declared in tab order: the first one has the focus when the window opens.
  tk::CommandButton cmdClose;
  tk::CommandButton cmdPrev;
  tk::CommandButton cmdNext;
  tk::TextBox txtLic;
  tk::Label Label1;

  void Form_Load() override;
  void cmdClose_Click();
};

// The single-byte text of a file without its last byte; empty when the file
// is missing, empty or unreadable.
std::string ReadAllButLastByte(const std::string& path);
