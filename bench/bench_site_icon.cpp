// Site icons without a network. The link-tag scan over the largest page head it reads (512 KiB
// holding some 3,900 link tags), beside a bare search for the same tags with std::string_view::find, the
// floor of any scanner: the ratio is what reading the attributes and joining the addresses adds, and
// a scan that is not linear shows as a ratio that grows with the page. And an icon's decoding: a
// 512 × 512 PNG scaled to 256 and written again, beside libpng alone decoding and encoding the same
// image at its own size.
#include <benchmark/benchmark.h>
#include <png.h>

#include "ostrel-platform-windows/site_icon.hpp"
#include "ostrel-platform-windows/testing/images.hpp"
#include "ostrel-platform-windows/testing/sim_platform.hpp"

namespace {

using namespace ostrel;
using namespace ostrel::platform;

std::string page_head(std::size_t bytes) {
    std::string head = "<html><head><title>t</title>";
    for (int i = 0; head.size() < bytes; ++i)
        head += "<link rel=\"icon\" type=\"image/png\" sizes=\"" + std::to_string(16 + i % 240) + "x" +
                std::to_string(16 + i % 240) + "\" href=\"/icons/icon-" + std::to_string(i) +
                ".png?v=3&amp;x=1\">\n  <meta name=\"m" + std::to_string(i) + "\" content=\"filler text\">\n";
    head.resize(bytes);
    return head;
}

void BM_LinkScan(benchmark::State& state) {
    const std::string head = page_head(static_cast<std::size_t>(state.range(0)));
    const Url base = *parse_url("https://example.com/dir/page.html");
    std::size_t found = 0;
    for (auto _ : state) {
        auto candidates = collect_icon_candidates(head_of(head), base);
        found = candidates.size();
        benchmark::DoNotOptimize(candidates);
    }
    state.counters["tags"] = static_cast<double>(found);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * head.size()));
}
BENCHMARK(BM_LinkScan)->Arg(64 << 10)->Arg(512 << 10);

void BM_LinkScan_FindReference(benchmark::State& state) {
    const std::string head = page_head(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string_view text(head);
        std::size_t tags = 0;
        for (std::size_t at = text.find("<link"); at != std::string_view::npos; at = text.find("<link", at)) {
            at = text.find('>', at);
            ++tags;
            if (at == std::string_view::npos) break;
        }
        benchmark::DoNotOptimize(tags);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * head.size()));
}
BENCHMARK(BM_LinkScan_FindReference)->Arg(64 << 10)->Arg(512 << 10);

void BM_DecodeScaleEncode(benchmark::State& state) {
    testing::SimPlatform s;
    const auto png = testing::png_of(512, 512, {10, 200, 30, 255});
    const SiteIconSystems systems{s.sims.http, s.sims.imaging, s.sims.com};
    for (auto _ : state) {
        auto out = decode_icon(systems, png, 256);
        if (!out) state.SkipWithError("no icon");
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_DecodeScaleEncode)->Unit(benchmark::kMillisecond);

void BM_DecodeEncode_LibpngReference(benchmark::State& state) {
    const auto png = testing::png_of(512, 512, {10, 200, 30, 255});
    for (auto _ : state) {
        auto picture = testing::read_png(png);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = picture->width;
        image.height = picture->height;
        image.format = PNG_FORMAT_RGBA;
        png_alloc_size_t size = 0;
        png_image_write_to_memory(&image, nullptr, &size, 0, picture->pixels.data(), 0, nullptr);
        std::vector<std::uint8_t> out(size);
        png_image_write_to_memory(&image, out.data(), &size, 0, picture->pixels.data(), 0, nullptr);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_DecodeEncode_LibpngReference)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
