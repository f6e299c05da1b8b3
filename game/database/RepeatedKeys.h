#pragma once

#include "database/values/DataContext.h"
#include "foundation/containers/Array2D.h"

#include <cstdint>
#include <string>
#include <unordered_map>

// A table's lookups return the first record of a name, so a later record
// of the same name is never found: each such record is reported with the
// record that hides it, and the game plays on with the first.
template <class Record, class KeyOf>
void warnRepeatedKeys(const Array2D<Record>& records, const char* path, const char* problem, KeyOf keyOf)
{
    std::unordered_map<std::string, int32_t> first;
    first.reserve(static_cast<size_t>(records.count()));
    for (int32_t i = 0; i < records.count(); ++i) {
        const std::string key = keyOf(*records.element(i));
        const auto [at, added] = first.emplace(key, i);
        if (!added) {
            DataContext::set(path, i);
            DataContext::warn((std::string(problem) + " " + std::to_string(at->second) + " has already:").c_str(),
                              key.c_str());
        }
    }
    DataContext::clear();
}

// The same for the record's full name.
template <class Record>
void warnRepeatedNames(const Array2D<Record>& records, const char* path)
{
    warnRepeatedKeys(records, path, "a name that the record",
                     [](const Record& record) { return std::string(record.fullName.text()); });
}
