#pragma once

#include <string>

// A file of the stl-models corpus, e.g. stlModel("objects/bunny.bin.stl").
std::string stlModel(const std::string& relative);

// The schema file and the folder of the built seed databases.
std::string testSchemaFile();
std::string testSeedDir();

// A fresh, empty folder for one test's files, private to this test process.
std::string scratchDir(const std::string& name);

std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);
