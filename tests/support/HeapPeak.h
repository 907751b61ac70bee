#pragma once
// The most bytes the heap held at once while a HeapPeak lived, above what it held when it began:
// what a step costs in memory, its copies included. Counted through the address checker's
// allocation hooks, which see every malloc, new and Qt array (of every thread); a build without the
// checker counts nothing and says so (Available). One HeapPeak at a time.

#if defined(__SANITIZE_ADDRESS__)
#define TANDREL_HEAP_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TANDREL_HEAP_HOOKS 1
#endif
#endif

#if defined(TANDREL_HEAP_HOOKS)
#include <sanitizer/allocator_interface.h>
#endif

#include <atomic>
#include <cstddef>
#include <mutex>

class HeapPeak {
public:
  HeapPeak() {
#if defined(TANDREL_HEAP_HOOKS)
    static std::once_flag installed;
    std::call_once(installed, [] { __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree); });
#endif
    held() = 0;
    highest() = 0;
    counting() = true;
  }
  ~HeapPeak() { counting() = false; }
  HeapPeak(const HeapPeak&) = delete;
  HeapPeak& operator=(const HeapPeak&) = delete;

  static constexpr bool Available() {
#if defined(TANDREL_HEAP_HOOKS)
    return true;
#else
    return false;
#endif
  }
  long long bytes() const { return highest(); }

private:
  static std::atomic<long long>& held() {
    static std::atomic<long long> value{0};
    return value;
  }
  static std::atomic<long long>& highest() {
    static std::atomic<long long> value{0};
    return value;
  }
  static std::atomic<bool>& counting() {
    static std::atomic<bool> value{false};
    return value;
  }

#if defined(TANDREL_HEAP_HOOKS)
  static void OnMalloc(const volatile void*, std::size_t size) {
    if (!counting())
      return;
    const long long now = held() += static_cast<long long>(size);
    long long high = highest();
    while (now > high && !highest().compare_exchange_weak(high, now)) {
    }
  }
  // Called before the block is freed, while its size is still known.
  static void OnFree(const volatile void* block) {
    if (counting() && block != nullptr)
      held() -= static_cast<long long>(__sanitizer_get_allocated_size(const_cast<const void*>(block)));
  }
#endif
};
