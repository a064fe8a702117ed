#pragma once
// Marks a look-ahead: a small function that only asks for memory a walk will
// read soon (__builtin_prefetch). Such a function has no effect the compiler
// must keep, so GCC drops any call to it that it did not inline; every
// look-ahead is therefore forced inline.

#define HF_LOOK_AHEAD [[gnu::always_inline]] inline
