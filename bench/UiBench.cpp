// Cost of one window-heavy UI frame: a scroll list of 60 rows (label, icon,
// button each) over 200 sprites: headless, as the draw list a drawing backend
// gets, with the list scrolling, and drawn into the software surface.
#include "bench/BenchRatio.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace engine;

SpritePtr MakeSprite() {
    auto tex = std::make_shared<Texture>("bench", 64, 64, std::vector<uint8_t>(64 * 64 * 4, 200));
    auto s = std::make_shared<Sprite>();
    s->texture = tex;
    s->rect = {0, 0, 64, 64};
    s->borderLeft = s->borderRight = s->borderTop = s->borderBottom = 12;
    return s;
}

void BuildUi(const SpritePtr& sprite) {
    auto* root = RectTransform::Create("Canvas");
    root->gameObject()->AddComponent<CanvasScaler>()->SetMatchWidthOrHeight(0.5f);
    root->gameObject()->AddComponent<Canvas>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    // 200 loose sprites behind the window.
    for (int i = 0; i < 200; ++i) {
        auto* rt = RectTransform::Create("Sprite", root);
        rt->Place({0, 0},
                  {static_cast<float>((i * 97) % 1800), static_cast<float>((i * 53) % 1000)},
                  {64, 64});
        rt->gameObject()->AddComponent<Image>()->SetSprite(sprite);
    }
    auto* window = RectTransform::Create("Window", root);
    window->Place({0.5f, 0.5f}, {0, 0}, {1000, 900});
    auto* frame = window->gameObject()->AddComponent<Image>();
    frame->SetSprite(sprite);
    frame->SetType(Image::Type::Sliced);
    window->gameObject()->AddComponent<Mask>();
    auto* scroll = window->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    auto* content = RectTransform::Create("Content", window);
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    auto* column = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->fitHeight = true;
    column->childControlWidth = true;
    column->childForceExpandWidth = true;
    column->spacing = 8;
    scroll->content = content;
    for (int i = 0; i < 60; ++i) {
        auto* row = RectTransform::Create("Row", content);
        row->SetSizeDelta({0, 120});
        auto* bg = row->gameObject()->AddComponent<Image>();
        bg->SetSprite(sprite);
        bg->SetType(Image::Type::Sliced);
        auto* icon = RectTransform::Create("Icon", row);
        icon->Place({0, 0.5f}, {20, 0}, {90, 90});
        icon->gameObject()->AddComponent<Image>()->SetSprite(sprite);
        auto* label = RectTransform::Create("Title", row);
        label->Place({0, 0.5f}, {130, 0}, {520, 60});
        auto* text = label->gameObject()->AddComponent<Text>();
        text->SetText("Location " + std::to_string(i) + " <b>Äpfel</b> <color=#FFCC00>★ 3</color>");
        auto* button = RectTransform::Create("Play", row);
        button->Place({1, 0.5f}, {-20, 0}, {200, 80});
        auto* bi = button->gameObject()->AddComponent<Image>();
        bi->SetSprite(sprite);
        bi->SetType(Image::Type::Sliced);
        button->gameObject()->AddComponent<Button>();
        auto* caption = RectTransform::Create("Caption", button);
        caption->StretchToParent();
        auto* ct = caption->gameObject()->AddComponent<Text>();
        ct->SetText("Play");
        ct->alignment = TextAnchor::MiddleCenter;
    }
}

// Builds the window, then times `frame` per iteration.
template <typename Frame>
void UiRun(benchmark::State& state, const char* backendName, Frame frame) {
    EngineConfig config;
    config.screenWidth = 1920;
    config.screenHeight = 1080;
    Engine engine(config);
    auto backend = RenderBackend::Create(backendName, 1920, 1080);
    if (!backend) {
        state.SkipWithError("backend not available");
        return;
    }
    {
        Renderer renderer(engine, std::move(backend));
        BuildUi(MakeSprite());
        engine.Step(1.0 / 60.0);  // first frame rasterizes the glyphs
        for (auto _ : state) {
            frame(engine, renderer);
        }
        const RenderFrame& last = renderer.lastFrame();
        state.counters["commands"] =
            static_cast<double>(last.passes.empty() ? 0 : last.passes.back().list.size());
        engine.scenes().UnloadAll();
    }
}

void Step(Engine& engine, Renderer&) {
    engine.Step(1.0 / 60.0);
}

// A headless frame: layout and input, no draw list.
void BM_UiFrameNull(benchmark::State& state) {
    UiRun(state, "null", Step);
}

// The draw list a drawing backend is handed for the frame.
void BM_UiDrawList(benchmark::State& state) {
    UiRun(state, "null", [](Engine& engine, Renderer& renderer) {
        engine.Step(1.0 / 60.0);
        benchmark::DoNotOptimize(renderer.BuildFrame());
    });
}

// The whole frame drawn into the software surface.
void BM_UiFrameSoftware(benchmark::State& state) {
    UiRun(state, "software", Step);
}

// The list scrolls every frame: its rows move, nothing in them changes.
void BM_UiFrameScrolling(benchmark::State& state) {
    int frame = 0;
    UiRun(state, "null", [&frame](Engine& engine, Renderer& renderer) {
        for (ScrollRect* scroll : GameObject::FindObjectsOfType<ScrollRect>()) {
            scroll->content->SetAnchoredPosition({0, static_cast<float>(frame % 600)});
        }
        ++frame;
        engine.Step(1.0 / 60.0);
        benchmark::DoNotOptimize(renderer.BuildFrame());
    });
}

BENCHMARK(BM_UiFrameNull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiDrawList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiFrameScrolling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiFrameSoftware)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // A window-heavy UI frame may take at most a millisecond of the 16.7 ms frame.
    // The software surface's own rasterizing (SDL's, a full screen a frame) is
    // shown beside them but is not the UI's to keep within it.
    using bench::Ratio;
    return bench::RunWithRatios(
        argc, argv,
        {Ratio::ToBudget("ui_frame_null_vs_1ms", "BM_UiFrameNull", 1e6, 1.0),
         Ratio::ToBudget("ui_draw_list_vs_1ms", "BM_UiDrawList", 1e6, 1.0),
         Ratio::ToBudget("ui_frame_scrolling_vs_1ms", "BM_UiFrameScrolling", 1e6, 1.0)});
}
