// The movie runtime over FFmpeg: an ASF container holding WMV2 video at constant quality.
#include <algorithm>
#include <cstdio>
#include <new>

#include "platform/media/Backend.h"
#include "platform/media/Objects.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace wm {

namespace {

// Maps the three uncompressed subtypes the writer accepts onto FFmpeg pixel formats, with RGB32's
// unused fourth byte as BGR0. Every other subtype, RGB8 among them, gives AV_PIX_FMT_NONE, which
// openStreams refuses with E_ENCODER.
AVPixelFormat inputPixelFormat(const Guid& subtype)
{
    if (subtype == MEDIASUBTYPE_RGB32)
        return AV_PIX_FMT_BGR0;
    if (subtype == MEDIASUBTYPE_RGB24)
        return AV_PIX_FMT_BGR24;
    if (subtype == MEDIASUBTYPE_RGB555)
        return AV_PIX_FMT_RGB555LE;
    return AV_PIX_FMT_NONE;
}

// Quality 100 gives quantiser 2, fine enough that a rendered molecule shows no blocks; 0 gives the coarsest, 31.
int quantiserFor(uint32_t vbrQuality) { return 2 + int(100 - std::min<uint32_t>(vbrQuality, 100)) * 29 / 100; }

// Writer over libavformat. open builds the container, encoder, frame and scaler pipeline. encode
// converts each bottom-up frame to YUV420P and sends it. finish flushes the encoder and writes the
// trailer, and close frees everything. The hook is null, so no call here is failed on purpose.
class FfmpegWriter : public WriterBase {
public:
    FfmpegWriter() : WriterBase(nullptr) {}
    ~FfmpegWriter() override
    {
        // A writer released mid-movie still leaves a complete file.
        if (state == State::Writing)
            finish();
        // close runs after finish as well, because finish only ends the file and frees none of the
        // FFmpeg objects.
        close();
    }

protected:
    HResult open(const ProfileSettings& profile, const VideoInputFormat& in, const std::string& path) override
    {
        HResult hr = openStreams(profile, in, path);
        if (Failed(hr)) {
            // A failure partway through leaves some members allocated, and close frees them. The
            // file is removed only when avio_open created it. When the failure came earlier, any
            // existing file of that name is left alone.
            close();
            if (created)
                std::remove(path.c_str());
        }
        return hr;
    }

    HResult encode(const uint8_t* data, uint64_t sampleTime) override
    {
        // The encoder may still hold a reference to the frame buffer from the previous send, and
        // av_frame_make_writable copies the buffer when that is so.
        if (av_frame_make_writable(frame) < 0)
            return E_OUTOFMEMORY;
        // Rows arrive bottom-up: start at the last row and walk up.
        int stride = input.width * input.bytesPerPixel;
        // With width 640 and RGB32 the stride is 2560: the source starts at row height − 1 and
        // each step moves back 2560 bytes, so the scaler sees the rows top-down.
        const uint8_t* src[4] = {data + size_t(input.height - 1) * size_t(stride), nullptr, nullptr, nullptr};
        int srcStride[4] = {-stride, 0, 0, 0};
        if (sws_scale(scaler, src, srcStride, 0, input.height, frame->data, frame->linesize) != frame->height)
            return E_ENCODER;
        // sampleTime is in 100-ns units, and dividing by 10000 gives milliseconds in the encoder's
        // 1/1000 time base, so 333333 becomes pts 33. WriteSample has already refused repeated
        // milliseconds, which keeps pts strictly increasing.
        frame->pts = int64_t(sampleTime / 10000);
        if (avcodec_send_frame(encoder, frame) < 0)
            return E_ENCODER;
        return drain();
    }

    HResult finish() override
    {
        HResult hr = S_OK;
        // Sending a null frame puts the encoder into flush mode, and drain then runs until EOF.
        // The trailer and the close are attempted even after an earlier error, and the first error
        // is the one returned.
        if (encoder && avcodec_send_frame(encoder, nullptr) >= 0)
            hr = drain();
        if (container && av_write_trailer(container) < 0 && Succeeded(hr))
            hr = E_FILE;
        // avio_closep sets pb to null, so the close() that follows does not close the file a
        // second time.
        if (container && container->pb && avio_closep(&container->pb) < 0 && Succeeded(hr))
            hr = E_FILE;
        return hr;
    }

private:
    AVFormatContext* container = nullptr;
    AVCodecContext* encoder = nullptr;
    AVStream* stream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    VideoInputFormat input;
    bool created = false;

    HResult openStreams(const ProfileSettings& profile, const VideoInputFormat& in, const std::string& path)
    {
        input = in;
        AVPixelFormat source = inputPixelFormat(in.subtype);
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_WMV2);
        if (source == AV_PIX_FMT_NONE || !codec)
            return E_ENCODER;
        if (avformat_alloc_output_context2(&container, nullptr, "asf", path.c_str()) < 0 || !container)
            return E_OUTOFMEMORY;
        stream = avformat_new_stream(container, nullptr);
        encoder = avcodec_alloc_context3(codec);
        frame = av_frame_alloc();
        packet = av_packet_alloc();
        if (!stream || !encoder || !frame || !packet)
            return E_OUTOFMEMORY;

