// The ads SDK in use and the listener of its finish reports.
#include "engine/ads/Ads.h"

#include "engine/Log.h"

namespace mw {

namespace {

// No advertising provider exists on the desktop: nothing is ever ready, so nothing is shown.
class BuiltInAds final : public AdsSdk {
public:
    void Initialize(const std::string&, bool) override {
        Log::Write("Ads: no advertising provider on this platform");
    }
    bool IsReady(const std::string&) override { return false; }
    void Show(const std::string&) override {}
};

std::unique_ptr<AdsSdk>& Current() {
    static std::unique_ptr<AdsSdk> sdk = std::make_unique<BuiltInAds>();
    return sdk;
}

Ads::FinishHandler& Handler() {
    static Ads::FinishHandler handler;
    return handler;
}

}  // namespace

AdsSdk& Ads::Sdk() { return *Current(); }

void Ads::SetSdk(std::unique_ptr<AdsSdk> sdk) {
    Current() = sdk ? std::move(sdk) : std::make_unique<BuiltInAds>();
}

void Ads::SetFinishHandler(FinishHandler handler) { Handler() = std::move(handler); }

void Ads::ReportFinish(const std::string& placement, ShowResult result) {
    if (Handler()) Handler()(placement, result);
}

}  // namespace mw
