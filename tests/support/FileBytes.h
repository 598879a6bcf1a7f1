#pragma once
// A test's files in and out as raw bytes, without any conversion.

#include <filesystem>
#include <string>

// Replaces the file with exactly these bytes.
void WriteBytes(const std::filesystem::path& p, const std::string& bytes);
// The whole file; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& p);
