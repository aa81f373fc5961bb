#pragma once

// How the loading conferences read what the scanner sends: pure functions over the reading and
// the products of the order on screen, so the windows and the handheld share one reading.

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::barcode {

// What a reading of the open-load conference names, in the order the rules are tried.
enum class TipoLeituraCarga {
    Nenhuma = -1,
    Produto = 0,       // the product's bar code
    Embalagem = 1,     // the bar code of its standard package
    Peso = 2,          // "2" + product (characters 2–7) + weight (8–12), 12 or 13 characters
    CodigoInterno = 3, // "000" + product code, 12 or 13 characters
};

// The product columns a reading is matched against.
struct ProdutoLeituraCarga {
    QString codProd;
    QString procodbar;
    QString procodbarpe;
};

struct LeituraCarga {
    TipoLeituraCarga tipo = TipoLeituraCarga::Nenhuma;
    int linha = -1;  // the matched product's index in the list
    double peso = 0; // kilograms carried by a weight reading
};

// The open-load conference: product bar code, package bar code, weight label (product in
// characters 2–7, compared as a number), internal code; the first that matches.
LeituraCarga ClassificaLeituraCargaAberta(const QString &leitura,
                                          const QList<ProdutoLeituraCarga> &produtos);

// The invoiced-load conference: product bar code, then a weight code naming the product by
// characters 2–5 (its weight is not used), then the package bar code.
LeituraCarga ClassificaLeituraCargaFaturada(const QString &leitura,
                                            const QList<ProdutoLeituraCarga> &produtos);

// Whether a conferred quantity lies in the product's tolerance band around the requested one
// (green in the grids; complete for the weight conference).
bool ConferidoNaTolerancia(double qtd, double conferido, double percTolerancia);

// A quantity as the conference grids show it: the whole packages of `pe` ("3 PE"), the rest in
// the unit ("2 PE + 0.500 KG"); below one package, or without one, the quantity in the unit.
// A quantity that is a whole number of fractional packages counts them all (0.3 in 0.1: 3 PE).
QString QuantidadeEmPacotes(double qtd, double pe, const QString &unid);

// Whether a reading of `leitura` still fits the item: a package (when `exato`) never above the
// requested quantity, any other reading up to the tolerance above it. Compared on values
// rounded to four decimals.
bool LeituraCabeNoItem(double qtd, double conferido, double leitura, double percTolerancia,
                       bool exato);

// Whether a text has the shape of a bar-code label code (38 digits). What the label holds is
// read from its record, never cut from the code.
bool CodigoEtiquetaValido(const QString &codigo);

// The three parts of a GS1-128 logistic label read one by one, in any order: a part equal to one
// already read is refused; the third completes the reading "part1|part2|part3".
class PartesGs1Carga {
public:
    enum class Resultado { Aceita, Repetida, Completa };
    Resultado adiciona(const QString &parte);
    QString leitura() const { return partes_.join(u'|'); }
    const QStringList &partes() const { return partes_; }
    void limpa() { partes_.clear(); }

private:
    QStringList partes_;
};

} // namespace tarvo::barcode
