// ALSA's own error messages, which it prints on standard error when there is no sound card.
#pragma once

namespace platform {

// Before SDL's audio starts: gives ALSA (the copy SDL loads, if the system has one) an error
// handler that prints nothing, unless VARNHOLT_ALSA_MESSAGES is set in the environment.
void SilenceAlsaMessages();

}  // namespace platform
