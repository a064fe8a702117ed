// Linked into every executable of a sanitizer build (the game, the tests and
// the corpus replays), so that the leak check at exit sees what the process
// really lost. Empty without AddressSanitizer.
//
// SDL unloads the GL driver when its last window closes. The driver keeps
// its caches (shader variants, strings of its configuration) in allocations
// that only its own globals point to; once the driver is unmapped the leak
// checker no longer sees those globals, reports the allocations as leaks
// and cannot even name their frames ("<unknown module>"). So the process
// keeps every library it loaded: the driver's globals still reach what it
// holds, and an allocation left truly unreachable is reported with the
// names of its frames, the driver's included. What the driver itself loses
// is named in leak-suppressions.txt; any other leak fails the program.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HF_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define HF_LEAK_CHECK 1
#endif

#if defined(HF_LEAK_CHECK) && defined(__linux__)
// Takes the place of the C library's dlclose for the executable and every
// library it loads (the executable's symbols come first). The handle stays
// valid, so a later dlopen of the same library gets the same one back.
extern "C" int dlclose(void*) { return 0; }

#if defined(HF_LEAK_SUPPRESSIONS)
// LSAN_OPTIONS, when set, is read after this and wins.
extern "C" __attribute__((used)) const char* __lsan_default_options() {
  return "suppressions=" HF_LEAK_SUPPRESSIONS;
}
#endif
#endif
