#pragma once
// Registers "Career/Level1".."Career/Level15" and "Demolish/Level1".."Demolish/Level5".
namespace content {
void RegisterTestLayouts();
}
