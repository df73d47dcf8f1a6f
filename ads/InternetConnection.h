#pragma once
// The last known network state of the connectivity check.
enum class InternetConnection { Connected = 0, NotConnected = 1 };
