#pragma once
// Puts every static of the remote configuration and analytics classes back to
// its construction value.
void ResetServicesStatics();
