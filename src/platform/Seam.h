#pragma once
// A function that tests replace: it runs its default until an override is alive, and the override
// puts back what it replaced when it ends, so a failing test cannot leave it set for the next.
#include <functional>
#include <utility>

namespace platform {

template <class Signature>
class Seam;

template <class Result, class... Args>
class Seam<Result(Args...)> {
 public:
  using Function = std::function<Result(Args...)>;

  explicit Seam(Function fallback) : current_(std::move(fallback)) {}
  Seam(const Seam&) = delete;
  Seam& operator=(const Seam&) = delete;

  Result operator()(Args... args) const { return current_(std::forward<Args>(args)...); }

  // Replaces the function while it lives.
  class Override {
   public:
    Override(Seam& seam, Function replacement) : seam_(seam), previous_(std::move(seam.current_)) {
      seam_.current_ = std::move(replacement);
    }
    ~Override() { seam_.current_ = std::move(previous_); }
    Override(const Override&) = delete;
    Override& operator=(const Override&) = delete;

   private:
    Seam& seam_;
    Function previous_;
  };

 private:
  Function current_;
};

}  // namespace platform
