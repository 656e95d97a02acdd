// Window listing with 200 windows: the platform's open-window listing and the title search through the
// win/ seam on the simulated desktop, beside a direct loop applying the same rules to the same records
// held in plain memory. The difference is what the seam and the desktop's one lock add per window
// (about ten calls each, every one a virtual call that takes the lock).
#include <benchmark/benchmark.h>

#include "ostrel-platform-windows/testing/sim_platform.hpp"
#include "ostrel-platform-windows/unicode_case.hpp"
#include "ostrel-platform-windows/window.hpp"

namespace {

using namespace ostrel;
using namespace ostrel::platform;

constexpr int kWindows = 200;
constexpr int kWindowsPerApp = 10;

std::u16string app_path(int app) {
    return u"C:\\Program Files\\App" + to_utf16(std::to_string(app)) + u"\\app.exe";
}

struct Desktop {
    testing::SimPlatform s;
    Desktop() {
        s.standard_desktop();
        for (int app = 0; app < kWindows / kWindowsPerApp; ++app) {
            const std::uint32_t pid = s.desktop.add_process(
                {.image_path = app_path(app),
                 .app_user_model_id =
                     app % 2 ? u"Vendor.App" + to_utf16(std::to_string(app)) + u"!App" : u""});
            for (int w = 0; w < kWindowsPerApp; ++w)
                s.desktop.add_window({.title = u"Document " + to_utf16(std::to_string(w)) + u" - App",
                                      .pid = pid,
                                      .rect = {10 * w, 10 * w, 10 * w + 800, 10 * w + 600}});
        }
    }
};

// The same windows as plain records, and the same rules applied to them directly.
struct PlainWindow {
    std::u16string title, class_name, exe_path, app_id;
    std::uint32_t ex_style = 0, cloaked = 0;
    bool visible = true, iconic = false, zoomed = false;
    win::Rect rect;
};

std::vector<PlainWindow> plain_windows() {
    std::vector<PlainWindow> out;
    for (int app = 0; app < kWindows / kWindowsPerApp; ++app)
        for (int w = 0; w < kWindowsPerApp; ++w)
            out.push_back({.title = u"Document " + to_utf16(std::to_string(w)) + u" - App",
                           .class_name = u"SimWindow",
                           .exe_path = app_path(app),
                           .app_id = app % 2 ? u"Vendor.App" + to_utf16(std::to_string(app)) + u"!App" : u"",
                           .rect = {10 * w, 10 * w, 10 * w + 800, 10 * w + 600}});
    return out;
}

void BM_EnumerateOpenWindows_SimDesktop(benchmark::State& state) {
    Desktop d;
    for (auto _ : state) {
        auto windows = d.s.platform.enumerate_open_windows();
        benchmark::DoNotOptimize(windows);
    }
    state.SetItemsProcessed(state.iterations() * kWindows);
}
BENCHMARK(BM_EnumerateOpenWindows_SimDesktop);

void BM_FindWindowByTitle_SimDesktop(benchmark::State& state) {
    Desktop d;
    // No path or app id matches, so every title is lower-cased and searched.
    const engine::ResolvedApp app{"x", "Spreadsheet", engine::app_target::Path{"C:\\Other\\sheet.exe"}};
    for (auto _ : state) {
        auto window = d.s.platform.find_window(app);
        benchmark::DoNotOptimize(window);
    }
    state.SetItemsProcessed(state.iterations() * kWindows);
}
BENCHMARK(BM_FindWindowByTitle_SimDesktop);

void BM_EnumerateOpenWindows_DirectLoop(benchmark::State& state) {
    const std::vector<PlainWindow> windows = plain_windows();
    const engine::MonitorRect work{0, true, 0, 0, 1920, 1040};
    for (auto _ : state) {
        std::vector<engine::OpenWindow> out;
        for (const PlainWindow& w : windows) {
            if (!w.visible || w.title.empty() || w.cloaked != 0) continue;
            if (w.rect.right <= w.rect.left || w.rect.bottom <= w.rect.top) continue;
            if (w.class_name == u"Shell_TrayWnd" || w.class_name == u"Progman" ||
                (w.ex_style & win::ex_style::kToolWindow))
                continue;
            const TopLevelWindow top{from_utf16(w.title), from_utf16(w.exe_path),
                                     w.app_id.empty() ? std::nullopt : std::optional(from_utf16(w.app_id)),
                                     1};
            auto app = app_of_window(top, "C:\\Program Files\\KESTOVAN\\ostrel-desktop.exe");
            if (!app || w.iconic) continue;
            out.push_back({app->app, top.title, 0, w.rect.left - work.x, w.rect.top - work.y,
                           w.rect.right - w.rect.left, w.rect.bottom - w.rect.top, w.zoomed});
        }
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * kWindows);
}
BENCHMARK(BM_EnumerateOpenWindows_DirectLoop);

}  // namespace

BENCHMARK_MAIN();
