#pragma once
// The one way a fuzz target reports a broken promise: it names the promise and the input,
// then aborts, which libFuzzer records as a crash with the input that caused it.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace molvex::fuzz {

[[noreturn]] inline void Broken(const char* promise, std::string_view input) {
    std::fprintf(stderr, "broken promise: %s\ninput: \"%.*s\"\n", promise,
                 static_cast<int>(input.size()), input.data());
    std::abort();
}

inline void Check(bool holds, const char* promise, std::string_view input) {
    if (!holds)
        Broken(promise, input);
}

} // namespace molvex::fuzz
