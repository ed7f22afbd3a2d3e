/*
 * Writes frames into a Windows Media video file through the wm media interfaces. The constructor
 * builds a profile from wmvProfileText, creates the writer, finds its video input and sets the
 * output name; only if every step succeeds does appendState become 1. The first AppendNewFrame,
 * from raw pixels or a bitmap handle, runs InitMovieCreation to fix the frame format and begin
 * writing, then moves to state 2, where each frame must match that format and goes through
 * writeSample. A failure in the constructor or an append records a message and calls
 * ReleaseMemory, which ends writing if it began, releases the interfaces and returns to state 0,
 * where appends return E_FAIL.
 */
#include "export/WmvFile.h"

#include <cstring>
#include <string>

#include "platform/media/MediaTypes.h"

using namespace wm;

namespace {
// Capacity, in char16_t, of the stack buffer the output file name is converted into; the
// constructor fails when toWide returns 0.
constexpr int kWideNameCapacity = 1024;

// An uncompressed bottom-up bitmap of the movie's frame format.
BitmapInfoHeader rgbBitmapHeader(int32_t width, int32_t height, int32_t bitsPerPixel, uint32_t imageSize)
{
    BitmapInfoHeader bmi;
    bmi.biSize = sizeof(BitmapInfoHeader);
    bmi.biWidth = width;
    bmi.biHeight = height;
    bmi.biPlanes = 1;
    bmi.biBitCount = uint16_t(bitsPerPixel);
    bmi.biCompression = BI_RGB;
    bmi.biSizeImage = imageSize;
    return bmi;
}

// Nulling the pointer after Release lets ReleaseMemory run more than once, first from fail and
// later from the destructor, without releasing anything twice.
template <class T>
void release(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}
} // namespace

// Only the frame width and height vary; everything else is fixed. The version 589824 equals the
// 0x90000 passed to SetSystemProfileVersion, and avgtimeperframe 333333 in 100 ns units is one
// thirtieth of a second.
std::string wmvProfileText(int32_t width, int32_t height)
{
    std::string s;
    s += "<profile version=\"589824\" storageformat=\"1\" name=\"myprofile\" description=\"\">";
    s += " <streamconfig majortype=\"{73646976-0000-0010-8000-00AA00389B71}\" streamnumber=\"1\""
         " streamname=\"Video Stream\" inputname=\"Video809\" bitrate=\"7000\" bufferwindow=\"5000\""
         " reliabletransport=\"0\" decodercomplexity=\"AU\" rfc1766langid=\"en-gb\" vbrenabled=\"1\""
         " vbrquality=\"100\" bitratemax=\"0\" bufferwindowmax=\"0\">";
    s += " <videomediaprops maxkeyframespacing=\"80000000\" quality=\"35\"/>";
    s += " <wmmediatype subtype=\"{33564D57-0000-0010-8000-00AA00389B71}\"  bfixedsizesamples=\"0\""
         " btemporalcompression=\"1\" lsamplesize=\"0\">";
    s += " <videoinfoheader dwbitrate=\"7000\" dwbiterrorrate=\"0\" avgtimeperframe=\"333333\">";
    s += " <rcsource left=\"0\" top=\"0\" right=\"0\" bottom=\"0\"/>";
    s += " <rctarget left=\"0\" top=\"0\" right=\"0\" bottom=\"0\"/>";
    s += " <bitmapinfoheader biwidth=\"" + std::to_string(width) + "\" biheight=\"" + std::to_string(height) +
         "\" biplanes=\"1\" bibitcount=\"24\" bicompression=\"WMV3\" bisizeimage=\"0\" bixpelspermeter=\"0\""
         " biypelspermeter=\"0\" biclrused=\"0\" biclrimportant=\"0\"/>";
    s += " </videoinfoheader></wmmediatype></streamconfig> </profile>";
    return s;
}

