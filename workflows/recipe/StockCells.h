#pragma once
// A stock as the rows of an editable table show it, and the table read back into a library
// with the same checks as a stocks file.

#include "recipe/StocksFile.h"

#include <optional>
#include <string>
#include <vector>

namespace molvex {

struct StockCells {
    std::string name;
    std::string contains; // "EGTA 100, K 200": entries and mM, comma-separated
    std::string purity;   // empty: 1
    std::string contaminantCaMM;
    bool ionicStrengthSalt = false;
    bool titrant = false;
    std::string molarMass; // g/mol, empty: none
    std::string solid;
    std::string formula;
    std::string molarMassSource;
    std::string notes;
    std::string finalMM; // empty: none
};

// How a column's cell is read: a text typed in, or a box checked.
enum class CellReading { Text, Check };

// One column of the stocks table: its heading, how its cell is read and the member of
// StockCells it shows. The window draws and reads its columns from this table alone.
struct StockColumn {
    const char* heading;
    CellReading reading;
    std::string StockCells::*text = nullptr; // a Text column's member
    bool StockCells::*check = nullptr;       // a Check column's member
};

inline constexpr StockColumn kStockColumns[] = {
    {"Name", CellReading::Text, &StockCells::name},
    {"Contains (mM)", CellReading::Text, &StockCells::contains},
    {"Purity", CellReading::Text, &StockCells::purity},
    {"Ca contamination (mM)", CellReading::Text, &StockCells::contaminantCaMM},
    {"IS salt", CellReading::Check, nullptr, &StockCells::ionicStrengthSalt},
    {"Titrant", CellReading::Check, nullptr, &StockCells::titrant},
    {"Molar mass (g/mol)", CellReading::Text, &StockCells::molarMass},
    {"Solid", CellReading::Text, &StockCells::solid},
    {"Formula", CellReading::Text, &StockCells::formula},
    {"Molar mass source", CellReading::Text, &StockCells::molarMassSource},
    {"Notes", CellReading::Text, &StockCells::notes},
    {"Final (mM)", CellReading::Text, &StockCells::finalMM},
};

// A cell as a table holds it: a text (empty in a Check column) and a check state (false in a
// Text column).
struct StockCell {
    std::string text;
    bool checked = false;
};

StockCell CellOf(const StockCells& row, const StockColumn& column);
void SetCell(StockCells& row, const StockColumn& column, const StockCell& cell);

StockCells CellsOf(const Stock& stock);

// The rows as a library, the ion charges kept from `ions`; the library is written only when
// every row is accepted. The error names the row or stock and the problem. With a catalog,
// "contains" may name its components, as in a stocks file read with it.
std::optional<StocksFileError> LibraryFromCells(const std::vector<StockCells>& rows,
                                                const std::vector<IonCharge>& ions,
                                                StockLibrary& library,
                                                const ComponentCatalog* catalog = nullptr);

} // namespace molvex
