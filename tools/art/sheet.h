// SPDX-License-Identifier: MIT
// Contact sheets for review: every picture enlarged, with its name and each image's index.
#pragma once

#include <QImage>
#include <QPainter>
#include <QString>
#include <cmath>
#include <vector>

namespace corvina::art {

// Collects named groups of images and renders them as one review page: each image
// enlarged on a chequered background, then at its own size on white and on a dark
// background, then as the disabled copy the palette shows.
class ContactSheet {
 public:
  void Add(const QString &title, const QString &subtitle, const std::vector<QImage> &images,
           const std::vector<QString> &labels);
  QImage Render(int width) const;

 private:
  struct Item {
    QString title;
    QString subtitle;
    std::vector<QImage> images;
    std::vector<QString> labels;
  };
  std::vector<Item> m_items;
};

}  // namespace corvina::art
