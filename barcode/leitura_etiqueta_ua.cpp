/*
 * Chooses how a box label is read and turns scanned text or a scale weight into lots, dates,
 * weights and quantities. On the GS1 path, scans are assigned to three boxes, sorted by identifier
 * and, once in name;value form, gathered into one label. On the custom path, a layout's positions
 * cut the reading and its patterns decode each cut. The functions share no state, and bad input
 * comes back as text in recusa, so callers must test it before using the other values.
 */
#include "barcode/leitura_etiqueta_ua.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

ProcessoLeituraUA DefineProcessoLeitura(const QString &tipoFornecedor, int codProd,
                                        int tipoFabricante)
{
    const QString tipo = tipoFornecedor.trimmed();
    if (tipo == u"1"_s)
        return ProcessoLeituraUA::Gs1;
    if (tipo != u"2"_s)
        return ProcessoLeituraUA::Normal;
    // Tested before the manufacturer type, which therefore has no say without a product: "2", 0, 1
    // gives Personalizado, while "2", 10, 1 gives Gs1.
    if (codProd <= 0)
        return ProcessoLeituraUA::Personalizado;
    if (tipoFabricante == 1)
        return ProcessoLeituraUA::Gs1;
    if (tipoFabricante == 2 || tipoFabricante == 3)
        return ProcessoLeituraUA::Personalizado;
    return ProcessoLeituraUA::Normal;
}

int CaixaParaLeituraGs1(const std::array<QString, 3> &caixas, const QString &leitura)
{
    // Boxes are expected to fill from the left, as the search ends at the first empty one. With
    // "A" in box 0 only, a scan "A" gives -1 and "B" gives 1.
    for (int i = 0; i < 3; ++i) {
        if (!caixas[i].isEmpty()) {
            if (caixas[i] == leitura)
                return -1;
            continue;
        }
        return i;
    }
    return -2;
}

