/*
 * Takes a request through parsing, layout and PDF writing inside the test process, keeping each
 * stage's result for the tests to compare.
 */
#pragma once
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "sheets/Layout.h"
#include "sheets/Request.h"
#include "sheets/SheetWriter.h"

// A request written to a PDF in a scratch folder, with the log of every page.
struct Written {
  sheets::Request request;
  sheets::Plan plan;
  std::vector<sheets::LoggedPage> pages;
  QByteArray pdf;
};

inline Written Write(std::vector<std::string> args) {
  // The folder and file name are shared by all calls, so each call overwrites the last PDF; the
  // bytes are therefore read into the result before returning.
  static QTemporaryDir dir;
  const std::string path = dir.filePath("sheet.pdf").toStdString();
  args.insert(args.end(), {"-o", path});
  Written w;
  const sheets::ParsedRequest parsed = sheets::ParseRequest(args);
  EXPECT_EQ(parsed.error, "");
  w.request = parsed.request;
  w.plan = sheets::LayOut(w.request.items, *w.request.paper, w.request.rows);
  EXPECT_EQ(sheets::WritePdf(w.plan, w.request.items, *w.request.paper, path, &w.pages), "");
  QFile file(QString::fromStdString(path));
  if (file.open(QIODevice::ReadOnly)) w.pdf = file.readAll();
  return w;
}
