#include "menu/ChangeColor.h"

#include "platform/Log.h"

void ChangeColor::Start() { NOT_BUILT(); }

void ChangeColor::Update() { NOT_BUILT(); }

void ChangeColor::SetBodyMaterial(GameObject* g) { NOT_BUILT(); }

void ChangeColor::SetDecal(GameObject* g) { NOT_BUILT(); }

void ChangeColor::IsWood() { NOT_BUILT(); }

void ChangeColor::SliderValueChange() { NOT_BUILT(); }

void ChangeColor::SaveColor() { NOT_BUILT(); }

void ChangeColor::SaveDecalColor() { NOT_BUILT(); }

void ChangeColor::IsCarColor() { NOT_BUILT(); }

void ChangeColor::IsDecalColor() { NOT_BUILT(); }

void ChangeColor::IsPearl() { NOT_BUILT(); }

void ChangeColor::IsNotPearl() { NOT_BUILT(); }
