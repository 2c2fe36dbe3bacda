#pragma once
// The one line a failed online request leaves on standard error, written
// through the engine's log on the main thread when its result is handed over:
// what the request was for, where it went and why it failed, e.g.
//   Score list request to scores.tarnwick.games/velora failed: Cannot connect to ...
// The address is shown as host and path only (no scheme, user info, query or
// fragment). What a request carries in secret (an API key, a run token, a
// proof) is named to line(), which blanks each such value wherever it would
// appear. The address and the reason are shown as outside text
// (runtime/Shown.h): control characters escaped, so a failure is one whole
// line, and a long reply cut.
//
// A client registers its callback with expect(): the worker posts a Result,
// and the main thread writes the result's failure line (if any) once, then
// calls the callback with the value.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/score/Handover.h"
#include "runtime/Func.h"
#include "runtime/Mailbox.h"

namespace score {

class FailureReport {
public:
    // What stands in a line for a secret value.
    static constexpr const char* hidden = "[hidden]";

    template <class T>
    struct Result {
        T value;
        std::optional<std::string> failure;  // the finished line, when the request failed
    };

    // The line for a request described as `what` ("Score list request") to
    // `url` that failed for `reason`; no value of `secrets` shows in it.
    static std::string line(const std::string& what, const std::string& url, const std::string& reason,
                            const std::vector<std::string>& secrets = {});
    // Host (with its port) and path of a URL, as a line shows them.
    static std::string shownAddress(const std::string& url);
    // Writes the line, passed whole through runtime::shownLine, through the
    // engine's log (straight to standard error before the engine has
    // started). Main thread.
    static void write(const std::string& line);

    // Registers `callback` with the hand-over. The worker posts a Result into
    // the returned mailbox; on the main thread its failure line is written,
    // then the callback (when there is one) gets the value.
    template <class T>
    static std::shared_ptr<runtime::Mailbox<Result<T>>> expect(runtime::Func<void(T)> callback) {
        return Handover::expect<Result<T>>(runtime::Func<void(Result<T>)>([callback](Result<T> result) {
            if (result.failure) write(*result.failure);
            if (callback) callback(std::move(result.value));
        }));
    }
};

}  // namespace score
