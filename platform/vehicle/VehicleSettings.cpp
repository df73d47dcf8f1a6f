/*
 * Puts the shared static settings back to the values they are declared with.
 */
#include "platform/vehicle/VehicleSettings.h"

void VehicleSettings::Reset() {
    controllerType = ControllerType::Keyboard;
    useSteeringWheel = false;
    useAccelerometer = false;
    tiltSensitivity = 1.5f;
    useSkidmarks = true;
    useSharedAudioSources = false;
}
