// Bitmap files: the host's image writers are Qt's (QImageWriter), chosen by the file name's extension.
#include <hostsdk/Bitmap.h>
#include <win32/Paths.h>

#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <cwctype>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {
// The writer's format for a file name, or null.
const char* FormatOf(const std::wstring& name)
{
    const std::size_t dot = name.rfind(L'.');
    const std::size_t slash = name.find_last_of(L"\\/");
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return nullptr;
    std::wstring extension = name.substr(dot + 1);
    for (wchar_t& c : extension)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    if (extension == L"png")
        return "PNG";
    if (extension == L"jpg" || extension == L"jpeg")
        return "JPEG";
    if (extension == L"bmp")
        return "BMP";
    return nullptr;
}

bool Deep(int storageType)
{
    return storageType != BMM_GRAY_8 && storageType != BMM_TRUE_16 && storageType != BMM_TRUE_32;
}

bool Grey(int storageType)
{
    return storageType == BMM_GRAY_8 || storageType == BMM_GRAY_16 || storageType == BMM_FLOAT_GRAY_32 ||
           storageType == BMM_FLOAT_A_32;
}

// The storage's pixels as an image: grey or RGB without alpha, 16 bits per channel when asked and the
// storage is deeper than 8 bits. The image may share the storage's memory: it lives no longer than the
// write.
QImage ImageFromStorage(BitmapStorage& storage, bool sixteenBits)
{
    const int width = storage.Width(), height = storage.Height();
    const bool grey = Grey(storage.Type());
    const bool deep = sixteenBits && Deep(storage.Type());
    const QImage::Format format = grey ? (deep ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8)
                                       : (deep ? QImage::Format_RGBX64 : QImage::Format_RGB888);
    // A storage whose memory is already laid out as the image's rows is encoded from that memory.
    int memoryType = BMM_NO_TYPE;
    if (auto* memory = static_cast<uchar*>(storage.GetStoragePtr(&memoryType))) {
        const int bytes = memoryType == BMM_TRUE_24 ? 3 : memoryType == BMM_GRAY_8 ? 1 : 2;
        if ((memoryType == BMM_TRUE_24 && format == QImage::Format_RGB888) ||
            (memoryType == BMM_GRAY_8 && format == QImage::Format_Grayscale8) ||
            (memoryType == BMM_GRAY_16 && format == QImage::Format_Grayscale16))
            return QImage(memory, width, height, width * bytes, format);
    }
    QImage image(width, height, format);
    if (image.isNull())
        return image;
    std::vector<BMM_Color_64> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        storage.GetPixels(0, y, width, row.data());
        uchar* line = image.scanLine(y);
        if (grey && deep) {
            auto* out = reinterpret_cast<quint16*>(line);
            for (int x = 0; x < width; ++x)
                out[x] = row[static_cast<std::size_t>(x)].r;
        } else if (grey) {
            for (int x = 0; x < width; ++x)
                line[x] = static_cast<uchar>(row[static_cast<std::size_t>(x)].r >> 8);
        } else if (deep) {
            auto* out = reinterpret_cast<quint16*>(line);
            for (int x = 0; x < width; ++x, out += 4) {
                const BMM_Color_64& c = row[static_cast<std::size_t>(x)];
                out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = 0xFFFF;
            }
        } else {
            for (int x = 0; x < width; ++x, line += 3) {
                const BMM_Color_64& c = row[static_cast<std::size_t>(x)];
                line[0] = static_cast<uchar>(c.r >> 8);
                line[1] = static_cast<uchar>(c.g >> 8);
                line[2] = static_cast<uchar>(c.b >> 8);
            }
        }
    }
    return image;
}
} // namespace

BMMRES Bitmap::OpenOutput(BitmapInfo* info)
{
    if (!info || !FormatOf(info->Name()))
        return BMMRES_INVALIDFORMAT;
    mOpenOutput = info->Name();
    return BMMRES_SUCCESS;
}

BMMRES Bitmap::Write(BitmapInfo* info, DWORD)
{
    if (!info || mOpenOutput.empty() || mOpenOutput != info->Name())
        return BMMRES_NOTOPEN;
    const char* format = FormatOf(mOpenOutput);
    const QImage image = ImageFromStorage(*mStorage, std::string(format) == "PNG");
    if (image.isNull())
        return BMMRES_INTERNALERROR;
    // Through a file beside the target, renamed over it, so that a failed write leaves any old file.
    QSaveFile file(QString::fromStdString(Win32::LinuxPathFromWindows(mOpenOutput)));
    if (!file.open(QIODevice::WriteOnly))
        return BMMRES_IOERROR;
    QImageWriter writer(&file, format);
    if (!writer.write(image) || !file.commit())
        return BMMRES_IOERROR;
    return BMMRES_SUCCESS;
}

BMMRES Bitmap::Close(BitmapInfo* info, int)
{
    if (!info || mOpenOutput.empty() || mOpenOutput != info->Name())
        return BMMRES_NOTOPEN;
    mOpenOutput.clear();
    return BMMRES_SUCCESS;
}

BOOL BMMIsFile(const MCHAR* name)
{
    struct stat st;
    const std::string path = Win32::LinuxPathFromWindows(name ? name : L"");
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}
