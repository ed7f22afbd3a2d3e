// Text helpers shared by the reader, the atom record, the residue searches and the writers.
#pragma once
#include <locale>
#include <string>

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/trim.hpp>

// White space removed from both ends, as the classic "C" locale defines it, whatever the process locale is.
inline std::string trimWhiteSpace(const std::string& s)
{
    // Most texts have nothing to trim: no locale work for them.
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    if (s.empty() || (!space(s.front()) && !space(s.back())))
        return s;
    return boost::algorithm::trim_copy_if(s, boost::algorithm::is_space(std::locale::classic()));
}
