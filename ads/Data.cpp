#include "ads/Data.h"

#include "platform/Log.h"

void Data::RewardedAdWatched() { NOT_BUILT(); }