CwmvFile::CwmvFile(const char* lpszFileName, int32_t width, int32_t height, uint32_t dwFrameRate)
{
    // Paired with CoUninitialize in the destructor, which runs even when the constructor stopped
    // early on a failure.
    CoInitialize();
    frameRate = dwFrameRate;
    // This exact text means no error so far; ReleaseMemory compares against it.
    SetErrorMessage("Method Succeeded");
    // Both tables are indexed by appendState: 0 refuses, 1 sets up the movie on the first frame,
    // and 2 appends.
    bitmapHandlers[0] = &CwmvFile::AppendDummy;
    bitmapHandlers[1] = &CwmvFile::AppendFrameFirstTime;
    bitmapHandlers[2] = &CwmvFile::AppendFrameUsual;
    pixelHandlers[0] = &CwmvFile::AppendDummy;
    pixelHandlers[1] = &CwmvFile::AppendFrameFirstTime;
    pixelHandlers[2] = &CwmvFile::AppendFrameUsual;
    appendState = 0;
    released = false;

    // The frame time and the sample times divide by the rate, and the container keeps whole milliseconds.
    if (frameRate == 0 || frameRate > kMaxFrameRate) {
        // Example: at rate 30, the frame time is 333333 and sample times step by 33 ms.
        fail("Frame Rate Must Be 1 to 1000 per Second");
        return;
    }
    if (Failed(WMCreateProfileManager(&profileManager))) {
        fail("Unable to Create WindowsMedia Profile Manager");
        return;
    }
    ProfileManager2* manager2 = nullptr;
    if (Failed(profileManager->QueryInterface(IID_ProfileManager2, reinterpret_cast<void**>(&manager2))) ||
        !manager2) {
        fail("Unable to Query Interface for ProfileManager2");
        return;
    }
    // The object lives on through profileManager.
    manager2->Release();
    if (Failed(manager2->SetSystemProfileVersion(0x90000))) {
        fail("Unable to Set System Profile Version");
        return;
    }
    std::string text = wmvProfileText(width, height);
    // Widening char by char is correct only for ASCII, and the generated profile consists of
    // literals and digits.
    std::u16string wide(text.begin(), text.end());
    if (Failed(profileManager->LoadProfileByData(wide.c_str(), &profile))) {
        fail("Unable to Load System Profile");
        return;
    }
    if (Failed(WMCreateWriter(nullptr, &writer))) {
        fail("Unable to Create Media Writer Object");
        return;
    }
    if (Failed(writer->SetProfile(profile))) {
        fail("Unable to Set System Profile");
        return;
    }
    uint32_t inputs = 0;
    if (Failed(writer->GetInputCount(&inputs))) {
        fail("Unable to Get input count For Profile");
        return;
    }
    // The first video input found is kept in videoProps until ReleaseMemory; the props of every
    // other input are released straight away.
    for (uint32_t i = 0; i < inputs; ++i) {
        InputMediaProps* props = nullptr;
        if (Failed(writer->GetInputProps(i, &props))) {
            fail("Unable to GetInput Properties");
            return;
        }
        Guid type;
        if (Failed(props->GetType(&type))) {
            props->Release();
            fail("Unable to Get Input Property Type");
            return;
        }
        if (type == MEDIATYPE_Video) {
            videoProps = props;
            videoInputIndex = i;
            break;
        }
        props->Release();
    }
    if (!videoProps) {
        fail("Profile Does not Accept Video input");
        return;
    }
    char16_t wideName[kWideNameCapacity];
    if (toWide(lpszFileName, wideName, kWideNameCapacity) == 0) {
        fail("Unable to Convert Output Filename");
        return;
    }
    if (Failed(writer->SetOutputFilename(wideName))) {
        fail("Unable to Set Output Filename");
        return;
    }
    // State 1 is reached only when every step above succeeded; it means ready for the first frame.
    appendState = 1;
}

CwmvFile::~CwmvFile()
{
    // Ending writing here, when frames were written, is what completes the file if the caller
    // never failed.
    ReleaseMemory();
    CoUninitialize();
}

void CwmvFile::fail(const char* text)
{
    SetErrorMessage(text);
    ReleaseMemory();
}

void CwmvFile::SetErrorMessage(const char* lpszErrMsg)
{
    if (!lpszErrMsg)
        lpszErrMsg = "";
    // Copies at most one byte less than the buffer holds and always terminates, so a long message
    // is cut off; null becomes an empty message.
    size_t n = strnlen(lpszErrMsg, sizeof errorText - 1);
    std::memcpy(errorText, lpszErrMsg, n);
    errorText[n] = '\0';
}

CwmvFile::HRESULT CwmvFile::AppendNewFrame(int32_t nWidth, int32_t nHeight, const uint8_t* pBits,
                                           int32_t nBitsPerPixel)
{
    // Example: after any failure, appendState is 0 and AppendDummy returns E_FAIL without touching
    // the writer.
    return (this->*pixelHandlers[appendState])(nWidth, nHeight, pBits, nBitsPerPixel);
}

CwmvFile::HRESULT CwmvFile::AppendNewFrame(BitmapHandle hBitmap)
{
    return (this->*bitmapHandlers[appendState])(hBitmap);
}

