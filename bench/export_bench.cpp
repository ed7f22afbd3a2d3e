// Writing a 300-frame 1280 x 360 capture as a movie and as a PNG sequence: frames per second and bytes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "export/PngWriter.h"
#include "export/WmvFile.h"

namespace {

// kW x kH is the window written for each frame, and kPan is how many pixels the window slides from
// one frame to the next.
constexpr int kW = 1280, kH = 360, kFrames = 300, kPan = 2;
// The strip is wide enough for the last window: frame 299 starts at 299 x 2 = 598 and ends at 598
// + 1280 = 1878, inside the 1880-pixel strip.
constexpr int kCanvasW = kW + kFrames * kPan;

// A wide strip of shaded atom spheres on a dark background, RGBA rows bottom-up as read back from the view;
// frame k is the window starting k x kPan pixels in, so that the scene moves as a turning molecule does.
const std::vector<uint8_t>& canvas()
{
    // The lambda runs only on the first call. Both benchmarks call canvas() before their timing
    // loops, so building the strip is never timed.
    static std::vector<uint8_t> rgba = [] {
        // At 4 bytes a pixel this is 1880 x 360 x 4 = 2,707,200 bytes, filled first with an opaque
        // dark background colour.
        std::vector<uint8_t> c(size_t(kCanvasW) * kH * 4);
        for (size_t i = 0; i < c.size(); i += 4) {
            c[i] = 10;
            c[i + 1] = 12;
            c[i + 2] = 30;
            c[i + 3] = 255;
        }
        // Depth for each pixel starts at 1e9, so the first sphere that covers a pixel always wins
        // it.
        std::vector<float> depth(size_t(kCanvasW) * kH, 1e9f);
        const float palette[][3] = {{0.78f, 0.78f, 0.78f}, {0.94f, 0.0f, 0.0f}, {0.56f, 0.56f, 1.0f}, {1.0f, 0.78f, 0.2f}};
        // The fixed seed makes every run draw the same scene, so file sizes can be compared
        // between runs.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> ux(0, kCanvasW), uy(0, kH), ur(9, 24), uz(0, 100);
        for (int s = 0; s < 2600; ++s) {
            float cx = ux(rng), cy = uy(rng), r = ur(rng), cz = uz(rng);
            // rng() % 4 picks one of the four palette rows.
            const float* col = palette[rng() % 4];
            // The loops walk the sphere's bounding square, clamped to the strip; pixels outside
            // the disc are dropped just below.
            for (int y = std::max(0, int(cy - r)); y < std::min(kH, int(cy + r) + 1); ++y)
                for (int x = std::max(0, int(cx - r)); x < std::min(kCanvasW, int(cx + r) + 1); ++x) {
                    // dx and dy are offsets scaled by the radius, so d2 < 1 exactly inside the
                    // disc.
                    float dx = (x - cx) / r, dy = (y - cy) / r, d2 = dx * dx + dy * dy;
                    if (d2 >= 1)
                        continue;
                    // nz is the z of the unit normal at this pixel and z is the sphere's front
                    // surface, where smaller means nearer. At the centre nz = 1, so z = cz - r.
                    float nz = std::sqrt(1 - d2), z = cz - nz * r;
                    size_t at = size_t(y) * kCanvasW + size_t(x);
                    // Only a point nearer than what is already drawn replaces it.
                    if (z >= depth[at])
                        continue;
                    depth[at] = z;
                    // The diffuse term has a floor of 0.15. At a sphere's centre (dx = dy = 0, nz
                    // = 1): 0.15 + 0.85 x 0.82 ≈ 0.85.
                    float light = 0.15f + 0.85f * std::max(0.0f, -0.4f * dx + 0.4f * dy + 0.82f * nz);
                    // The power of 40 keeps the highlight small. At the centre 0.95^40 ≈ 0.13, so
                    // a grey sphere's centre comes to 255 x (0.78 x 0.85 + 0.6 x 0.13) ≈ 189,
                    // clamped at 255 elsewhere.
                    float specular = std::pow(std::max(0.0f, nz * 0.95f - 0.3f * dx + 0.3f * dy), 40.0f);
                    for (int k = 0; k < 3; ++k)
                        c[at * 4 + size_t(k)] = uint8_t(std::min(255.0f, 255.0f * (col[k] * light + 0.6f * specular)));
                }
        }
        return c;
    }();
    return rgba;
}

std::filesystem::path outputDir()
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "tessomar-export-bench";
    std::filesystem::create_directories(dir);
    return dir;
}

