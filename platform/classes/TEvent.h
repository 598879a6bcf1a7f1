#pragma once
// An event property: a handler and, when it is one of the root's published
// handlers, that handler's name, which is what a form file stores. A handler
// installed in code without a name works the same but is not written.

#include <functional>
#include <string>
#include <utility>

template <typename Signature>
class TEvent;

template <typename R, typename... Args>
class TEvent<R(Args...)> {
 public:
  using Function = std::function<R(Args...)>;

  TEvent() = default;

  void Set(Function handler, std::string handlerName = {}) {
    handler_ = std::move(handler);
    handlerName_ = handler_ ? std::move(handlerName) : std::string();
  }
  void Clear() {
    handler_ = nullptr;
    handlerName_.clear();
  }
  TEvent& operator=(Function handler) {
    Set(std::move(handler));
    return *this;
  }

  explicit operator bool() const { return static_cast<bool>(handler_); }
  bool Assigned() const { return static_cast<bool>(handler_); }
  const std::string& HandlerName() const { return handlerName_; }
  const Function& Handler() const { return handler_; }

  // Calls the handler when one is assigned.
  R operator()(Args... args) const {
    if (!handler_) return R();
    return handler_(std::forward<Args>(args)...);
  }

 private:
  Function handler_;
  std::string handlerName_;
};
