// Element colour (CPK) and probe-inflated radius tables.
#pragma once
#include <map>
#include <string>
#include <vector>

class DataTables {
public:
    DataTables();
    virtual ~DataTables() = default;

    // Each getter returns a copy of its map, so a caller's tables stay unaffected by anything else
    // holding them.
    std::map<std::string, std::vector<float>> getColourList() const { return colourList; }
    std::map<std::string, float> getVDWRadii() const { return vdwRadii; }

private:
    std::map<std::string, std::vector<float>> colourList;
    std::map<std::string, float> vdwRadii;
};
