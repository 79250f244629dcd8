// What the game asks of an advertising SDK: initialise, ask whether a placement is ready, show
// it, and hear when it finished. The desktop build carries a built-in SDK that never has an
// advertisement; tests put in a scripted one.
//
// Contract: main thread only. Ads owns the SDK in use; a reference from Sdk() is good until the
// next SetSdk. An SDK reports each advertisement it showed once, through ReportFinish on the main
// thread; the handler must cope with a report that never comes (the built-in SDK has nothing to
// show), so nothing in the game waits on one.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace mw {

enum class ShowResult { Finished, Skipped, Failed };

class AdsSdk {
public:
    virtual ~AdsSdk() = default;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsReady(const std::string& placement) = 0;
    virtual void Show(const std::string& placement) = 0;
};

class Ads {
public:
    using FinishHandler = std::function<void(const std::string& placement, ShowResult result)>;

    // The SDK in use: the built-in one unless a test replaced it.
    static AdsSdk& Sdk();
    // Replaces the SDK (nullptr goes back to the built-in one).
    static void SetSdk(std::unique_ptr<AdsSdk> sdk);

    // Who hears about finished advertisements (one listener; empty to stop listening).
    static void SetFinishHandler(FinishHandler handler);
    // Called by an SDK, on the main thread, when an advertisement it showed has ended.
    static void ReportFinish(const std::string& placement, ShowResult result);
};

}  // namespace mw
