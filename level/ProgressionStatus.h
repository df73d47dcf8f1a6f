#pragma once
// Status of a level-progress event, as the analytics services take it.
enum class ProgressionStatus { Start, Complete, Fail };
