/*
 * Turns the UTF-16 XML profile text into a ProfileSettings. The text is first narrowed to ASCII,
 * then a small recursive-descent Parser builds an Element tree, which is walked along the fixed
 * path profile, streamconfig, wmmediatype, videoinfoheader, bitmapinfoheader. The number, text and
 * guid helpers copy attributes from that path into the fields. Any malformed text, missing
 * required attribute or out-of-range value gives E_INVALID_PROFILE, and out is written only on
 * success.
 */
#include "platform/media/Profile.h"

#include <charconv>
#include <memory>
#include <vector>

namespace wm {

namespace {

// Just enough XML for a profile: elements with quoted attributes, no text, no entities.
struct Element {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<Element> children;

    const std::string* attribute(std::string_view key) const
    {
        for (const auto& [k, v] : attributes)
            if (k == key)
                return &v;
        return nullptr;
    }
    // Returns null both when no child has the name and when two or more do, so a duplicated
    // element breaks the lookup path exactly as a missing one does.
    const Element* child(std::string_view key) const
    {
        const Element* found = nullptr;
        for (const Element& c : children)
            if (c.name == key) {
                if (found)
                    return nullptr; // a second one is not ours to pick from
                found = &c;
            }
        return found;
    }
};

class Parser {
public:
    explicit Parser(std::string_view text) : s(text) {}

    // Exactly one root element with only blanks around it is accepted; any trailing text makes at
    // stop short of the end and the parse fail.
    bool document(Element* root)
    {
        skipBlanks();
        if (!element(root, 0))
            return false;
        skipBlanks();
        return at == s.size();
    }

private:
    std::string_view s;
    size_t at = 0;