        // Example: avgTimePerFrame 333333 gives 1e7 / 333333 ≈ 30.0003 frames per second, which is
        // turned into a fraction whose terms stay within 100000. checkVideoInput has already
        // refused values that are not positive.
        AVRational rate = av_d2q(1e7 / double(in.avgTimePerFrame), 100000);
        // maxKeyFrameSpacing is in 100-ns units, and 0 falls back to 8 s. At 30 fps, 8 s gives
        // gop_size 240, and the std::max keeps it at least 1.
        double keySeconds = profile.maxKeyFrameSpacing ? double(profile.maxKeyFrameSpacing) / 1e7 : 8.0;
        encoder->width = profile.width;
        encoder->height = profile.height;
        encoder->pix_fmt = AV_PIX_FMT_YUV420P;
        encoder->time_base = AVRational{1, 1000};
        encoder->framerate = rate;
        encoder->gop_size = std::max(1, int(keySeconds * av_q2d(rate)));
        encoder->max_b_frames = 0;
        // A fixed quantiser instead of a bitrate. With VBR off, quality 100 gives quantiser 2.
        // With VBR quality 50 the quantiser is 2 + 50 × 29 / 100 = 16 in integer arithmetic.
        encoder->flags |= AV_CODEC_FLAG_QSCALE;
        encoder->global_quality = FF_QP2LAMBDA * quantiserFor(profile.vbrEnabled ? profile.vbrQuality : 100);
        // The global-header flag has to be set before avcodec_open2 so that the encoder writes its
        // extradata for the container.
        if (container->oformat->flags & AVFMT_GLOBALHEADER)
            encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(encoder, codec, nullptr) < 0)
            return E_ENCODER;
        // The parameters are copied after the codec is opened so that the extradata it produced
        // reaches the stream.
        if (avcodec_parameters_from_context(stream->codecpar, encoder) < 0)
            return E_ENCODER;
        stream->time_base = AVRational{1, 1000};
        stream->avg_frame_rate = rate;
        if (!profile.language.empty())
            av_dict_set(&stream->metadata, "language", profile.language.c_str(), 0);

        frame->format = encoder->pix_fmt;
        frame->width = encoder->width;
        frame->height = encoder->height;
        if (av_frame_get_buffer(frame, 0) < 0)
            return E_OUTOFMEMORY;
        // The scaler converts both the pixel format and the size, from the input's width and
        // height to the profile's, which may differ.
        scaler = sws_getContext(in.width, in.height, source, encoder->width, encoder->height, encoder->pix_fmt,
                                SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
        if (!scaler)
            return E_ENCODER;

        // The file is opened only after every other step has succeeded, so an early failure
        // creates no file. From this point on, created tells open() to remove the file on failure.
        if (avio_open(&container->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
            return E_FILE;
        created = true;
        if (avformat_write_header(container, nullptr) < 0)
            return E_FILE;
        return S_OK;
    }

    // EAGAIN means the encoder needs more input, and EOF follows a flush. Both count as success.
    // Timestamps are rescaled because the muxer may change the stream's time base when it writes
    // the header.
    HResult drain()
    {
        for (;;) {
            int r = avcodec_receive_packet(encoder, packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return S_OK;
            if (r < 0)
                return E_ENCODER;
            packet->stream_index = stream->index;
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            if (av_interleaved_write_frame(container, packet) < 0)
                return E_FILE;
        }
    }

    // The FFmpeg free calls take null and reset their pointers, and container is reset by hand, so
    // a second call does nothing.
    void close()
    {
        sws_freeContext(scaler);
        scaler = nullptr;
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&encoder);
        if (container) {
            if (container->pb)
                avio_closep(&container->pb);
            avformat_free_context(container);
            container = nullptr;
        }
    }
};

class FfmpegBackend : public Backend {
public:
    // Sets libav's log level for the whole process, so only errors are printed.
    FfmpegBackend() { av_log_set_level(AV_LOG_ERROR); }
    // Allocation failure becomes E_OUTOFMEMORY rather than an exception, and the null hook skips
    // every call check.
    HResult createProfileManager(ProfileManager** out) override
    {
        *out = new (std::nothrow) ProfileManagerImpl(nullptr);
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    HResult createWriter(Writer** out) override
    {
        *out = new (std::nothrow) FfmpegWriter;
        return *out ? S_OK : E_OUTOFMEMORY;
    }
};

} // namespace

Backend& ffmpegBackend()
{
    // A function-local static is built on the first call, which is also when the log level is set.
    static FfmpegBackend backend;
    return backend;
}

} // namespace wm
