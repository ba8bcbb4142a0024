// A parameterized suite's case that is made once, or when its test runs.
// GoogleTest makes and copies every case of a suite in each process that it
// starts, and ctest starts one for each case: a case of many thousand
// entries, made and copied for each, took a third of a second of every run
// of a unit test under QEMU.
#ifndef TORVEX_TESTS_LAZY_CASE_H
#define TORVEX_TESTS_LAZY_CASE_H

#include <memory>
#include <ostream>
#include <utility>

template <class Case>
class lazy_case {
 public:
  /// A case made already, whose copies share it; `Case` has a `name`.
  lazy_case(Case made)
      : name_(made.name), made_(std::make_shared<const Case>(std::move(made))) {}
  /// A case named `name` that `make(name)` makes when its test first asks.
  lazy_case(const char* name, Case (*make)(const char* name)) : name_(name), make_(make) {}

  /// Returns the case's name, without making it.
  const char* name() const { return name_; }
  /// Returns the case, made at the first call.
  const Case& get() const {
    if (!made_)
      made_ = std::make_shared<const Case>(make_(name_));
    return *made_;
  }

 private:
  const char* name_;
  Case (*make_)(const char*) = nullptr;
  mutable std::shared_ptr<const Case> made_;
};

/// Shows the case by its name, as GoogleTest's messages name it.
template <class Case>
void PrintTo(const lazy_case<Case>& c, std::ostream* os) {
  *os << c.name();
}

#endif
