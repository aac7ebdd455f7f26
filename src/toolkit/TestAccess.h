#pragma once
// The Qt side of the toolkit as tests and benchmarks see it: the widgets behind
// windows and controls (Widget()) for simulated input, the drawing layers
// (Image()) and fonts for comparing what was drawn. Windows never include this.
#include <QFont>
#include <QImage>
#include <QWidget>

#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/Internal.h"
#include "toolkit/PictureArt.h"
