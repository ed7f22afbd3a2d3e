// What a stand-in was asked to do, one entry a call ("name" or "name args").
#pragma once
#include <string>
#include <vector>

struct CallLog {
    std::vector<std::string> calls;

    void clear() { calls.clear(); }
    int count(const std::string& call) const
    {
        int n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }
};
