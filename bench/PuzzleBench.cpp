/*
 * Times the cutting of a picture into puzzle pieces and the baking of a texture for each. Two
 * builders fill the same record, one from a bundle on disk and one from pixels computed in memory,
 * and a single function walks that record inside the timed loops. Each benchmark keeps its record
 * in a function static, so loading and pixel generation stay out of the measurement. The disk
 * variant skips itself when its content cannot be loaded, while the computed one needs no files.
 */
#include "bench/BenchRatio.h"

#include "engine/io/AssetBundle.h"
#include "engine/render/MaterialCompositor.h"
#include "engine/render/SpriteAtlas.h"
#include "game/minigames/puzzles/PuzzleMaterial.h"
#include "game/minigames/puzzles/PuzzlesCreator.h"
#include "game/minigames/puzzles/PuzzlesTemplate.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

// The three lists run in parallel: index i in masks, overlays and positions describes one piece.
// They must have equal lengths, because CutAndCompose takes its bound from masks alone.
struct Cut {
    engine::SpritePtr picture;
    std::vector<engine::SpritePtr> masks;
    std::vector<engine::SpritePtr> overlays;
    std::vector<engine::Vec2> positions;
};

// Every piece's rectangle, material and baked texture: what a puzzle start costs.
void CutAndCompose(const Cut& cut) {
    for (size_t i = 0; i < cut.masks.size(); ++i) {
        // Piece and material are fresh for every index, so nothing set for one piece carries over
        // to the next. The piece borrows the picture's whole texture and narrows it through its
        // rectangle; the pivot comes from the mask.
        engine::Sprite piece;
        piece.texture = cut.picture->texture;
        piece.rect = game::Orvo::PuzzlesCreator::CutRect(*cut.picture, *cut.masks[i],
                                                         cut.positions[i], true);
        piece.pivot = cut.masks[i]->pivot;
        engine::Material material;
        game::Orvo::PuzzleMaterial::Set(material, piece, cut.masks[i].get(), cut.overlays[i].get());
        benchmark::DoNotOptimize(engine::MaterialCompositor::Compose(piece, material));
    }
}

// The sample jigsaw as the build generated it.
std::unique_ptr<Cut> SampleJigsaw() {
    std::string url = LANTERNHALL_DEFAULT_CONTENT_URL;
    if (url.rfind("file://", 0) == 0) {
        url = url.substr(7);
    }
    const auto path =
        std::filesystem::path(url) / "lanternhall/Platforms/Android/mill_jigsaw.bundle";
    std::string error;
    auto bundle = engine::AssetBundle::Open(path, &error);
    if (bundle == nullptr) {
        std::fprintf(stderr, "no sample jigsaw at %s: %s\n", path.c_str(), error.c_str());
        return nullptr;
    }
    auto table = bundle->LoadText("mill_jigsaw.atlas.json");
    auto pieces = bundle->LoadText("mill_jigsaw_template.json");
    // The page names are read only when the table loaded, so the test below covers a missing
    // table, missing template or unreadable names in one place.
    auto names = table ? engine::SpriteAtlas::PageNames(*table) : std::nullopt;
    if (!table || !pieces || !names) {
        return nullptr;
    }
    std::vector<engine::Bytes> pages;
    for (const auto& n : *names) {
        // An unreadable page becomes an empty entry instead of being left out, which keeps page i
        // matched to name i.
        pages.push_back(bundle->LoadBytes(n).value_or(engine::Bytes{}));
    }
    // The spans point into pages without owning the bytes, so pages must not change while they are
    // in use.
    std::vector<std::span<const uint8_t>> views(pages.begin(), pages.end());
    auto atlas = engine::SpriteAtlas::Load("mill_jigsaw", *table, views, &error);
    auto rows = game::Orvo::PuzzlesTemplate::Parse(*pieces, &error);
    if (atlas == nullptr || rows == nullptr) {
        return nullptr;
    }
    auto cut = std::make_unique<Cut>();
    cut->picture = atlas->GetSprite("mill_jigsaw_puzzle");
    for (const auto& row : rows->Templates) {
        cut->masks.push_back(atlas->GetSprite(row.MaskAsset));
        cut->overlays.push_back(atlas->GetSprite(row.OverlayAsset));
        cut->positions.push_back(row.Position);
    }
    return cut;
}

