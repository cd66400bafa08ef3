// The background picture: a JPEG whose header is read when the picture is
// made and whose pixels are decoded, through the Windows Imaging Component,
// on the first paint and kept for every later one.
#pragma once

#include <wincodec.h>
#include <windows.h>

#include <stdexcept>

#include "win32_handles.h"

namespace descent::win32 {

// The picture could not be read or decoded.
class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JpegPicture {
 public:
  // Reads the header of the JPEG `bytes` (which must outlive the picture).
  // With `palette_screen` (8 bits per pixel or fewer) the picture will be
  // quantised to 236 colours with error diffusion. Throws PictureError.
  JpegPicture(const void* bytes, DWORD size, bool palette_screen);

  int Width() const { return static_cast<int>(width_); }
  int Height() const { return static_cast<int>(height_); }

  // Draws the picture at its natural size with its top-left corner at (x, y),
  // decoding it first if this is the first time. Throws PictureError.
  void Draw(HDC dc, int x, int y);

  // The picture's palette on a palette screen (after the first Draw), or
  // nothing.
  HPALETTE Palette() const { return palette_.get(); }

 private:
  void Decode();

  ComPtr<IWICImagingFactory> factory_;
  ComPtr<IWICBitmapFrameDecode> frame_;
  UINT width_ = 0;
  UINT height_ = 0;
  bool palette_screen_;
  UniqueBitmap bitmap_;
  UniquePalette palette_;
};

}  // namespace descent::win32
