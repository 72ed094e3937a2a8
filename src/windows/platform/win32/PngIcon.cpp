/*
 * Cuts a rectangle out of a PNG image, scales it if needed and builds an icon with an alpha
 * channel from it. Data passes through two steps: the Windows Imaging Component yields a plain
 * pixel buffer, then GDI bitmaps made from that buffer become the icon. An empty buffer stands for
 * any failure of the first step. The image bytes may come from a resource of the program file,
 * which is looked up here too.
 */
#include "windows/platform/win32/PngIcon.h"

#include <shlwapi.h>
#include <wincodec.h>

#include <wrl/client.h>

#include <algorithm>
#include <vector>

namespace lexenta::win32 {
namespace {

using Microsoft::WRL::ComPtr;

// Straight (not premultiplied) BGRA rows, top row first, as CreateIconIndirect takes them.
std::vector<BYTE> DecodePixels(std::span<const std::byte> png, int left, int top, int partWidth, int partHeight,
                               int width, int height)
{
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))))
        return {};
    ComPtr<IStream> stream;
    // SHCreateMemStream copies the bytes and returns a reference that is already counted, so
    // Attach takes it over without adding another.
    stream.Attach(::SHCreateMemStream(reinterpret_cast<const BYTE*>(png.data()), static_cast<UINT>(png.size())));
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    if (!stream ||
        FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)))
        return {};
    UINT frameWidth = 0;
    UINT frameHeight = 0;
    frame->GetSize(&frameWidth, &frameHeight);
    // Negative values are ruled out before the casts to unsigned. In a frame 32 wide, left 16 with
    // width 16 just fits, since 32 is not above 32; left 17 is refused. If GetSize leaves the
    // zeros, no part fits.
    if (left < 0 || top < 0 || partWidth <= 0 || partHeight <= 0 || static_cast<UINT>(left + partWidth) > frameWidth ||
        static_cast<UINT>(top + partHeight) > frameHeight)
        return {};

    ComPtr<IWICBitmapClipper> clipper;
    const WICRect part{left, top, partWidth, partHeight};
    if (FAILED(factory->CreateBitmapClipper(&clipper)) || FAILED(clipper->Initialize(frame.Get(), &part)))
        return {};
    // Clipper, scaler and converter are chained sources; the pixels are pulled through them by
    // CopyPixels at the end.
    ComPtr<IWICBitmapSource> source = clipper;
    if (partWidth != width || partHeight != height) {
        ComPtr<IWICBitmapScaler> scaler;
        if (FAILED(factory->CreateBitmapScaler(&scaler)) ||
            FAILED(scaler->Initialize(clipper.Get(), static_cast<UINT>(width), static_cast<UINT>(height),
                                      WICBitmapInterpolationModeFant)))
            return {};
        source = scaler;
    }
    // Conversion comes last, so the buffer has one known layout whatever format the PNG is stored
    // in.
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(source.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return {};
    // Four bytes a pixel keep rows DWORD-aligned without padding, as in a 32-bit DIB, which lets
    // IconFromPixels copy the buffer in one go.
    const UINT stride = static_cast<UINT>(width) * 4;
    std::vector<BYTE> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
    if (FAILED(converter->CopyPixels(nullptr, stride, static_cast<UINT>(pixels.size()), pixels.data())))
        return {};
    return pixels;
}

HICON IconFromPixels(const std::vector<BYTE>& pixels, int width, int height)
{
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = width;
    // A negative height makes the DIB top-down, matching the row order of the buffer.
    header.bV5Height = -height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HBITMAP color =
        ::CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    ::ReleaseDC(nullptr, screen);
    if (!color)
        return nullptr;
    std::copy(pixels.begin(), pixels.end(), static_cast<BYTE*>(bits));

    // The 1-bit mask marks what is transparent, for whoever draws without the alpha channel.
    const int maskStride = ((width + 15) / 16) * 2;
    // Rows are padded to 16 bits, as CreateBitmap expects: a width of 20 gives (35 / 16) * 2 = 4
    // bytes. Bits start at 0, meaning opaque.
    std::vector<BYTE> mask(static_cast<std::size_t>(maskStride) * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Byte 3 of a pixel is its alpha; partly transparent pixels stay opaque in the mask.
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1 of its row.
            if (pixels[(static_cast<std::size_t>(y) * width + x) * 4 + 3] == 0)
                mask[static_cast<std::size_t>(y) * maskStride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    }
    HBITMAP maskBitmap = ::CreateBitmap(width, height, 1, 1, mask.data());
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = color;
    info.hbmMask = maskBitmap;
    // CreateIconIndirect copies both bitmaps, so they are deleted below whether or not it
    // succeeds.
    HICON icon = maskBitmap ? ::CreateIconIndirect(&info) : nullptr;
    ::DeleteObject(color);
    if (maskBitmap)
        ::DeleteObject(maskBitmap);
    return icon;
}

}  // namespace

HICON IconFromPng(std::span<const std::byte> png, const RECT& part, SIZE size)
{
    // With a positive size, a successful decode never gives an empty buffer, so empty can signal
    // failure below.
    if (png.empty() || size.cx <= 0 || size.cy <= 0)
        return nullptr;
    const int width = static_cast<int>(size.cx);
    const int height = static_cast<int>(size.cy);
    const std::vector<BYTE> pixels =
        DecodePixels(png, static_cast<int>(part.left), static_cast<int>(part.top),
                     static_cast<int>(part.right - part.left), static_cast<int>(part.bottom - part.top), width, height);
    return pixels.empty() ? nullptr : IconFromPixels(pixels, width, height);
}

std::span<const std::byte> ProgramResource(const wchar_t* name)
{
    HMODULE module = ::GetModuleHandleW(nullptr);
    HRSRC resource = ::FindResourceW(module, name, MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (!resource)
        return {};
    HGLOBAL loaded = ::LoadResource(module, resource);
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    if (!data)
        return {};
    // The bytes lie in the loaded program image: nobody frees them, and they stay valid while the
    // program runs.
    return {static_cast<const std::byte*>(data), ::SizeofResource(module, resource)};
}

}  // namespace lexenta::win32
