#include "ads/BannerHideShow.h"

#include "platform/Log.h"

void BannerHideShow::OnEnable() { NOT_BUILT(); }

void BannerHideShow::OnDisable() { NOT_BUILT(); }
