#pragma once
// The settings every test and benchmark not about adverts plays with: the
// simulated networks fill nothing. The test context holds them in the
// settings' process layer; binary-level tests write them into their data dir.
inline constexpr const char* kNoAdvertFills =
    R"({"ads": {"max": {"simulation": {"fillRate": 0}}, "admob": {"simulation": {"fillRate": 0}}}})";
