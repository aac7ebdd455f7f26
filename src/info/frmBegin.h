#pragma once
#include "toolkit/Form.h"

// Placeholder until the viewer lands.
class frmBegin : public tk::Form {
 public:
  frmBegin();
};
