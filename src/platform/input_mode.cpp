// The process-wide name of the active input mode.
#include "platform/input_mode.h"

namespace platform {
namespace {

const char* g_inputModeName = nullptr;

}  // namespace

const char* InputModeName() { return g_inputModeName != nullptr ? g_inputModeName : "virtual"; }

void SetInputModeName(const char* name) { g_inputModeName = name; }

}  // namespace platform
