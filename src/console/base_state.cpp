// The process-wide state values and the state switch.
#include "console/base_state.h"

BaseState* g_states[2] = {nullptr, nullptr};
BaseState* g_currentState = nullptr;
int g_frame = 0;

void ChangeState(int n) {
  if (g_currentState != nullptr) g_currentState->Exit();
  g_currentState = g_states[n];
  g_currentState->Enter();
}
