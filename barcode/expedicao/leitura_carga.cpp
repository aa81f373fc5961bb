/*
 * Turns a scanner reading into a matched product and does the quantity arithmetic of the loading
 * conferences. Both classifiers trim the reading, run the local matchers in a fixed order and
 * return the first hit as a kind, an index into the caller's list and, for open-load weight
 * labels, the kilograms; a default LeituraCarga means nothing matched. The quantity checks compare
 * values rounded to four decimals. Only PartesGs1Carga keeps state, the parts read so far.
 */
#include "barcode/expedicao/leitura_carga.h"

#include <cmath>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

// The product whose code is the number `texto` holds, or -1.
int produtoPorCodigo(const QString &texto, const QList<ProdutoLeituraCarga> &produtos)
{
    bool ok = false;
    const qlonglong codigo = texto.toLongLong(&ok);
    if (!ok || codigo <= 0)
        return -1;
    for (int i = 0; i < produtos.size(); ++i) {
        bool okProd = false;
        // Both codes are compared as numbers, so the padded "001306" finds the product coded
        // "1306"; a product code that is not a number is passed over.
        if (produtos[i].codProd.trimmed().toLongLong(&okProd) == codigo && okProd)
            return i;
    }
    return -1;
}

int produtoPorBarras(const QString &leitura, const QList<ProdutoLeituraCarga> &produtos,
                     bool pacote)
{
    for (int i = 0; i < produtos.size(); ++i) {
        const QString barras = (pacote ? produtos[i].procodbarpe : produtos[i].procodbar).trimmed();
        // A product without this bar code is skipped, as a blank field is no match.
        if (!barras.isEmpty() && barras == leitura)
            return i;
    }
    return -1;
}

bool tamanhoDePeso(const QString &leitura)
{
    return leitura.size() == 12 || leitura.size() == 13;
}

double quatroCasas(double v)
{
    // Products such as 12 * 1.1 carry binary noise; rounding both sides of a comparison keeps a
    // quantity exactly on the limit inside it.
    return std::round(v * 10000.0) / 10000.0;
}

} // namespace

LeituraCarga ClassificaLeituraCargaAberta(const QString &leituraBruta,
                                          const QList<ProdutoLeituraCarga> &produtos)
{
    const QString leitura = leituraBruta.trimmed();
    if (leitura.isEmpty())
        return {};
    // Registered bar codes go before the positional rules, so one that starts with "2" or "000" is
    // not cut up as a weight or internal code.
    if (int i = produtoPorBarras(leitura, produtos, false); i >= 0)
        return {TipoLeituraCarga::Produto, i, 0};
    if (int i = produtoPorBarras(leitura, produtos, true); i >= 0)
        return {TipoLeituraCarga::Embalagem, i, 0};
    if (tamanhoDePeso(leitura) && leitura.startsWith(u'2')) {
        if (int i = produtoPorCodigo(leitura.mid(1, 6), produtos); i >= 0) {
            // Characters 8–9 the kilograms, 10–12 the grams.
            const int inteiro = leitura.mid(7, 2).toInt();
            const int milesimos = leitura.mid(9, 3).toInt();
            // "2001306015007" gives product 001306 and 1 + 500 / 1000 = 1.5 kg; a thirteenth
            // character is not read.
            return {TipoLeituraCarga::Peso, i, inteiro + milesimos / 1000.0};
        }
    }
    if (tamanhoDePeso(leitura) && leitura.startsWith(QLatin1String("000"))) {
        if (int i = produtoPorCodigo(leitura.mid(3), produtos); i >= 0)
            return {TipoLeituraCarga::CodigoInterno, i, 0};
    }
    return {};
}

LeituraCarga ClassificaLeituraCargaFaturada(const QString &leituraBruta,
                                            const QList<ProdutoLeituraCarga> &produtos)
{
    const QString leitura = leituraBruta.trimmed();
    if (leitura.isEmpty())
        return {};
    if (int i = produtoPorBarras(leitura, produtos, false); i >= 0)
        return {TipoLeituraCarga::Produto, i, 0};
    // Tried before the package code here, unlike the open load: "2130600150071" names product
    // 1306.
    if (tamanhoDePeso(leitura) && leitura.startsWith(u'2')) {
        if (int i = produtoPorCodigo(leitura.mid(1, 4), produtos); i >= 0)
            return {TipoLeituraCarga::Peso, i, 0};
    }
    if (int i = produtoPorBarras(leitura, produtos, true); i >= 0)
        return {TipoLeituraCarga::Embalagem, i, 0};
    return {};
}

bool ConferidoNaTolerancia(double qtd, double conferido, double percTolerancia)
{
    const double c = quatroCasas(conferido);
    // Both ends belong to the band: 12 at 10% accepts 10.8 to 13.2.
    return quatroCasas(qtd * (1 - percTolerancia / 100.0)) <= c &&
           c <= quatroCasas(qtd * (1 + percTolerancia / 100.0));
}

QString QuantidadeEmPacotes(double qtd, double pe, const QString &unid)
{
    if (pe > 0 && qtd >= pe) {
        // The binary quotient of a fractional package falls just short of the whole.
        const qint64 pacotes = qint64(std::floor(qtd / pe + 1e-9));
        const double resto = qtd - double(pacotes) * pe;
        // Drops a remainder too small to show, including the slightly negative one the 1e-9 can
        // leave.
        if (resto <= 0.0005)
            return u"%1 PE"_s.arg(pacotes);
        return u"%1 PE + %2 %3"_s.arg(pacotes).arg(resto, 0, 'f', 3).arg(unid.trimmed());
    }
    return u"%1 %2"_s.arg(qtd, 0, 'f', 3).arg(unid.trimmed());
}

bool LeituraCabeNoItem(double qtd, double conferido, double leitura, double percTolerancia,
                       bool exato)
{
    const double limite = exato ? qtd : qtd * (1 + percTolerancia / 100.0);
    return quatroCasas(conferido + leitura) <= quatroCasas(limite);
}

bool CodigoEtiquetaValido(const QString &codigo)
{
    if (codigo.size() != 38)
        return false;
    for (QChar c : codigo)
        if (!c.isDigit())
            return false;
    return true;
}

PartesGs1Carga::Resultado PartesGs1Carga::adiciona(const QString &parte)
{
    // A fourth part starts a new reading. Clearing before the duplicate test lets it equal a part
    // of the finished one.
    if (partes_.size() >= 3)
        partes_.clear();
    if (partes_.contains(parte))
        return Resultado::Repetida;
    partes_ << parte;
    return partes_.size() == 3 ? Resultado::Completa : Resultado::Aceita;
}

} // namespace tarvo::barcode
