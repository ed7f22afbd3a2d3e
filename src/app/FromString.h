// Reads a number from the start of a text as a stream would, always with the point as decimal separator.
#pragma once
#include <ios>
#include <locale>
#include <sstream>
#include <string>

// True when a number was read, whatever follows it.
template <class T>
bool from_string(T& t, const std::string& s, std::ios_base& (*f)(std::ios_base&))
{
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    T value{};
    in >> f >> value;
    if (in.fail())
        return false;
    t = value;
    return true;
}
