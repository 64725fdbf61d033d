// A library with one small thread-local block, opened by tls_probe.cc.
// (.cc, not .cpp, keeps it out of the test executable's sources.)

thread_local int probeValue;

extern "C" int* probeValueAddress() { return &probeValue; }
