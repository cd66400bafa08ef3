#include "jpeg_picture.h"

#include <jpeglib.h>

#include <QtGlobal>
#include <csetjmp>
#include <cstddef>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <utility>

#ifndef JCS_EXTENSIONS
#error "libjpeg-turbo's extended colour spaces (JCS_EXT_*) are required"
#endif

namespace descent {
namespace {

// QImage::Format_RGB32 holds each pixel as the 32-bit value 0xffRRGGBB, so in
// memory it is B, G, R, 0xff on a little-endian machine. libjpeg-turbo writes
// 0xff into the X byte of these layouts.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kRgb32Layout = JCS_EXT_BGRX;
#else
constexpr J_COLOR_SPACE kRgb32Layout = JCS_EXT_XRGB;
#endif

// libjpeg's default error handler prints and calls exit(); this one jumps
// back to the decoding function, which turns the message into a JpegError.
struct ErrorManager {
  jpeg_error_mgr manager;  // first, so libjpeg's pointer to it is ours too
  std::jmp_buf return_point;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpBackOnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  errors->manager.format_message(info, errors->message);
  std::longjmp(errors->return_point, 1);
}

// Warnings (a truncated file, extraneous bytes) are not failures, and the
// window has nowhere to print them.
void IgnoreMessage(j_common_ptr) {}

// Reads the header of `data` into `size` and, when `image` is given, decodes
// the picture into it; `image` must already have the header's size (the same
// bytes always give the same header) and Format_RGB32. Returns false, with
// libjpeg's message in `errors`, when libjpeg fails.
//
// Nothing with a destructor is created in this function after setjmp, so the
// jump back from libjpeg skips only libjpeg's own C frames.
bool RunDecompressor(const QByteArray& data, QSize& size, QImage* image,
                     ErrorManager& errors) {
  jpeg_decompress_struct info{};  // zeroed: destroying it before creation is safe
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JumpBackOnError;
  errors.manager.output_message = IgnoreMessage;
  if (setjmp(errors.return_point) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
               static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);
  size = QSize(static_cast<int>(info.image_width), static_cast<int>(info.image_height));
  if (image != nullptr) {
    info.out_color_space = kRgb32Layout;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = image->scanLine(static_cast<int>(info.output_scanline));
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
  }
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

JpegPicture::JpegPicture(QByteArray data) : data_(std::move(data)) {
  ErrorManager errors;
  if (!RunDecompressor(data_, size_, nullptr, errors)) throw JpegError(errors.message);
}

QImage JpegPicture::Decode() const {
  if (size_.isEmpty()) return {};
  QImage image(size_, QImage::Format_RGB32);
  if (image.isNull()) throw JpegError("Insufficient memory for the decoded picture");
  ErrorManager errors;
  QSize size;
  if (!RunDecompressor(data_, size, &image, errors)) throw JpegError(errors.message);
  return image;
}

}  // namespace descent
