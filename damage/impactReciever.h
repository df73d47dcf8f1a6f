#pragma once
// Marks a blast receiver; it has no behaviour.
#include "platform/Component.h"

class impactReciever : public Behaviour {};
