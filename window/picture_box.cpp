/*
 * SetPicture stores a new picture and clears the decoded state, so the next paintEvent decodes it
 * once and keeps the result for later paints.
 */
#include "picture_box.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QtDebug>
#include <utility>

namespace descent {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  // Every pixel is painted here, so Qt need not paint the window under it.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::SetPicture(JpegPicture picture) {
  picture_ = std::move(picture);
  image_ = QImage();
  decoded_ = false;
  update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
  if (!decoded_) {
    // Set before decoding, so a picture that fails is not retried, nor warned about again, on
    // every paint.
    decoded_ = true;
    try {
      image_ = picture_.Decode();
    } catch (const JpegError& failure) {
      qWarning("Background picture not shown: %s", failure.what());
    }
  }
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
  // After a failed decode the image is empty, so the whole damaged region gets the window colour.
  const QRegion uncovered = event->region() - QRect(QPoint(0, 0), image_.size());
  for (const QRect& rect : uncovered) painter.fillRect(rect, palette().window());
}

}  // namespace descent
