#pragma once

// The eight fixed-width records of the accounting integration file, as field tables: Prosoft
// simple entry (LC1, 448), its batch header (448) and batch line (LC2, 293), DataPlus (146),
// Prosis (333), Folhamatic (342), Cuca Fresca (294) and Contimatic (332). Each is checked at
// its first use to cover its width exactly.
//
// Field formats of the outside systems, on top of the record's own fill and cut rules:
//   Zero n.d  a number in fixed notation, "." before d decimals, zero-filled on the left;
//             a negative value writes zero; a value that needs more room, or is no number,
//             is refused (never cut, never widened);
//   cents     the amount rounded to the cent, as digits.

#include "framework/records/record_layout.h"

#include <QString>
#include <QVariant>

namespace tarvo::taxbooks {

const records::RecordLayout &LayoutProsoftLC1();
const records::RecordLayout &LayoutProsoftCabecalho();
const records::RecordLayout &LayoutProsoftLC2();
const records::RecordLayout &LayoutDataPlus();
const records::RecordLayout &LayoutProsis();
const records::RecordLayout &LayoutFolhamatic();
const records::RecordLayout &LayoutCucaFresca();
const records::RecordLayout &LayoutContimatic();

// The amount rounded to two decimals by ArredondaValor; a negative one is zero.
double ValorIntegracao(const QVariant &value);

// Zero n.d of a value (see above) for a field of `largura` characters (n, plus one when
// d > 0). Throws tarvo::Error naming `campo` and `linha` (the record's line in the file) when
// the value is no number or needs more room.
QString FormataZero(const QVariant &value, int decimais, int largura, const QString &campo,
                    int linha);

// The amount with "," before two decimals, grouped by "." in thousands when `agrupa`:
// 1234.56 gives "1234,56" or "1.234,56".
QString FormataValorVirgula(const QVariant &value, bool agrupa);

} // namespace tarvo::taxbooks
