#pragma once
// The car the player drives now (GamePlayManager's activePlayerVehicle) and
// its health, asked for in one place: null where there is no manager, no car
// or no health controller on it.
class CarDamageController;
class TVX_CarController;

TVX_CarController* ActivePlayerCar();
CarDamageController* ActivePlayerCarHealth();
