// The car catalogue (content/cars.json).
#include "content/cars/CarCatalogue.h"
#include "fuzz/FuzzSupport.h"

// cars and error start empty for each input, so no parse sees an earlier one's results.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    std::vector<CarModel> cars;
    std::string error;
    (void)ParseCarCatalogue(std::string(fuzz::Text(data, size)), cars, error);
    return 0;
}
