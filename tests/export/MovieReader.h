// Test helper: decodes a movie with libavformat and libavcodec into upright BGR frames and their times.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

// Holds what decodeMovie found. error is set by the first stage that failed, and the other fields
// are filled as far as decoding got.
struct DecodedMovie {
    std::string error;
    std::string container;
    std::string codec;
    int width = 0;
    int height = 0;
    double frameRate = 0;
    // One entry per decoded frame in milliseconds, parallel to frames.
    std::vector<int64_t> timesMs;
    std::vector<std::vector<uint8_t>> frames; // B, G, R per pixel, top row first
};

// Opens the file, picks the best video stream and its decoder, then feeds that stream's packets
// and drains the frames after each one. Each frame is converted to BGR24 at its own size. The
// stages are chained with else-if so the first failure stops the rest, and all cleanup sits after
// the chain so it runs on every exit.
inline DecodedMovie decodeMovie(const std::string& path)
{
    DecodedMovie movie;
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    int stream = -1;

    // Takes every frame the decoder has ready; the loop ends as soon as avcodec_receive_frame
    // returns non-zero, meaning it needs more input or is finished.
    auto receive = [&]() {
        while (avcodec_receive_frame(decoder, frame) == 0) {
            AVStream* s = format->streams[stream];
            // best_effort_timestamp is in the stream's time base and is rescaled to 1/1000 s.
            movie.timesMs.push_back(av_rescale_q(frame->best_effort_timestamp, s->time_base, AVRational{1, 1000}));
            // The cached context is reused while size and pixel format stay the same; source and
            // target sizes are equal, so only the pixel format changes.
            scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format),
                                          frame->width, frame->height, AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr,
                                          nullptr);
            std::vector<uint8_t> bgr(size_t(frame->width) * size_t(frame->height) * 3);
            uint8_t* dst[4] = {bgr.data(), nullptr, nullptr, nullptr};
            // A stride of width * 3 packs the rows with no padding, so a 4x2 frame fills exactly
            // 24 bytes.
            int dstStride[4] = {frame->width * 3, 0, 0, 0};
            sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, dst, dstStride);
            movie.frames.push_back(std::move(bgr));
        }
    };

    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
        movie.error = "cannot open";
    } else if (avformat_find_stream_info(format, nullptr) < 0) {
        movie.error = "no stream info";
    } else if ((stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0)) < 0) {
        movie.error = "no video stream";
    } else {
        AVCodecParameters* par = format->streams[stream]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(par->codec_id);
        movie.container = format->iformat->name;
        movie.codec = codec ? codec->name : "";
        movie.width = par->width;
        movie.height = par->height;
        movie.frameRate = av_q2d(format->streams[stream]->avg_frame_rate);
        // The context is allocated even when no decoder was found, and the cleanup below frees it
        // either way.
        decoder = avcodec_alloc_context3(codec);
        if (!codec || avcodec_parameters_to_context(decoder, par) < 0 || avcodec_open2(decoder, codec, nullptr) < 0) {
            movie.error = "no decoder";
        } else {
            while (av_read_frame(format, packet) >= 0) {
                // Packets of other streams are skipped, and a packet the decoder rejects is
                // dropped without recording an error.
                if (packet->stream_index == stream && avcodec_send_packet(decoder, packet) == 0)
                    receive();
                av_packet_unref(packet);
            }
            // A null packet tells the decoder the input has ended, and the final receive collects
            // the frames it still held.
            avcodec_send_packet(decoder, nullptr);
            receive();
        }
    }
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    return movie;
}