namespace {

// The reader's own order of identifiers: SSCC, GTIN, dates, weights, the rest.
int rankGs1(const QString &leitura)
{
    static const char16_t *const ordem[] = {u"00", u"01", u"11", u"15", u"30",
                                            u"31", u"33", u"70", u"10", u"37"};
    // Two characters cover whole families, so 3103 ranks with "31". An empty or one-character
    // reading matches nothing and ranks last.
    const QStringView ai = QStringView(leitura).left(2);
    for (int i = 0; i < int(std::size(ordem)); ++i)
        if (ai == QStringView(ordem[i]))
            return i;
    return int(std::size(ordem));
}

bool soDigitos(QStringView v)
{
    // QChar::isDigit also accepts digits of other scripts, hence the ASCII bound. The empty test
    // is needed because all_of is true on an empty range.
    return !v.isEmpty() && std::all_of(v.begin(), v.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
}

std::optional<double> numeroGs1(const QString &valor)
{
    bool ok = false;
    QString v = valor.trimmed();
    v.replace(u',', u'.');
    const double d = v.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

} // namespace

std::array<QString, 3> PRC_ERP_CODEBAR_ORDENA_GS1(const QString &PCODBAR1, const QString &PCODBAR2,
                                                  const QString &PCODBAR3)
{
    std::array<QString, 3> r{PCODBAR1, PCODBAR2, PCODBAR3};
    // Scans starting with 10, 01 and 3103 have ranks 8, 1 and 5, so they come out as 01, 3103, 10.
    std::stable_sort(r.begin(), r.end(),
                     [](const QString &a, const QString &b) { return rankGs1(a) < rankGs1(b); });
    return r;
}

QDate DataGs1(QStringView yymmdd)
{
    // The digit test comes first because toInt gives 0 for bad text. Impossible dates are left to
    // QDate: "250317" is 17 March 2025, "250230" is invalid.
    if (yymmdd.size() != 6 || !soDigitos(yymmdd))
        return {};
    return QDate(2000 + yymmdd.left(2).toInt(), yymmdd.mid(2, 2).toInt(), yymmdd.mid(4, 2).toInt());
}

DadosLeituraGs1 PreencheEtiquetaGS1(const QStringList &lidos)
{
    DadosLeituraGs1 d;
    const QString falha =
        u"Não foi possível realizar leitura dos dados GS1 128!Refaça o processo ou insira os dados manualmente."_s;
    for (const QString &lido : lidos) {
        for (const QString &par : lido.split(u'|')) {
            const qsizetype p = par.indexOf(u';');
            // Text without a semicolon is skipped, not refused. Only the first semicolon
            // separates, so later ones stay in the value.
            if (p < 0)
                continue;
            const QString nome = par.left(p);
            const QString valor = par.mid(p + 1);
            if (nome == u"cbGTIN"_s) {
                d.gtin = valor.trimmed();
            } else if (nome == u"cbPESO_LIQ"_s || nome == u"cbPESO_BRT"_s) {
                const std::optional<double> n = numeroGs1(valor);
                if (!n) {
                    // Reading stops here with the fields already found still set, so a filled
                    // field does not mean the label was accepted.
                    d.recusa = falha;
                    return d;
                }
                (nome == u"cbPESO_LIQ"_s ? d.pesoLiq : d.pesoBrt) = n;
            } else if (nome == u"cbDT_FABRIC"_s || nome == u"cbDT_VALIDADE"_s) {
                const QDate data = DataGs1(valor);
                if (!data.isValid()) {
                    d.recusa = falha;
                    return d;
                }
                (nome == u"cbDT_FABRIC"_s ? d.fabricacao : d.validade) = data;
            } else if (nome == u"cbLOTE_FORN"_s) {
                d.loteForn = valor.trimmed();
            }
        }
    }
    // Waits until all scans are read, since the lot or the date may come in a later one. 17 March
    // 2025 becomes lot "250317".
    if (d.loteForn.isEmpty() && d.fabricacao.isValid())
        d.loteForn = d.fabricacao.toString(u"yyMMdd"_s);
    return d;
}

QDate LeDataPadrao(QStringView valor, QStringView padrao)
{
    // Extra characters at the end are tolerated; the minimum length keeps every cut inside the
    // value.
    if (padrao.isEmpty() || valor.size() < padrao.size())
        return {};
    auto parte = [&](QStringView marca) -> int {
        // A mark's place in the pattern is its place in the value, so separators need no handling:
        // in "DD/MM/AAAA" the month is cut at offset 3.
        const qsizetype p = padrao.indexOf(marca);
        if (p < 0)
            return -1;
        const QStringView v = valor.mid(p, marca.size());
        return soDigitos(v) ? v.toInt() : -1;
    };
    // The long mark goes first because "AA" is also found inside "AAAA" and would read 2025 as 20,
    // giving 2020.
    int ano = parte(u"AAAA");
    if (ano < 0) {
        ano = parte(u"AA");
        if (ano >= 0)
            ano += 2000;
    }
    const int mes = parte(u"MM");
    const int dia = parte(u"DD");
    if (ano < 0 || mes < 0 || dia < 0)
        return {};
    return QDate(ano, mes, dia);
}

std::optional<double> LePesoPadrao(QStringView valor, QStringView padrao)
{
    const QStringView v = valor.trimmed();
    // A double preserves 15 significant decimal digits, so longer values are refused rather than
    // rounded.
    if (!soDigitos(v) || v.size() > 15)
        return std::nullopt;
    const qsizetype virgula = padrao.indexOf(u',');
    const qsizetype decimais = virgula < 0 ? 0 : std::min<qsizetype>(padrao.size() - virgula - 1, 9);
    const QString inteiro = v.size() > decimais ? v.left(v.size() - decimais).toString() : u"0"_s;
    // Short values are padded on the left: "5" with three decimals becomes fraction "005", or
    // 0.005.
    const QString fracao = v.size() > decimais ? v.right(decimais).toString()
                                               : QString(decimais - v.size(), u'0') + v.toString();
    bool ok = false;
    // The extra zero leaves a digit after the point when there are no decimals: "1250" becomes
    // "1250.0".
    const double d = (inteiro + u'.' + fracao + u'0').toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

namespace {

// The characters from `ini` to `fim` (from 1) of the reading; none when they lie outside it.
std::optional<QStringView> trecho(QStringView leitura, int ini, int fim)
{
    // Both ends are inclusive: 5 to 10 takes six characters and needs a reading of at least ten.
    if (ini < 1 || fim < ini || fim > leitura.size())
        return std::nullopt;
    return leitura.mid(ini - 1, fim - ini + 1);
}

QString invalida(const QString &campo)
{
    return u"Leitura Inválida para "_s + campo + u"!"_s + u"\r"_s +
           u"Tente novamente ou verifique a configuração da etiqueta customizada."_s;
}

bool leData(QStringView leitura, const QString &formato, int ini, int fim, std::optional<QDate> &saida)
{
    // True with saida left empty means there was nothing to read, so success alone does not
    // promise a value.
    if (formato.trimmed().isEmpty())
        return true;
    const std::optional<QStringView> v = trecho(leitura, ini, fim);
    const QDate d = v ? LeDataPadrao(*v, formato.trimmed()) : QDate();
    if (!d.isValid())
        return false;
    saida = d;
    return true;
}

bool lePeso(QStringView leitura, const QString &formato, int ini, int fim, std::optional<double> &saida)
{
    // The start position decides here, not the format: an empty format has no comma and reads
    // "1250" as 1250.
    if (ini < 1)
        return true;
    const std::optional<QStringView> v = trecho(leitura, ini, fim);
    const std::optional<double> p = v ? LePesoPadrao(*v, formato) : std::nullopt;
    if (!p)
        return false;
    saida = p;
    return true;
}

bool leTexto(QStringView leitura, int ini, int fim, std::optional<QString> &saida)
{
    if (ini < 1)
        return true;
    const std::optional<QStringView> v = trecho(leitura, ini, fim);
    if (!v)
        return false;
    // Copied to a QString because the view points into the caller's text.
    saida = v->trimmed().toString();
    return true;
}

} // namespace

LeituraEtiquetaCustom DecodificaEtiquetaCustom(const LayoutEtiquetaCustom &l, QStringView leituraBruta)
{
    LeituraEtiquetaCustom r;
    // Trimmed before anything is cut, so layout positions count from the first nonblank character.
    const QStringView leitura = leituraBruta.trimmed();
    if (leitura.size() > kTamanhoMaximoLeituraUA) {
        r.recusa = u"Leitura com mais de %1 caracteres!"_s.arg(kTamanhoMaximoLeituraUA);
        return r;
    }
    // The chain ends at the first field that fails, so recusa names just that one.
    if (!leData(leitura, l.dtFabricFormato, l.dtFabricIni, l.dtFabricFim, r.fabricacao))
        r.recusa = invalida(u"Data de Fabricação"_s);
    else if (!leData(leitura, l.dtValidFormato, l.dtValidIni, l.dtValidFim, r.validade))
        r.recusa = invalida(u"Data de Validade"_s);
    else if (!leTexto(leitura, l.loteFornIni, l.loteFornFim, r.loteForn))
        r.recusa = invalida(u"Lote Fornecedor"_s);
    else if (!lePeso(leitura, l.pesoLiqFormato, l.pesoLiqIni, l.pesoLiqFim, r.pesoLiq))
        r.recusa = invalida(u"Peso Líquido/Quantidade"_s);
    else if (!lePeso(leitura, l.pesoBrtFormato, l.pesoBrtIni, l.pesoBrtFim, r.pesoBrt))
        r.recusa = invalida(u"Peso Bruto"_s);
    else if (!leTexto(leitura, l.eanProdutoIni, l.eanProdutoFim, r.eanProduto))
        r.recusa = invalida(u"EAN Produto"_s);
    // A fresh result drops the fields read before the failure; a refusal carries no partial
    // values.
    if (!r.recusa.isEmpty())
        return LeituraEtiquetaCustom{.recusa = r.recusa};
    r.completar = !r.fabricacao || !r.validade || !r.pesoLiq || !r.eanProduto;
    return r;
}

ResultadoCapturaUA CalculaCapturaUA(const CapturaUA &c)
{
    ResultadoCapturaUA r;
    r.tara = c.tara > 0 ? c.tara : 0;
    r.taraInterna = c.taraInterna > 0 ? c.taraInterna : 0;
    r.peso = c.peso;
    // Compared in thousandths, the scale of the weights.
    const auto mil = [](double v) { return std::llround(v * 1000.0); };
    if (c.validaTolerancia) {
        const double referencia = c.pesoBrutoProduto * c.peQtd;
        // The weight is compared with the tares still in it. With 2 per unit, 10 units and 5
        // percent, the limit is 21.000: that passes and 21.001 is refused.
        if (mil(c.peso) > mil((1 + c.percTolMax / 100) * referencia)) {
            r.recusa = u"Peso obtido superior ao permitido. Etiqueta não gerada."_s;
            return r;
        }
        if (mil(c.peso) < mil((1 - c.percTolMin / 100) * referencia)) {
            r.recusa = u"Peso obtido abaixo do permitido. Etiqueta não gerada."_s;
            return r;
        }
    }
    // Subtracting whole thousandths avoids binary residue: 12.5 less tares of 0.3 and 0.2 is 12500
    // - 500, exactly 12.
    r.qtd = c.qtdPorPeso ? double(mil(c.peso) - mil(r.tara + r.taraInterna)) / 1000.0 : c.peQtd;
    // Also catches a PE_QTD of zero when the quantity does not come from the weight.
    if (mil(r.qtd) <= 0) {
        r.recusa = u"Peso Balança - Peso Tara menor que zero. Confira informações de tara e cadastro de peso"
                   " da embalagem."_s;
        r.tipo = u"E"_s;
    }
    return r;
}

} // namespace tarvo::barcode
