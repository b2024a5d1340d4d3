#pragma once

#include "engine/platform/BrandedGoods.h"

#include <string>
#include <vector>

namespace engine {

class JsonLinesLog;

// Desktop branded-goods service: no page is drawn; each request is written to
// the event log ("branded_goods", "show_product") and kept for tests.
class LocalBrandedGoods final : public BrandedGoods {
public:
    explicit LocalBrandedGoods(JsonLinesLog& log) : log_(&log) {}

    void ShowProduct(std::string_view productTag, bool locked) override;
    const std::vector<std::string>& shown() const { return shown_; }

private:
    JsonLinesLog* log_;
    std::vector<std::string> shown_;
};

}  // namespace engine