// A 1920 x 1080 picture in 8 x 6 pieces of 240 x 180 with a margin for tabs:
// round-cornered masks and a bevel overlay each.
std::unique_ptr<Cut> FullScreenPicture() {
    const int cols = 8, rows = 6, cw = 240, ch = 180, margin = 60;
    // The tab margin lies on both sides: 240 + 2 * 60 = 360 wide and 180 + 2 * 60 = 300 high.
    // Neighbouring pieces therefore overlap in the picture.
    const int fw = cw + 2 * margin, fh = ch + 2 * margin;
    std::vector<uint8_t> picture(size_t(1920) * 1080 * 4);
    for (size_t i = 0; i < picture.size(); i += 4) {
        // The cast keeps the low byte, so the values repeat as bands: i = 1785 gives 255 and i =
        // 1792 gives 256, stored as 0.
        picture[i] = static_cast<uint8_t>(i / 7);
        picture[i + 1] = static_cast<uint8_t>(i / 13);
        picture[i + 2] = 160;
        picture[i + 3] = 255;
    }
    std::vector<uint8_t> mask(size_t(fw) * fh * 4, 0), bevel(size_t(fw) * fh * 4, 0);
    for (int y = 0; y < fh; ++y) {
        for (int x = 0; x < fw; ++x) {
            // Signed distance from the pixel's centre to the cell's edge, negative inside. At x =
            // 60 it is 119.5 - 120 = -0.5, at x = 59 it is +0.5, so exactly columns 60 to 299
            // count as inside.
            double dx = std::fabs(x + 0.5 - fw / 2.0) - cw / 2.0;
            double dy = std::fabs(y + 0.5 - fh / 2.0) - ch / 2.0;
            bool inside = dx < 0 && dy < 0;
            size_t at = (size_t(y) * fw + x) * 4;
            mask[at + 3] = inside ? 255 : 0;
            // The bevel is the outermost six pixels of the cell: columns 60 to 65 have dx from
            // -0.5 to -5.5, and column 66 has -6.5.
            bevel[at + 3] = inside && (dx > -6 || dy > -6) ? 140 : 0;
        }
    }
    auto pictureTex = std::make_shared<engine::Texture>("picture", 1920, 1080, std::move(picture));
    auto maskTex = std::make_shared<engine::Texture>("mask", fw, fh, std::move(mask));
    auto bevelTex = std::make_shared<engine::Texture>("bevel", fw, fh, std::move(bevel));
    auto cut = std::make_unique<Cut>();
    auto p = std::make_shared<engine::Sprite>();
    p->texture = pictureTex;
    p->rect = {0, 0, 1920, 1080};
    cut->picture = p;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            auto m = std::make_shared<engine::Sprite>();
            m->texture = maskTex;
            m->rect = {0, 0, static_cast<float>(fw), static_cast<float>(fh)};
            // Copying the mask sprite gives the overlay the same rectangle; only the texture
            // differs.
            auto o = std::make_shared<engine::Sprite>(*m);
            o->texture = bevelTex;
            cut->masks.push_back(m);
            cut->overlays.push_back(o);
            // Cell centres measured from the picture's centre, with y falling as r grows. The
            // first piece lands at (-840, 450) and the last, c = 7 and r = 5, at (840, -450).
            cut->positions.push_back({-960.0f + cw * (c + 0.5f), 540.0f - ch * (r + 0.5f)});
        }
    }
    return cut;
}

void BM_CutAndComposeSampleJigsaw(benchmark::State& state) {
    // The library may call this function several times while it settles the iteration count; the
    // static loads the bundle once. A failed load is remembered too, so later calls skip without
    // trying again.
    static std::unique_ptr<Cut> cut = SampleJigsaw();
    if (cut == nullptr) {
        state.SkipWithError("the generated sample jigsaw is missing; build the content first");
        return;
    }
    for (auto _ : state) {
        CutAndCompose(*cut);
    }
    state.counters["pieces"] = static_cast<double>(cut->masks.size());
}
BENCHMARK(BM_CutAndComposeSampleJigsaw)->Unit(benchmark::kMillisecond);

void BM_CutAndCompose1920x1080In48Pieces(benchmark::State& state) {
    static std::unique_ptr<Cut> cut = FullScreenPicture();
    for (auto _ : state) {
        CutAndCompose(*cut);
    }
    state.counters["pieces"] = static_cast<double>(cut->masks.size());
}
BENCHMARK(BM_CutAndCompose1920x1080In48Pieces)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, {});
}
