// SPDX-License-Identifier: MIT
// The pictures the art generator makes: image strips, single pictures, cursors, icons.
#pragma once

#include <QPoint>
#include <QSize>
#include <cmath>
#include <vector>

#include "kit.h"

namespace corvina::art {

std::vector<Strip> CharStrips();   // 12 pixels
std::vector<Strip> SmallStrips();  // 16 pixels
std::vector<Strip> LargeStrips();  // 32 pixels
std::vector<Strip> LogStrips();    // the log's signs and the log button

// A single picture of any size (not split into images by the program).
struct Picture {
  QString name;
  QSize size;
  QString purpose;
  Draw draw;
};
std::vector<Picture> Pictures();
QImage RenderPicture(const Picture &picture);

// A mouse cursor: a 32-pixel picture with the point that the mouse position stands for.
struct Cursor {
  QString name;
  int id = 0;
  QPoint hotSpot;
  QString purpose;
  Draw draw;
};
std::vector<Cursor> Cursors();

// The program icon and the document icon at a pixel size; the scalable forms draw the
// full design on a 256-unit canvas.
void DrawProgramIcon(Kit &k);
void DrawDocumentIcon(Kit &k);
void DrawLogo(QPainter &p, QSize size);

}  // namespace corvina::art
