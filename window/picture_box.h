// The kind of Image1: a JPEG picture drawn at its natural size from the
// widget's top-left corner, never stretched. The picture is decoded on the
// widget's first paint, and the decoded image serves every later paint.
#pragma once

#include <QImage>
#include <QWidget>

#include "jpeg_picture.h"

namespace descent {

class PictureBox : public QWidget {
  Q_OBJECT

 public:
  explicit PictureBox(QWidget* parent = nullptr);

  // Shows `picture` from the next paint on; it is decoded then.
  void SetPicture(JpegPicture picture);

  // True once a paint has decoded the picture (or tried to and failed).
  bool IsDecoded() const { return decoded_; }

 protected:
  // Draws the picture, decoding it first if this is the first paint. Where
  // the picture does not reach, the window's colour shows. A picture that
  // fails to decode is reported once as a warning and leaves the window's
  // colour; a paint has no caller to hand a failure to.
  void paintEvent(QPaintEvent* event) override;

 private:
  JpegPicture picture_;
  QImage image_;
  bool decoded_ = false;
};

}  // namespace descent
