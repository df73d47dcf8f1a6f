#pragma once
// Runs the game's executable in a child process, for command-line tests.
#include <string>
#include <vector>

#include "tests/support/NoAdverts.h"

struct ProcessResult {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

ProcessResult RunProcess(const std::vector<std::string>& args);
// The built `dentworks` executable.
std::string GameBinary();

// A fresh temporary folder, removed when this goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Makes `dir` (if missing) a data dir whose settings.json has no advert fills; returns it.
std::string AdFreeDataDir(const std::string& dir);

// A temporary data dir for the built game, adverts off.
class DataDir : public TempDir {
public:
    DataDir() { AdFreeDataDir(path()); }
};
