#pragma once
// The bundled catalog files as the page holds them, in the order the command line reads
// them (by file name).

#include <string_view>
#include <vector>

namespace molvex {

struct CatalogText {
    std::string_view name; // the file's name, as --list-components names it
    std::string_view text;
};

const std::vector<CatalogText>& BundledCatalogTexts();

} // namespace molvex
