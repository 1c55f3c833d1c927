// The clickable areas of an exported diagram image: one per box with
// attachments, at the box's rectangle in the image's coordinates (canvas
// units from the image's origin, unscaled), and the map element written
// from them, with every text escaped and only harmless links let through.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class IMAGE_MAP_AREA {
public:
    IMAGE_MAP_AREA(int32_t left, int32_t top, int32_t right, int32_t bottom, std::string attachments)
        : left(left), top(top), right(right), bottom(bottom), attachments(std::move(attachments))
    {
    }

    // The page of the grid (A pages across, pages of W by H) that holds the
    // top-left corner, from 1; stored and returned.
    int32_t PageNumber(int32_t pagesAcross, int32_t pageWidth, int32_t pageHeight);
    // The link of the box: the first field of the attachments entry that
    // counts, "http://" put before an address starting "www".
    std::string Link() const;

    int32_t left, top, right, bottom;
    std::string attachments;
    int32_t pageNumber = 0;
};

// One record of areas per produced image, in image order.
class PAGE_LINK_LIST {
public:
    void DeleteAll() { records.clear(); }
    std::vector<std::vector<IMAGE_MAP_AREA>> records;
};

// The link names a diagram file to export beside the pages: its name ends
// in ".kvm" (in any case) and it is a file, not an address on the web or a
// name that only has ".kvm" inside it.
bool IsDiagramLink(const std::string &link);
// Text safe inside HTML element content and double-quoted attributes.
std::string HtmlEscape(const std::string &text);
// The link as an href, or empty when it must not be one: a scheme other
// than http, https, ftp, mailto or file (javascript:, data:, vbscript:, ...)
// is refused, with control characters and blanks inside the scheme seen
// through as a browser would.
std::string SafeHref(const std::string &link);
// <map name="..."> with an <area> per area that has a safe link.
std::string ImageMapHtml(const std::string &mapName, const std::vector<IMAGE_MAP_AREA> &areas);