CwmvFile::HRESULT CwmvFile::InitMovieCreation(int32_t w, int32_t h, int32_t b)
{
    // Only valid in state 1, that is, after a successful constructor and before any frame.
    if (appendState != 1)
        return E_FAIL;
    // A set-up that failed before keeps its context until release; a second attempt reuses it.
    if (!deviceContext)
        deviceContext = CreateCompatibleDC();
    if (!deviceContext) {
        SetErrorMessage("Unable to Create Device Context");
        return E_FAIL;
    }
    // Unsigned, so that sizes the runtime refuses below cannot overflow on the way there.
    uint32_t imageSize = uint32_t(uint64_t(uint32_t(w)) * uint32_t(h) * uint32_t(b) / 8);

    BitmapInfoHeader bmi = rgbBitmapHeader(w, h, b, imageSize);

    VideoInfoHeader info;
    info.rcSource = Rect{0, 0, w, h};
    info.rcTarget = Rect{0, 0, w, h};
    // Example: 24 × 30 × 640 × 480 = 221184000 bits per second.
    info.dwBitRate = uint32_t(b) * frameRate * uint32_t(w) * uint32_t(h);
    info.dwBitErrorRate = 0;
    // Frame time in 100 ns units: 10000000 / 30 = 333333.
    info.AvgTimePerFrame = 10000000 / frameRate;
    info.bmiHeader = bmi;

    MediaType type;
    type.majortype = MEDIATYPE_Video;
    // The subtype follows the bit depth, and 16 bits is taken as RGB555; any other depth gets
    // GUID_NULL and depends on SetMediaType's answer.
    switch (b) {
    case 32: type.subtype = MEDIASUBTYPE_RGB32; break;
    case 24: type.subtype = MEDIASUBTYPE_RGB24; break;
    case 16: type.subtype = MEDIASUBTYPE_RGB555; break;
    case 8: type.subtype = MEDIASUBTYPE_RGB8; break;
    default: type.subtype = GUID_NULL; break;
    }
    type.bFixedSizeSamples = false;
    type.bTemporalCompression = false;
    type.lSampleSize = 0;
    type.formattype = FORMAT_VideoInfo;
    type.pUnk = nullptr;
    type.cbFormat = sizeof(VideoInfoHeader);
    type.pbFormat = reinterpret_cast<const uint8_t*>(&info);

    if (Failed(videoProps->SetMediaType(&type))) {
        SetErrorMessage("Unable to Set Media Type");
        return E_FAIL;
    }
    if (Failed(writer->SetInputProps(videoInputIndex, videoProps))) {
        SetErrorMessage("Unable to Set Input Properties for Media Writer");
        return E_FAIL;
    }
    if (Failed(writer->BeginWriting())) {
        SetErrorMessage("Unable to Initialize Writing");
        return E_FAIL;
    }
    // Recorded only after writing has begun; every later frame is compared against these three
    // values.
    frameWidth = w;
    frameHeight = h;
    frameBitsPerPixel = b;
    return S_OK;
}

CwmvFile::HRESULT CwmvFile::AppendFrameFirstTime(int32_t nWidth, int32_t nHeight, const uint8_t* pBits,
                                                 int32_t nBitsPerPixel)
{
    // Refused before writing begins, so that no empty movie is left behind.
    if (!pBits) {
        fail("Frame Has No Pixels");
        return E_FAIL;
    }
    if (Failed(InitMovieCreation(nWidth, nHeight, nBitsPerPixel))) {
        // InitMovieCreation has already set the message; appendState is still 1, so ReleaseMemory
        // releases everything without calling EndWriting.
        ReleaseMemory();
        return E_FAIL;
    }
    // Moving to state 2 before the first write means AppendFrameUsual's checks apply to it and
    // ReleaseMemory will end writing from now on.
    appendState = 2;
    return AppendFrameUsual(nWidth, nHeight, pBits, nBitsPerPixel);
}

CwmvFile::HRESULT CwmvFile::AppendFrameFirstTime(BitmapHandle hBitmap)
{
    BitmapRecord record;
    // Reads the bitmap's width, height and bit depth to fix the movie format from the first
    // bitmap.
    if (GetObject(hBitmap, int(sizeof record), &record) == 0) {
        fail("Unable to Read Bitmap");
        return E_FAIL;
    }
    if (Failed(InitMovieCreation(record.bmWidth, record.bmHeight, record.bmBitsPixel))) {
        ReleaseMemory();
        return E_FAIL;
    }
    appendState = 2;
    return AppendFrameUsual(hBitmap);
}

