#pragma once
// The stop flag of one run. Copies share one flag: the run reads it, whoever may stop the run sets it.
// Once set it stays set; a new run gets a new token.
#include <atomic>
#include <memory>

namespace ostrel::engine {

class CancelToken {
public:
    CancelToken() : flag_(std::make_shared<std::atomic<bool>>(false)) {}

    // Setting is an exchange so that two setters never race; setting twice is harmless.
    void cancel() const { flag_->exchange(true); }
    bool is_cancelled() const { return flag_->load(); }

private:
    std::shared_ptr<std::atomic<bool>> flag_;
};

inline CancelToken new_cancel_token() { return CancelToken{}; }
inline void cancel_run_token(const CancelToken& token) { token.cancel(); }
inline bool is_cancelled(const CancelToken& token) { return token.is_cancelled(); }

}  // namespace ostrel::engine
