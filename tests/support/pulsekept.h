#pragma once
// Include once in a test program that brings up a video sink. The sink
// starts GStreamer's device monitor, which loads the PulseAudio client and
// keeps its main loop and context until the process ends: memory of the
// system's, no leak of ours. The rule names the client's own allocator,
// never the library (a rule matches any frame of a leak's stack): the
// program never calls it, and with the sanitizer's fast unwinding a
// client's allocation shows no frame but it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:pa_xmalloc\n";
}
