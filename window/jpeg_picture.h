// A JPEG picture that is read in two steps, as the window needs it: the
// header when the picture is made, the pixels only when Decode() is called.
// Decoding uses libjpeg (libjpeg-turbo's extended colour spaces, so the
// pixels come out in QImage's own 32-bit layout with no conversion pass).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <stdexcept>

namespace descent {

// Raised when libjpeg rejects a JPEG; what() is libjpeg's own message, e.g.
// "Not a JPEG file: starts with 0x89 0x50".
class JpegError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JpegPicture {
 public:
  // No picture: an empty size, and Decode() gives a null image.
  JpegPicture() = default;

  // Reads only the header of the JPEG held in `data`, which is kept (shared,
  // not copied: a QByteArray over a Qt resource's bytes costs nothing).
  // Throws JpegError when `data` is empty or its header is not one libjpeg
  // can decode.
  explicit JpegPicture(QByteArray data);

  // The picture's size in pixels, from its header.
  QSize size() const { return size_; }

  // Decodes the whole picture at full scale into a QImage of size() in
  // Format_RGB32. Throws JpegError when libjpeg fails on the data. Data that
  // merely ends early is not a failure: libjpeg fills the missing rows with
  // grey, as it does for any truncated file.
  QImage Decode() const;

 private:
  QByteArray data_;
  QSize size_;
};

}  // namespace descent
