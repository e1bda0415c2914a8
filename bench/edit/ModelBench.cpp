// The edit document alone, without a window: what a key costs at the start,
// the middle and the end of large documents of short lines, with wrapping
// on, and at the start of a long wrapped line of a fixed-pitch font. Each
// figure is printed beside its limit and as a ratio to the baseline of the
// same run: a key at the end of a 1 MB document.
//
// Then what a new width or wrapping toggled costs the window's thread while
// the rest is laid out in the background: the workers stopped and the
// first screen laid out, on the 100 MB line and on 100 MB of short lines
// (limit 5 ms).
//
//   edit_model_bench [--keys N] [--small]   (--small leaves out the 1 GB case)

#include "platform/edit/EditModel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace velmora::platform::edit;

namespace {

// Sentences of 20 to 120 characters, each ending in CR LF; with `oneLine`
// joined by blanks into one line. The same in every run.
std::string prose(std::size_t bytes, bool oneLine)
{
    static const char* const words[] = {"le", "texte", "d\xE9j\xE0", "\xE9t\xE9", "fen\xEAtre", "ligne", "mot",
                                        "caract\xE8re", "page", "dossier", "fichier", "\xE0"};
    std::string text;
    text.reserve(bytes + 256);
    unsigned seed = 1;
    while (text.size() < bytes) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t length = 20 + (seed >> 16) % 101;
        const std::size_t begin = text.size();
        while (text.size() - begin < length) {
            seed = seed * 1103515245u + 12345u;
            text += words[(seed >> 16) % std::size(words)];
            text += ' ';
        }
        text.back() = '.';
        text += oneLine ? " " : "\r\n";
    }
    return text;
}

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct KeyFigures {
    double first = 0;
    double median = 0;
    double worst = 0;
};

// Types `keys` letters at `position`, each timed with the update of the
// display lines it causes.
KeyFigures typeAt(EditModel& model, std::size_t position, int keys)
{
    model.select(position, position);
    std::vector<double> times;
    for (int i = 0; i < keys; ++i) {
        const auto start = std::chrono::steady_clock::now();
        model.type("x");
        model.caretLine();
        times.push_back(ms(std::chrono::steady_clock::now() - start));
    }
    KeyFigures f;
    f.first = times.front();
    f.worst = *std::max_element(times.begin(), times.end());
    std::sort(times.begin(), times.end());
    f.median = times[times.size() / 2];
    return f;
}

void setUp(EditModel& model, std::string text)
{
    model.setText(std::move(text));
    // 80 characters of one pixel each: a fixed-pitch layout.
    model.display().setWrapWidth(80 * unitsPerPixel);
    model.display().count();
}

} // namespace

int main(int argc, char** argv)
{
    int keys = 200;
    bool small = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--keys") && i + 1 < argc)
            keys = std::max(2, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--small"))
            small = true;
    }
    constexpr double limitMs = 1.0;
    double baseline = 0;
    {
        EditModel model;
        setUp(model, prose(std::size_t{1} << 20, false));
        baseline = typeAt(model, model.size(), keys).median;
        std::printf("baseline: a key at the end of 1 MB, median %.4f ms\n", baseline);
    }
    const auto line = [&](const char* what, const KeyFigures& f) {
        std::printf("%-28s median %8.4f ms (%6.1f x baseline)  worst %8.4f ms  first %8.4f ms  limit %.1f ms %s\n", what,
                    f.median, f.median / std::max(baseline, 1e-6), f.worst, f.first, limitMs,
                    f.median <= limitMs ? "ok" : "OVER");
    };
    std::vector<std::size_t> sizes{std::size_t{100} << 20};
    if (!small)
        sizes.push_back(std::size_t{1} << 30);
    for (const std::size_t size : sizes) {
        EditModel model;
        setUp(model, prose(size, false));
        const char* name = size >> 30 ? "1 GB" : "100 MB";
        for (const auto& [where, at] : {std::pair{"start", std::size_t{0}}, std::pair{"middle", model.size() / 2},
                                        std::pair{"end", model.size()}}) {
            std::size_t position = at;
            while (position > 0 && position < model.size() && model.at(position - 1) == '\r')
                --position;
            line((std::string("key at the ") + where + ", " + name).c_str(), typeAt(model, position, keys));
        }
    }
    {
        EditModel model;
        setUp(model, prose(std::size_t{20} << 20, true));
        line("key at the start, 20 MB line", typeAt(model, 0, keys));
    }
    // The window's share of a re-layout: stop the workers of the previous
    // one, lay out the first screen, read its lines.
    constexpr double relayoutLimitMs = 5.0;
    const auto relayout = [&](const char* what, bool oneLine, bool toggle) {
        EditModel model;
        model.setText(prose(std::size_t{100} << 20, oneLine));
        DisplayLines& display = model.display();
        display.setWrapWidth(80 * unitsPerPixel);
        display.layOutInBackground();
        std::vector<double> times;
        for (int round = 0; round < 10; ++round) {
            const auto start = std::chrono::steady_clock::now();
            const Units width = toggle ? (round % 2 ? 80 * unitsPerPixel : 0) : (81 + round % 2) * unitsPerPixel;
            display.setWrapWidth(width);
            display.layOutInBackground();
            for (std::size_t i = 0; i < 40 && i < display.knownCount(); ++i)
                display.start(i);
            times.push_back(ms(std::chrono::steady_clock::now() - start));
            // Let the workers get going, as the person's next look would.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::sort(times.begin(), times.end());
        std::printf("%-40s median %8.3f ms  worst %8.3f ms  limit %.1f ms %s\n", what, times[times.size() / 2],
                    times.back(), relayoutLimitMs, times.back() <= relayoutLimitMs ? "ok" : "OVER");
    };
    relayout("new width, 100 MB on one line", true, false);
    relayout("wrapping toggled, 100 MB of short lines", false, true);
    return 0;
}
