#pragma once
// The stocks library file, "format": "molvex-stocks": reading, checking and writing.

#include "chem/Components.h"
#include "fileio/AtomicFile.h"
#include "recipe/Stock.h"

#include <optional>
#include <string>

namespace molvex {

inline constexpr const char* kStocksFormat = "molvex-stocks";
inline constexpr int kStocksVersion = 1;

// Why a stocks file was refused: the file and the problem.
struct StocksFileError {
    std::string file;
    std::string problem;

    std::string Describe() const { return file + ": " + problem; }
};

// Reads the text of a stocks file named `file` (the name only labels the messages). The
// library is written only when the whole text is accepted. With a catalog, "contains" may
// name its components too (BAPTA, Sr); without one, only the built-in components and ions.
std::optional<StocksFileError> ParseStocks(const std::string& text, const std::string& file,
                                           StockLibrary& library,
                                           const ComponentCatalog* catalog = nullptr);

// Reads the stocks file at `path`; the library is written only when it is accepted.
std::optional<StocksFileError> ReadStocksFile(const std::string& path, StockLibrary& library,
                                              const ComponentCatalog* catalog = nullptr);

// The text of a stocks file holding `library`; ParseStocks reads it back unchanged.
std::string StocksText(const StockLibrary& library);

// Saves the library whole or leaves what was there (WriteFileAtomically).
std::optional<WriteFailure> WriteStocksFile(const std::string& path, const StockLibrary& library);

// The default library shipped with the program (recipe/data/default-stocks.json).
StockLibrary DefaultStocks();
// The text of that file, with the source of each of its numbers.
const char* DefaultStocksText();

} // namespace molvex
