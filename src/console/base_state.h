// The screen-state interface and the one operation that switches between states.
#pragma once

class BaseState {
 public:
  virtual ~BaseState() = default;
  // Reads the keyboard for this frame; false asks the program to end.
  virtual bool Input() = 0;
  // Advances the state by one frame; `frame` is g_frame.
  virtual void Update(int frame) = 0;
  // Draws the state onto the freshly cleared screen.
  virtual void Render() = 0;
  // Called when the state becomes current; may draw, sleep and wait for keys.
  virtual void Enter() = 0;
  // Called when the state stops being current; may draw, sleep and wait for keys.
  virtual void Exit() = 0;
};

// [0] the menu, [1] the game; filled by the Application.
extern BaseState* g_states[2];
extern BaseState* g_currentState;
// Completed main-loop passes since Run began.
extern int g_frame;

// Exit of the current state, g_states[n] becomes current, its Enter.
void ChangeState(int n);
