#include "menu/Achivements.h"

#include "platform/Log.h"

void Achivements::OnEnable() { NOT_BUILT(); }

void Achivements::CallForClaim() { NOT_BUILT(); }

void Achivements::L1_Claim() { NOT_BUILT(); }

void Achivements::L2_Claim() { NOT_BUILT(); }

void Achivements::L3_Claim() { NOT_BUILT(); }

void Achivements::L4_Claim() { NOT_BUILT(); }

void Achivements::L5_Claim() { NOT_BUILT(); }

void Achivements::L6_Claim() { NOT_BUILT(); }

void Achivements::L7_Claim() { NOT_BUILT(); }

void Achivements::CongratulationClaim(int score) { NOT_BUILT(); }

void Achivements::UpdateClaim() { NOT_BUILT(); }
