#include "info/frmBegin.h"

frmBegin::frmBegin() { SetFramed(true); }
