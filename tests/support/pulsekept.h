#pragma once
// Include once in a test program that brings up a video sink. The sink
// starts GStreamer's device monitor, which loads the PulseAudio client and
// keeps its main loop and context until the process ends: memory of the
// system's, no leak of ours. The rules name the functions that allocate it,
// never the library: a rule matches any frame of a leak's stack.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:pa_context_new_with_proplist\n"
           "leak:pa_context_connect\n"
           "leak:pa_mainloop_new\n";
}
