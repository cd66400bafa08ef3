/*
 * Turns a JPEG held in memory into a bitmap through the Windows Imaging Component, in two stages.
 * The constructor makes the factory, a stream over the caller's bytes and a decoder, and keeps the
 * first frame and its size. Decode, run by the first Draw, converts that frame into a top-down DIB
 * section: 24-bit, or 8-bit indexed with a palette chosen from the picture on a palette screen.
 * Draw copies the kept bitmap through a memory DC. Each failing step throws PictureError with its
 * own message.
 */
#include "jpeg_picture.h"

#include <memory>
#include <type_traits>
#include <vector>

namespace descent::win32 {
namespace {

// Every failed HRESULT becomes a PictureError carrying `what`, so the message names the step that
// failed.
void Check(HRESULT result, const char* what) {
  if (FAILED(result)) throw PictureError(what);
}

// The colours a palette screen leaves to programs: 256 less the 20 that
// Windows keeps for itself.
constexpr UINT kPaletteColours = 236;

}  // namespace

JpegPicture::JpegPicture(const void* bytes, DWORD size, bool palette_screen)
    : palette_screen_(palette_screen) {
  Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                         IID_PPV_ARGS(factory_.Put())),
        "the Windows Imaging Component is not available");
  ComPtr<IWICStream> stream;
  Check(factory_->CreateStream(stream.Put()), "cannot make a stream for the picture");
  // The stream reads the caller's bytes where they lie, without a copy, so they must outlive
  // frame_, which Decode reads later.
  Check(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(bytes)), size),
        "cannot read the picture's bytes");
  ComPtr<IWICBitmapDecoder> decoder;
  // On demand: only the header is read now.
  Check(factory_->CreateDecoderFromStream(stream.get(), &GUID_ContainerFormatJpeg,
                                          WICDecodeMetadataCacheOnDemand, decoder.Put()),
        "the picture is not a JPEG");
  // Only frame 0 is used.
  Check(decoder->GetFrame(0, frame_.Put()), "the picture has no image");
  Check(frame_->GetSize(&width_, &height_), "the picture has no size");
}

void JpegPicture::Decode() {
  ComPtr<IWICFormatConverter> converter;
  Check(factory_->CreateFormatConverter(converter.Put()), "cannot convert the picture");
  std::vector<RGBQUAD> colours;
  if (palette_screen_) {
    ComPtr<IWICPalette> palette;
    Check(factory_->CreatePalette(palette.Put()), "cannot make a palette");
    // The colours are chosen from the picture itself, at most 236, and FALSE adds no transparent
    // entry.
    Check(palette->InitializeFromBitmap(frame_.get(), kPaletteColours, FALSE),
          "cannot choose the picture's colours");
    Check(converter->Initialize(frame_.get(), GUID_WICPixelFormat8bppIndexed,
                                WICBitmapDitherTypeErrorDiffusion, palette.get(), 0,
                                WICBitmapPaletteTypeCustom),
          "cannot quantise the picture");
    UINT count = 0;
    Check(palette->GetColorCount(&count), "the palette has no colours");
    std::vector<WICColor> argb(count);
    Check(palette->GetColors(count, argb.data(), &count), "the palette has no colours");
    std::vector<BYTE> logical(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
    auto* entries = reinterpret_cast<LOGPALETTE*>(logical.data());
    entries->palVersion = 0x300;
    entries->palNumEntries = static_cast<WORD>(count);
    for (UINT i = 0; i < count; ++i) {
      // WICColor is 0xAARRGGBB, so the shifts and byte casts pick the channels and drop alpha:
      // 0xFF336699 gives red 0x33, green 0x66, blue 0x99.
      const auto red = static_cast<BYTE>(argb[i] >> 16);
      const auto green = static_cast<BYTE>(argb[i] >> 8);
      const auto blue = static_cast<BYTE>(argb[i]);
      // RGBQUAD stores blue first and PALETTEENTRY stores red first; both tables get the same
      // colours in the same order, so a pixel's index means one colour in the DIB and in the GDI
      // palette.
      colours.push_back({blue, green, red, 0});
      entries->palPalEntry[i] = {red, green, blue, 0};
    }
    palette_.reset(CreatePalette(entries));
  } else {
    Check(converter->Initialize(frame_.get(), GUID_WICPixelFormat24bppBGR,
                                WICBitmapDitherTypeNone, nullptr, 0,
                                WICBitmapPaletteTypeCustom),
          "cannot convert the picture to 24-bit colour");
  }

  const WORD bits = palette_screen_ ? 8 : 24;
  std::vector<BYTE> header(sizeof(BITMAPINFOHEADER) + colours.size() * sizeof(RGBQUAD));
  auto* bitmap_info = reinterpret_cast<BITMAPINFO*>(header.data());
  bitmap_info->bmiHeader = {sizeof(BITMAPINFOHEADER),
                            static_cast<LONG>(width_),
                            -static_cast<LONG>(height_),  // top-down rows
                            1,
                            bits,
                            BI_RGB,
                            0,
                            0,
                            0,
                            static_cast<DWORD>(colours.size()),
                            0};
  for (std::size_t i = 0; i < colours.size(); ++i) bitmap_info->bmiColors[i] = colours[i];
  void* pixels = nullptr;
  UniqueBitmap bitmap(
      CreateDIBSection(nullptr, bitmap_info, DIB_RGB_COLORS, &pixels, nullptr, 0));
  if (!bitmap) throw PictureError("cannot make the picture's bitmap");
  // DIB rows are padded to whole 32-bit words.
  const UINT stride = ((width_ * bits + 31) / 32) * 4;
  // A null rectangle copies the whole frame straight into the DIB section's memory.
  Check(converter->CopyPixels(nullptr, stride, stride * height_,
                              static_cast<BYTE*>(pixels)),
        "cannot decode the picture");
  // bitmap_ is set only after every step has succeeded, so a failed Decode leaves it empty and the
  // next Draw decodes again.
  bitmap_ = std::move(bitmap);
}

void JpegPicture::Draw(HDC dc, int x, int y) {
  if (!bitmap_) Decode();
  const std::unique_ptr<std::remove_pointer_t<HDC>, decltype(&DeleteDC)> memory(
      CreateCompatibleDC(dc), &DeleteDC);
  // Without a memory DC nothing is drawn and no error is raised.
  if (!memory) return;
  const SelectedObject selected(memory.get(), bitmap_.get());
  BitBlt(dc, x, y, Width(), Height(), memory.get(), 0, 0, SRCCOPY);
}

}  // namespace descent::win32