// The view's movie frame: the capture area as B, G, R, rows bottom-up.
void movieFrame(int k, std::vector<uint8_t>& bgr)
{
    const std::vector<uint8_t>& c = canvas();
    for (int y = 0; y < kH; ++y) {
        // The source is row y of the strip, k x kPan pixels in, at 4 bytes a pixel.
        const uint8_t* src = &c[(size_t(y) * kCanvasW + size_t(k * kPan)) * 4];
        // Destination rows are packed at kW x 3 bytes, with no padding.
        uint8_t* dst = &bgr[size_t(y) * kW * 3];
        for (int x = 0; x < kW; ++x) {
            // Red and blue swap places and alpha is dropped.
            dst[3 * x] = src[4 * x + 2];
            dst[3 * x + 1] = src[4 * x + 1];
            dst[3 * x + 2] = src[4 * x];
        }
    }
}

// The read-back buffer of the capture area: RGBA, rows bottom-up.
void readBack(int k, std::vector<uint8_t>& rgba)
{
    const std::vector<uint8_t>& c = canvas();
    for (int y = 0; y < kH; ++y)
        std::copy_n(&c[(size_t(y) * kCanvasW + size_t(k * kPan)) * 4], size_t(kW) * 4, &rgba[size_t(y) * kW * 4]);
}

void BM_MovieWrite(benchmark::State& state)
{
    // Every iteration writes over the same file.
    std::string path = (outputDir() / "movie.wmv").string();
    std::vector<uint8_t> frame(size_t(kW) * kH * 3);
    canvas();
    for (auto _ : state) {
        // The movie is opened inside the loop, so each iteration times opening it plus 300
        // appended frames.
        CwmvFile movie(path.c_str(), kW, kH, 30);
        // If released is set right after construction, the run stops with the movie's error text.
        if (movie.released) {
            state.SkipWithError(movie.errorText);
            return;
        }
        for (int k = 0; k < kFrames; ++k) {
            movieFrame(k, frame);
            // Any nonzero return ends the run.
            if (movie.AppendNewFrame(kW, kH, frame.data(), 24) != 0) {
                state.SkipWithError(movie.errorText);
                return;
            }
        }
    }
    // kIsRate divides by elapsed time: all frames over all iterations (3 x 300 = 900), per second.
    state.counters["fps"] = benchmark::Counter(double(kFrames) * double(state.iterations()), benchmark::Counter::kIsRate);
    // This is the size of the last iteration's file, since every iteration rewrites the same path.
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    state.SetLabel(path);
}
BENCHMARK(BM_MovieWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PngSequence(benchmark::State& state)
{
    std::filesystem::path dir = outputDir() / "images";
    std::filesystem::create_directories(dir);
    std::vector<uint8_t> rgba(size_t(kW) * kH * 4);
    canvas();
    // Reset on each iteration, so the counter reports one sequence of 300 files.
    uintmax_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (int k = 0; k < kFrames; ++k) {
            readBack(k, rgba);
            // Names depend only on the frame index, so each iteration writes over the previous
            // iteration's files.
            std::string name = (dir / ("imageSequence_bench_" + std::to_string(k) + ".png")).string();
            // The buffer is handed over still bottom-up; a nonzero return is treated as failure.
            if (writeImage4ByteFlip(name.c_str(), kW, kH, rgba.data(), "Image from TessomarOrvu") != 0) {
                state.SkipWithError("Image Writing Failed");
                return;
            }
            // Timing is paused so the file-size query is not counted as writing.
            state.PauseTiming();
            bytes += std::filesystem::file_size(name);
            state.ResumeTiming();
        }
    }
    state.counters["fps"] = benchmark::Counter(double(kFrames) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes"] = double(bytes);
    // 300 large pictures are not worth keeping once counted.
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PngSequence)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
