#include "shell/menu/frmStart.h"

frmStart::frmStart() {}