    static bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool nameChar(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == ':' || c == '.';
    }
    void skipBlanks()
    {
        while (at < s.size() && blank(s[at]))
            ++at;
    }
    bool take(char c)
    {
        if (at < s.size() && s[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    bool name(std::string* out)
    {
        size_t begin = at;
        while (at < s.size() && nameChar(s[at]))
            ++at;
        *out = std::string(s.substr(begin, at - begin));
        // An empty name fails, though out is still overwritten with the empty string.
        return at > begin;
    }

    bool element(Element* e, int depth)
    {
        // Depth starts at 0 for the root and anything deeper than 16 fails, so nesting is bounded
        // at 17 levels and recursion cannot run away on hostile text.
        if (depth > 16 || !take('<') || !name(&e->name))
            return false;
        for (;;) {
            // An attribute must follow a blank: in <a b="1"c="2"> the second attribute has no
            // blank before it and the element fails.
            bool spaced = at < s.size() && blank(s[at]);
            skipBlanks();
            // A '/' must be followed at once by '>', giving a self-closed element with no
            // children.
            if (take('/'))
                return take('>');
            if (take('>'))
                break;
            std::string key, value;
            if (!spaced || !name(&key) || !take('=') || !take('"'))
                return false;
            size_t begin = at;
            // Scanning stops at '<' or '&' as well as at the quote, so a value holding either of
            // them then fails the closing-quote check.
            while (at < s.size() && s[at] != '"' && s[at] != '<' && s[at] != '&')
                ++at;
            if (!take('"'))
                return false;
            // After take('"') the position is one past the closing quote, hence the -1: for x="ab"
            // with 'a' at 3, at becomes 6 and the length is 6-1-3 = 2.
            value = std::string(s.substr(begin, at - 1 - begin));
            // A repeated attribute name rejects the whole element.
            if (e->attribute(key))
                return false;
            e->attributes.emplace_back(std::move(key), std::move(value));
        }
        for (;;) {
            skipBlanks();
            // Inside an element only child elements or the matching close tag may appear; text
            // content fails because element() needs a '<'.
            if (s.substr(at, 2) == "</") {
                at += 2;
                std::string closing;
                if (!name(&closing) || closing != e->name)
                    return false;
                skipBlanks();
                return take('>');
            }
            e->children.emplace_back();
            if (!element(&e->children.back(), depth + 1))
                return false;
        }
    }
};

// A missing attribute passes unless required, leaving *out at its default. from_chars must consume
// the whole value, so "", "12x", "+5", "-1" for an unsigned field, or a value that overflows T all
// fail.
template <class T>
bool number(const Element& e, std::string_view key, T* out, bool required = false)
{
    const std::string* v = e.attribute(key);
    if (!v)
        return !required;
    const char* end = v->data() + v->size();
    auto [p, ec] = std::from_chars(v->data(), end, *out);
    return ec == std::errc() && p == end;
}

// Never fails; a missing attribute leaves *out unchanged.
bool text(const Element& e, std::string_view key, std::string* out)
{
    if (const std::string* v = e.attribute(key))
        *out = *v;
    return true;
}

// Unlike number and text, a missing GUID attribute fails.
bool guid(const Element& e, std::string_view key, Guid* out)
{
    const std::string* v = e.attribute(key);
    if (!v)
        return false;
    std::optional<Guid> g = parseGuid(*v);
    if (!g)
        return false;
    *out = *g;
    return true;
}

} // namespace

HResult parseProfile(std::u16string_view profileText, ProfileSettings* out)
{
    if (!out)
        return E_POINTER;
    std::string narrow;
    narrow.reserve(profileText.size());
    // A NUL or any unit above 0x7F rejects the whole text, so every char of narrow equals its
    // UTF-16 unit.
    for (char16_t c : profileText) {
        if (c == 0 || c > 0x7F)
            return E_INVALID_PROFILE;
        narrow.push_back(char(c));
    }
    Element root;
    if (!Parser(narrow).document(&root) || root.name != "profile")
        return E_INVALID_PROFILE;

    ProfileSettings p;
    const Element* stream = root.child("streamconfig");
    const Element* props = stream ? stream->child("videomediaprops") : nullptr;
    const Element* mediaType = stream ? stream->child("wmmediatype") : nullptr;
    const Element* info = mediaType ? mediaType->child("videoinfoheader") : nullptr;
    const Element* bmi = info ? info->child("bitmapinfoheader") : nullptr;
    // The root must hold the stream element and nothing else; bmi is null when any link of the
    // path is missing or repeated.
    if (!bmi || root.children.size() != 1)
        return E_INVALID_PROFILE;

    // Read as an int so that any nonzero value, say "2", sets vbrEnabled.
    int vbr = 0;
    // The && chain stops at the first failing attribute; p is then dropped, so the partly filled
    // fields never reach out. Without videomediaprops, maxKeyFrameSpacing and quality stay 0.
    bool ok = number(root, "version", &p.version) && text(root, "name", &p.name) &&
              guid(*stream, "majortype", &p.majorType) && number(*stream, "streamnumber", &p.streamNumber) &&
              text(*stream, "streamname", &p.streamName) && text(*stream, "inputname", &p.inputName) &&
              number(*stream, "bitrate", &p.bitrate) && number(*stream, "bufferwindow", &p.bufferWindow) &&
              text(*stream, "rfc1766langid", &p.language) && number(*stream, "vbrenabled", &vbr) &&
              number(*stream, "vbrquality", &p.vbrQuality) &&
              (!props || (number(*props, "maxkeyframespacing", &p.maxKeyFrameSpacing) &&
                          number(*props, "quality", &p.quality))) &&
              guid(*mediaType, "subtype", &p.subtype) && number(*info, "avgtimeperframe", &p.avgTimePerFrame, true) &&
              number(*bmi, "biwidth", &p.width, true) && number(*bmi, "biheight", &p.height, true) &&
              number(*bmi, "bibitcount", &p.bitCount) && text(*bmi, "bicompression", &p.compression);
    p.vbrEnabled = vbr != 0;
    // A frame time of 0 or less, a vbrQuality above 100, or a size encodableSize refuses all
    // reject the profile.
    if (!ok || p.majorType != MEDIATYPE_Video || p.vbrQuality > 100 || p.avgTimePerFrame <= 0 ||
        !encodableSize(p.width, p.height))
        return E_INVALID_PROFILE;
    // WMV2 stands in for version 3, which FFmpeg cannot encode.
    if (p.subtype != MEDIASUBTYPE_WMV3 && p.subtype != MEDIASUBTYPE_WMV2)
        return E_INVALID_PROFILE;
    *out = std::move(p);
    return S_OK;
}

} // namespace wm
