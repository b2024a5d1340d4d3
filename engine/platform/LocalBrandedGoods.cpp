/*
 * Records each product request twice: the tag in shown_, in call order with duplicates kept, and
 * the tag with its locked flag as a log line.
 */
#include "engine/platform/LocalBrandedGoods.h"

#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/platform/JsonLinesLog.h"

namespace engine {

void LocalBrandedGoods::ShowProduct(std::string_view productTag, bool locked) {
    shown_.emplace_back(productTag);
    log_->Append("branded_goods", "show_product",
                 {{"product_tag", std::string(productTag)}, {"locked", locked}},
                 Time::wallClock().NowUnixMs());
}

}  // namespace engine