CwmvFile::HRESULT CwmvFile::AppendFrameUsual(int32_t nWidth, int32_t nHeight, const uint8_t* pBits,
                                             int32_t nBitsPerPixel)
{
    if (!pBits) {
        fail("Frame Has No Pixels");
        return E_FAIL;
    }
    if (nWidth != frameWidth || nHeight != frameHeight || nBitsPerPixel != frameBitsPerPixel) {
        fail("Frame Size Differs From First Frame");
        return E_FAIL;
    }
    // Matches the first frame, which the runtime accepted, so it fits 32 bits.
    uint32_t size = uint32_t(int64_t(nWidth) * nHeight * nBitsPerPixel / 8);
    return writeSample(size, pBits, nullptr);
}

CwmvFile::HRESULT CwmvFile::AppendFrameUsual(BitmapHandle hBitmap)
{
    BitmapInfoHeader bmi;
    bmi.biSize = sizeof(BitmapInfoHeader);
    bmi.biBitCount = 0;
    // With no buffer, this first call only fills bmi with the bitmap's format; its biSizeImage
    // then sizes the sample.
    if (GetDIBits(deviceContext, hBitmap, 0, 0, nullptr, &bmi, DIB_RGB_COLORS) == 0) {
        fail("Unable to Read Bitmap");
        return E_FAIL;
    }
    bmi.biCompression = BI_RGB;
    if (bmi.biWidth != frameWidth || bmi.biHeight != frameHeight || bmi.biBitCount != frameBitsPerPixel) {
        fail("Frame Size Differs From First Frame");
        return E_FAIL;
    }
    return writeSample(bmi.biSizeImage, nullptr, hBitmap);
}

CwmvFile::HRESULT CwmvFile::writeSample(uint32_t size, const uint8_t* pBits, BitmapHandle hBitmap)
{
    Sample* sample = nullptr;
    // Any failure from here ends the whole movie: the sample is dropped, then fail ends writing
    // and releases everything.
    auto abandon = [&](const char* text) {
        release(sample);
        fail(text);
        return E_FAIL;
    };
    if (Failed(writer->AllocateSample(size, &sample)) || !sample)
        return abandon("Unable to Allocate Memory");
    uint8_t* buffer = nullptr;
    uint32_t length = 0;
    if (Failed(sample->GetBufferAndLength(&buffer, &length)) || !buffer || length < size)
        return abandon("Unable to Lock Buffer");
    if (pBits) {
        // Raw pixels are copied as given; the bitmap path below has GetDIBits write straight into
        // the sample in the first frame's format and requires exactly frameHeight lines.
        std::memcpy(buffer, pBits, size);
    } else {
        BitmapInfoHeader bmi = rgbBitmapHeader(frameWidth, frameHeight, frameBitsPerPixel, size);
        if (GetDIBits(deviceContext, hBitmap, 0, uint32_t(frameHeight), buffer, &bmi, DIB_RGB_COLORS) !=
            frameHeight)
            return abandon("Unable to Read Bitmap");
    }
    frameCount += 1;
    // The count is raised first, so frame 1 is stamped 1000 / 30 = 33 ms at rate 30, and frame 2
    // 66 ms; multiplying by 10000 converts milliseconds to 100 ns units.
    sampleTimeMs = uint64_t(frameCount) * 1000 / frameRate;
    HRESULT hr = writer->WriteSample(videoInputIndex, sampleTimeMs * 10000, 0, sample);
    // The sample is released whatever WriteSample returned, so abandon's release finds a null
    // pointer.
    release(sample);
    if (Failed(hr))
        return abandon("Unable to Write Frame");
    return S_OK;
}

// The state 0 handlers: every append is refused once the object has failed or been released.
CwmvFile::HRESULT CwmvFile::AppendDummy(int32_t, int32_t, const uint8_t*, int32_t) { return E_FAIL; }

CwmvFile::HRESULT CwmvFile::AppendDummy(BitmapHandle) { return E_FAIL; }

void CwmvFile::ReleaseMemory()
{
    // EndWriting is called only in state 2; an EndWriting error replaces the message only if no
    // earlier error is recorded, so the first cause is kept.
    if (appendState == 2 && writer) {
        // The movie is complete only once writing has ended; a failure here is kept for inspection.
        if (Failed(writer->EndWriting()) && std::strcmp(errorText, "Method Succeeded") == 0)
            SetErrorMessage("Unable to End Writing");
    }
    // After this, a second call finds state 0 and null pointers and does nothing more than set
    // released again.
    appendState = 0;
    release(videoProps);
    release(writer);
    release(profile);
    release(profileManager);
    if (deviceContext) {
        DeleteDC(deviceContext);
        deviceContext = nullptr;
    }
    released = true;
}
