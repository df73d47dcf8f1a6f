#pragma once
// Shared fixture of the service tests: a fresh engine and fresh services, and
// temporary content and data dirs that are put back afterwards.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Paths.h"
#include "platform/services/Consent.h"
#include "platform/services/Services.h"
#include "tests/support/TestContext.h"

// A directory that lives as long as the object.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dw-services-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) path_ = buf.data();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(File(name), std::ios::binary) << text;
    }

private:
    std::string path_;
};

inline std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class ServicesTest : public EngineTest {
protected:
    // The player has consented unless a test says otherwise.
    void SetUp() override {
        ASSERT_FALSE(data.path().empty());
        Paths::SetDataDir("");
        Paths::SetContentDir("");
        Services::Reset();
        Consent::Set(ConsentState::Granted);
        ctx.log().Clear();  // the consent line is the fixture's, not the test's
    }
    void TearDown() override {
        Paths::SetDataDir("");
        Paths::SetContentDir("");
        Services::Reset();
    }
    // Makes `data` this run's data dir, so events and overrides live there.
    void UseDataDir() {
        Paths::SetDataDir(data.path());
        Services::Reset();
        Consent::Set(ConsentState::Granted);
    }

    TempDir data;
};
