#pragma once
#include "toolkit/Form.h"

class frmStart : public tk::Form {
 public:
  frmStart();
};
