// The open world's layout (layouts/openworld/missions.json) and a set-piece
// file (layouts/openworld/setpieces.json): read as the game reads them.
#include "content/levels/OpenWorldMissions.h"
#include "content/levels/SetPieces.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    std::string error;
    content::OpenWorldMissionsLayout layout;
    (void)content::ParseOpenWorldMissions(fuzz::Text(data, size), "missions.json", layout, error);
    const std::string path = fuzz::ScratchDir() + "/setpieces.json";
    fuzz::WriteFile(path, fuzz::Text(data, size));
    std::vector<content::SetPiece> pieces;
    (void)content::LoadSetPieceFile(path, pieces, error);
    return 0;
}
