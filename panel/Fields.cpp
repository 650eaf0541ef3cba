#include "panel/Fields.h"

namespace molvex {

std::optional<Field> FieldFromCode(std::string_view code) {
    for (const auto& info : kFields)
        if (info.code == code)
            return info.field;
    return std::nullopt;
}

} // namespace molvex
