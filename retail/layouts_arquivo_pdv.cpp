/*
 * Turns product rows and other record rows into the lines of a register's file, in layout "C", "A"
 * or "U". For C and A, a LeitorProdutoLayoutPdv maps a row to a ProdutoLayoutPdv and
 * ArquivoPdv::produto places its values in a fixed-position record; for U, linhaU writes a row's
 * columns straight out, padded to widths taken from their declared types. Lines gather in
 * `conteudo_`, each ended by CR LF. Without a destination they stay there and linhas() splits them
 * again; with one, descarrega passes them on to the file and conclui must come last. In layout A,
 * encerraProdutos follows the last product.
 */
#include "retail/layouts_arquivo_pdv.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/records/delimited_record.h"
#include "framework/records/text_record.h"

#include <QDateTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace tarvo::retail {

using namespace Qt::StringLiterals;
using records::TextField;
using records::TextKind;

namespace {

// Criare product line; the NCM field only with the tax-burden law.
std::vector<TextField> camposC(bool ncm)
{
    // Each entry gives name, first position (from 1), length and kind, sometimes with a constant.
    // The fields touch: PROCOD takes 1 to 13, so the next starts at 14. ArquivoPdv::produto
    // supplies its values by position in this list, unnamed fields included, so adding or moving a
    // field means changing that list too.
    std::vector<TextField> f{
        {"PROCOD", 1, 13, TextKind::Name},       {"", 14, 4, TextKind::Zeros, "0000"},
        {"PRODES", 18, 24, TextKind::Name},      {"PROVEN", 42, 10, TextKind::Zeros},
        {"PROUND", 52, 2, TextKind::Text},       {"PROALI", 54, 2, TextKind::Text},
        {"", 56, 10, TextKind::Zeros, "0"},      {"PROCODINT", 66, 6, TextKind::Zeros},
        {"", 72, 40, TextKind::Text},            {"", 112, 30, TextKind::Text},
        {"", 142, 1, TextKind::Text},            {"", 143, 10, TextKind::Zeros, "0"},
        {"PRODES_COMPLETA", 153, 50, TextKind::Name},     {"", 203, 6, TextKind::Zeros, "0"},
        {"", 209, 8, TextKind::Text, "00/00/00"}, {"", 217, 8, TextKind::Text, "00/00/00"},
        {"ESTOQUE", 225, 10, TextKind::Zeros},   {"", 235, 1, TextKind::Text, "T"},
        {"", 236, 1, TextKind::Text, "T"},
    };
    // The extra field takes 237 to 244, which is why layoutC gives 244 as the length with it and
    // 236 without.
    if (ncm)
        f.push_back({"PRONCM", 237, 8, TextKind::Zeros});
    return f;
}

// Avance "PRD" line; the internal code again at the end for layout version 2.2.
std::vector<TextField> camposA(bool versao22)
{
    // The order of the entries fixes the indexes used in ArquivoPdv::produto: LINHA is value 1,
    // PROALI 6, DESCR_IMP 13, PRONCM 15 and PROORIGEM_MERC 22.
    std::vector<TextField> f{
        {"", 1, 3, TextKind::Text, "PRD"},      {"LINHA", 4, 6, TextKind::Zeros},
        {"PROCODINT", 10, 8, TextKind::Zeros},  {"PROCOD", 18, 14, TextKind::Name},
        {"PRODES", 32, 40, TextKind::Name},     {"PROUND", 72, 2, TextKind::Text},
        {"PROALI", 74, 4, TextKind::Text},      {"PROVEN", 78, 11, TextKind::Zeros},
        {"PROVRCUSTO", 89, 11, TextKind::Zeros}, {"PROVRCUSTO_2", 100, 11, TextKind::Zeros},
        {"", 111, 4, TextKind::Zeros, "0"},     {"", 115, 100, TextKind::Text},
        {"", 215, 80, TextKind::Text},          {"DESCR_IMP", 295, 24, TextKind::Name},
        {"", 319, 15, TextKind::Text},          {"PRONCM", 334, 12, TextKind::Text},
        {"", 346, 12, TextKind::Zeros, "0"},    {"", 358, 24, TextKind::Text},
        {"", 382, 14, TextKind::Text},          {"", 396, 100, TextKind::Text},
        {"", 496, 6, TextKind::Text},           {"", 502, 1, TextKind::Text, "0"},
        {"PROORIGEM_MERC", 503, 1, TextKind::Text},
    };
    // Becomes value 23 and takes 504 to 509, hence the length of 509 in layoutA against 503 for
    // the other versions.
    if (versao22)
        f.push_back({"PROCODINT_V22", 504, 6, TextKind::Zeros});
    return f;
}

// Both forms are built once, on first use, and then shared by all files; the reference stays valid
// for the rest of the run.
const records::TextRecordLayout &layoutC(bool ncm)
{
    static const records::TextRecordLayout com(u"Criare"_s, 244, camposC(true));
    static const records::TextRecordLayout sem(u"Criare"_s, 236, camposC(false));
    return ncm ? com : sem;
}

const records::TextRecordLayout &layoutA(bool versao22)
{
    static const records::TextRecordLayout v22(u"Avance"_s, 509, camposA(true));
    static const records::TextRecordLayout outro(u"Avance"_s, 503, camposA(false));
    return versao22 ? v22 : outro;
}

// Writes the digits backwards from the end of a local buffer and appends them in one go, without a
// temporary text. 24 places are enough for the 19 digits and sign of a 64-bit number.
void acrescentaInteiro(QString &linha, qint64 valor)
{
    char16_t digitos[24];
    char16_t *fim = digitos + 24;
    char16_t *d = fim;
    const bool negativo = valor < 0;
    // Negating in unsigned arithmetic also holds for the smallest 64-bit value, whose positive
    // counterpart does not fit in qint64.
    quint64 resto = negativo ? 0 - quint64(valor) : quint64(valor);
    // The test comes after the first digit, so that 0 is written as "0" and not as nothing.
    do {
        *--d = char16_t(u'0' + resto % 10);
        resto /= 10;
    } while (resto != 0);
    if (negativo)
        *--d = u'-';
    linha.append(QStringView(d, fim - d));
}

// As QString::number(valor), in place of `texto` with its room kept: the numbers of an "A" line
// are made again for each of a hundred thousand products.
void poeInteiro(QString &texto, qint64 valor)
{
    texto.resize(0);
    acrescentaInteiro(texto, valor);
}

// Hundredths without separator; a negative value counts as 0.
QString centesimos(double valor)
{
    return QString::number(std::max<qint64>(EmCentavos(valor), 0));
}

// Gives the code that the layout uses for a rate: 18 is "03" in C and "1800" in A, while 0 and 98
// share one code in both. A rate outside the table throws, so a product is not written with a
// made-up tax code.
QString codigoIcms(int aliquota, bool avance)
{
    struct Codigo {
        int aliquota;
        QString criare;
        QString avance;
    };
    static const Codigo codigos[] = {{7, u"01"_s, u"0700"_s},  {12, u"02"_s, u"1200"_s},
                                     {18, u"03"_s, u"1800"_s}, {25, u"04"_s, u"2500"_s},
                                     {97, u"12"_s, u"N"_s},    {98, u"11"_s, u"I"_s},
                                     {0, u"11"_s, u"I"_s},     {99, u"10"_s, u"F"_s}};
    for (const Codigo &c : codigos)
        if (c.aliquota == aliquota)
            return avance ? c.avance : c.criare;
    throw Error(u"A alíquota de ICMS %1 (campo PROALI) não tem código no layout %2."_s.arg(aliquota)
                    .arg(avance ? u"A"_s : u"C"_s));
}

// The basis of a "U" column's width, from its declared type and not from the data, so it is the
// same on every line. A decimal of precision 15 gives 16; one without a precision gives 10.
int larguraExibicao(const db::DeclaredColumn &c)
{
    switch (c.kind) {
    case db::DeclaredKind::VarText:
    case db::DeclaredKind::FixedText:
    case db::DeclaredKind::WideText:
        return c.length;
    case db::DeclaredKind::Decimal:
        return c.precision > 0 ? c.precision + 1 : 10;
    case db::DeclaredKind::BigInteger:
        return 15;
    case db::DeclaredKind::DateTime:
        return 18;
    case db::DeclaredKind::Boolean:
        return 5;
    default:
        return 10;
    }
}

// The column's declared kind decides the text, not the type that the value happens to have.
// Numbers take a decimal comma, and booleans are the words True and False.
QString textoU(const db::DeclaredColumn &c, const QVariant &v)
{
    switch (c.kind) {
    case db::DeclaredKind::Decimal:
        return QString::number(v.toDouble(), 'f', c.scale).replace(u'.', u',');
    case db::DeclaredKind::Float:
        return QString::number(v.toDouble(), 'g', 15).replace(u'.', u',');
    case db::DeclaredKind::Integer:
    case db::DeclaredKind::BigInteger:
        return QString::number(v.toLongLong());
    case db::DeclaredKind::DateTime:
        return v.toDateTime().toString(u"dd/MM/yyyy hh:mm:ss"_s);
    case db::DeclaredKind::Boolean:
        return v.toBool() ? u"True"_s : u"False"_s;
    default:
        return v.toString();
    }
}

} // namespace

// Rebuilds the QVariant that the field stands for. The null is a typed one: isNull() holds for it,
// yet it still converts to an empty text or to 0. Inteiro and Grande share one member and differ
// only in the type they return.
QVariant CampoPdv::comoValor() const
{
    switch (tipo) {
    case Nulo:
        return QVariant(QMetaType::fromType<QString>());
    case Texto:
        return QVariant(texto);
    case Numero:
        return QVariant(numero);
    case Inteiro:
        return QVariant(int(inteiro));
    case Grande:
        return QVariant(qlonglong(inteiro));
    case Valor:
        break;
    }
    return valor;
}

// This and the readers below take the member directly when the field already has the asked type
// and go through comoValor otherwise, so conversions follow QVariant's own rules.
QString CampoPdv::comoTexto() const
{
    return tipo == Texto ? texto : comoValor().toString();
}

double CampoPdv::comoNumero() const
{
    return tipo == Numero ? numero : comoValor().toDouble();
}

qint64 CampoPdv::comoInteiro() const
{
    return tipo == Inteiro || tipo == Grande ? inteiro : comoValor().toLongLong();
}

// Grande is left to the conversion by QVariant and not cut to an int here.
int CampoPdv::comoInt() const
{
    return tipo == Inteiro ? int(inteiro) : comoValor().toInt();
}

// Reads one row by way of a row set holding only that row. A row number out of range leaves the
// set empty and gives a default product, though the columns are still looked up.
ProdutoLayoutPdv ProdutoLayoutPdv::daLinha(const db::RowSet &rows, qsizetype row)
{
    db::RowSet uma;
    uma.columns = rows.columns;
    if (row >= 0 && row < rows.size())
        uma.rows = {rows.rows[row]};
    return produtosLayoutPdv(uma).value(0);
}

namespace {

// The names of the columns a product line reads, in ProdutoLayoutPdv's order.
constexpr const char *nomesRotina[] = {"PROCOD",    "PRODES",         "PROVEN",   "PROVRCUSTO",
                                       "PROUND",    "PROALI",         "PROCODINT", "DESCR_IMP",
                                       "PRONCM",    "PROORIGEM_MERC", "ESTOQUE"};
// Position by position the same fields as `nomesRotina`, under the names used by the other query:
// entry 0 is the bar code in both, entry 5 the ICMS rate. The constructor below reads both arrays
// by index, so they must change together.
constexpr const char *nomesConsulta[] = {"PROCODBAR", "DESCRICAO", "VR_VENDA", "VR_COMPRA",
                                         "UNID",      "ICMS",      "COD_PROD", "DESCR_IMP",
                                         "NBM",       "ORIG_MERC", "ESTOQUE"};

} // namespace

// Resolves the column names to indexes once, so that reading a row needs no search by name. The
// first seven columns are required; the last four may be absent, and a negative index is then read
// as an empty text or 0.
LeitorProdutoLayoutPdv::LeitorProdutoLayoutPdv(const db::RowSet &colunas, const char *const *n)
{
    const auto obrigatoria = [&](const char *c) {
        return colunas.requireColumn(QString::fromLatin1(c));
    };
    const auto opcional = [&](const char *c) {
        return colunas.columnIndex(QString::fromLatin1(c));
    };
    procod_ = obrigatoria(n[0]);
    prodes_ = obrigatoria(n[1]);
    proven_ = obrigatoria(n[2]);
    custo_ = obrigatoria(n[3]);
    pround_ = obrigatoria(n[4]);
    proali_ = obrigatoria(n[5]);
    codint_ = obrigatoria(n[6]);
    descr_ = opcional(n[7]);
    ncm_ = opcional(n[8]);
    origem_ = opcional(n[9]);
    estoque_ = opcional(n[10]);
}

LeitorProdutoLayoutPdv LeitorProdutoLayoutPdv::daRotina(const db::RowSet &colunas)
{
    return LeitorProdutoLayoutPdv(colunas, nomesRotina);
}

// The two switches take effect in le(): `avance` drops short bar codes, and `descricaoAbreviada`
// counts only when `avance` is set too.
LeitorProdutoLayoutPdv LeitorProdutoLayoutPdv::daConsulta(const db::RowSet &colunas, bool avance,
                                                          bool descricaoAbreviada)
{
    LeitorProdutoLayoutPdv le(colunas, nomesConsulta);
    le.avance_ = avance;
    le.descricaoAbreviada_ = descricaoAbreviada;
    return le;
}

namespace {

// A row's value as the product reader takes it, or that of a null past its end.
QString textoEm(const QVariantList &l, qsizetype c)
{
    // The lower bound covers an optional column that was not found, the upper one a row shorter
    // than its columns. The overloads for LinhaPdv below keep the same rule, so le() treats both
    // kinds of row alike.
    return c >= 0 && c < l.size() ? l[c].toString() : QString();
}
double numeroEm(const QVariantList &l, qsizetype c)
{
    return c >= 0 && c < l.size() ? l[c].toDouble() : 0.0;
}
qint64 inteiroEm(const QVariantList &l, qsizetype c)
{
    return c >= 0 && c < l.size() ? l[c].toLongLong() : 0;
}
int intEm(const QVariantList &l, qsizetype c)
{
    return c >= 0 && c < l.size() ? l[c].toInt() : 0;
}
QString textoEm(const LinhaPdv &l, qsizetype c)
{
    return c >= 0 && c < l.size() ? l[c].comoTexto() : QString();
}
double numeroEm(const LinhaPdv &l, qsizetype c)
{
    return c >= 0 && c < l.size() ? l[c].comoNumero() : 0.0;
}
qint64 inteiroEm(const LinhaPdv &l, qsizetype c)
{
    return c >= 0 && c < l.size() ? l[c].comoInteiro() : 0;
}
int intEm(const LinhaPdv &l, qsizetype c)
{
    return c >= 0 && c < l.size() ? l[c].comoInt() : 0;
}

} // namespace

// One body for both row types: the overloads of textoEm, numeroEm, inteiroEm and intEm are picked
// by the type of `l`, so a field added here must be readable from either.
template <typename Linha> ProdutoLayoutPdv LeitorProdutoLayoutPdv::le(const Linha &l) const
{
    ProdutoLayoutPdv p;
    p.procod = textoEm(l, procod_);
    p.prodes = textoEm(l, prodes_);
    p.proven = numeroEm(l, proven_);
    p.provrcusto = numeroEm(l, custo_);
    p.pround = textoEm(l, pround_);
    p.proali = intEm(l, proali_);
    p.procodint = inteiroEm(l, codint_);
    p.descrImp = textoEm(l, descr_);
    p.proncm = textoEm(l, ncm_);
    p.proorigemMerc = textoEm(l, origem_);
    p.estoque = numeroEm(l, estoque_);
    if (avance_) {
        // The register reads a code under 8 characters as none.
        if (p.procod.trimmed().size() < 8)
            p.procod.clear();
        if (descricaoAbreviada_)
            p.prodes = p.descrImp;
    }
    return p;
}

ProdutoLayoutPdv LeitorProdutoLayoutPdv::operator()(const QVariantList &linha) const
{
    return le(linha);
}

ProdutoLayoutPdv LeitorProdutoLayoutPdv::operator()(const LinhaPdv &linha) const
{
    return le(linha);
}

// The columns are looked up even when there are no rows, so a missing required column is noticed
// with an empty result too.
QList<ProdutoLayoutPdv> produtosLayoutPdv(const db::RowSet &rows)
{
    const LeitorProdutoLayoutPdv le = LeitorProdutoLayoutPdv::daRotina(rows);
    QList<ProdutoLayoutPdv> produtos;
    produtos.reserve(rows.size());
    for (const QVariantList &l : rows.rows)
        produtos << le(l);
    return produtos;
}

QList<ProdutoLayoutPdv> produtosLayoutConsultaPdv(const db::RowSet &rows, bool avance,
                                                  bool descricaoAbreviada)
{
    const LeitorProdutoLayoutPdv le =
        LeitorProdutoLayoutPdv::daConsulta(rows, avance, descricaoAbreviada);
    QList<ProdutoLayoutPdv> produtos;
    produtos.reserve(rows.size());
    for (const QVariantList &l : rows.rows)
        produtos << le(l);
    return produtos;
}

// The layout is compared without regard to case or outer blanks, so " c" is accepted as C;
// anything but U, C or A is refused here, before a line is made. An empty `destino` means that the
// lines are kept in memory.
ArquivoPdv::ArquivoPdv(const QString &tipoLayout, const QString &versaoLayout,
                       bool leiTransparencia, const QString &destino)
    : layout_(tipoLayout.trimmed().toUpper()), versao_(versaoLayout.trimmed()),
      leiTransparencia_(leiTransparencia), destino_(destino)
{
    if (layout_ != u"U"_s && layout_ != u"C"_s && layout_ != u"A"_s)
        throw Error(u"Tipo de layout '%1' desconhecido (campo TIPO_LAYOUT)."_s.arg(tipoLayout));
}

ArquivoPdv::~ArquivoPdv() = default;

// The file is opened on the first call, not when the object is made. A failure is noted in
// `falhouGravacao_` and rethrown, with `conteudo_` left as it was.
void ArquivoPdv::descarrega()
{
    try {
        if (!gravacao_)
            gravacao_ = std::make_unique<records::ArquivoEmGravacao>(destino_);
        gravacao_->escreve(conteudo_);
    } catch (...) {
        falhouGravacao_ = true;
        throw;
    }
    // The room stays for the next megabyte.
    conteudo_.resize(0);
}

// Passes on what is still in `conteudo_` before completing the file. As descarrega opens the file
// when needed, an object without a single line also produces one. Calling this without a
// destination is an error.
void ArquivoPdv::conclui()
{
    if (destino_.isEmpty())
        throw Error(u"O arquivo do caixa não tem destino."_s);
    descarrega();
    try {
        gravacao_->conclui();
    } catch (...) {
        falhouGravacao_ = true;
        throw;
    }
}

// Lines of C are built from a fresh list. Those of A reuse `valoresA_`, are numbered by
// `produtos_` and have an empty line between one product and the next. Layout U has no product
// line of this kind and throws.
void ArquivoPdv::produto(const ProdutoLayoutPdv &p)
{
    if (layout_ == u"C"_s) {
        const QString codigo = QString::number(p.procodint);
        // The 19 values stand in the order of camposC, with {} for the unnamed fields. The
        // description goes in twice, for the short and the complete field, and the stock is given
        // in hundredths like the price.
        QStringList v{p.procod,   {}, p.prodes, centesimos(p.proven), p.pround.trimmed(),
                      codigoIcms(p.proali, false), {}, codigo, {}, {}, {}, {}, p.prodes, {},
                      {},         {}, centesimos(p.estoque), {}, {}};
        if (leiTransparencia_) {
            // The dots are taken out before the conversion: "2203.00.00" becomes 22030000. An
            // empty or non-numeric code gives 0.
            QString ncm = p.proncm.trimmed();
            ncm.remove(u'.');
            v << QString::number(ncm.toLongLong());
        }
        acrescenta(layoutC(leiTransparencia_), v);
        ++produtos_;
        return;
    }
    if (layout_ != u"A"_s)
        throw Error(u"Linhas de produto só existem nos layouts C e A."_s);
    // The separator is written before each product except the first, so the file does not start
    // with an empty line; encerraProdutos adds the one before the closing line.
    if (produtos_ > 0)
        acrescenta(QByteArray());
    ++produtos_;
    const bool versao22 = versao_ == u"2.2"_s;
    // The list is kept from line to line: its empty fields stay empty.
    QStringList &v = valoresA_;
    // Must equal the number of fields of layoutA for the same version: 24 with the repeated
    // internal code, 23 without.
    v.resize(versao22 ? 24 : 23);
    poeInteiro(v[1], produtos_);
    poeInteiro(v[2], p.procodint);
    v[3] = p.procod;
    v[4] = p.prodes;
    v[5] = p.pround.trimmed();
    v[6] = codigoIcms(p.proali, true);
    poeInteiro(v[7], std::max<qint64>(EmCentavos(p.proven), 0));
    // The cost is rounded once and fills both cost fields; a negative one becomes 0, as does a
    // negative price above.
    const qint64 custo = std::max<qint64>(EmCentavos(p.provrcusto), 0);
    poeInteiro(v[8], custo);
    poeInteiro(v[9], custo);
    v[13] = p.descrImp;
    v[15] = p.proncm;
    v[22] = p.proorigemMerc;
    if (versao22)
        poeInteiro(v[23], p.procodint);
    acrescenta(layoutA(versao22), v);
}

// Writes the closing line of layout A and does nothing for the others, so callers need not test
// the layout. The count is filled to six digits: 42 products give "PRD999999000042", and with no
// product the line ends in 000000, without the empty line before it.
void ArquivoPdv::encerraProdutos()
{
    if (layout_ != u"A"_s)
        return;
    if (produtos_ > 0)
        acrescenta(QByteArray());
    acrescenta("PRD999999" + QByteArray::number(produtos_).rightJustified(6, '0'));
}

// One more than the display width leaves a blank after a value that fills its column; no column is
// wider than 100. A text of 30 gets 31, a text of 120 gets 100, and a decimal of precision 15 gets
// 17.
int larguraColunaU(const db::DeclaredColumn &coluna)
{
    return std::min(larguraExibicao(coluna) + 1, 100);
}

namespace {

// As acrescentaFixo, from the value scaled to its places: the product's one rounding moves it by
// at most half its last binary place, so unless that lands it within a place of a half, it
// rounds to the integer the exact value rounds to. False, with nothing written, otherwise (and
// for a value that rounds to a negative zero): a printed value's digits cost four times this.
bool acrescentaFixoEscalado(QString &linha, double valor, int casas)
{
    static constexpr double potencias[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5,
                                           1e6, 1e7, 1e8, 1e9, 1e10};
    static constexpr quint64 divisores[] = {1ULL,          10ULL,          100ULL,
                                            1000ULL,       10000ULL,       100000ULL,
                                            1000000ULL,    10000000ULL,    100000000ULL,
                                            1000000000ULL, 10000000000ULL};
    // Works on the absolute value; the sign is put back at the end. For 12.34 with 2 places this
    // is about 1234.
    const double escalado = std::fabs(valor * potencias[casas]);
    // Below 2^52 a double still has room for a fraction, so taking floor and remainder loses
    // nothing. Written as a negation, the test also turns away NaN.
    if (!(escalado < 0x1p52))
        return false;
    const double inteiro = std::floor(escalado);
    const double fracao = escalado - inteiro;
    // The distance to the next double, the margin within which the multiplication could have moved
    // the value across a half. For 12.345 with 2 places the product is 1234.5, right on the half,
    // so the slower path decides.
    const double lugar = std::nextafter(escalado, 0x1p53) - escalado;
    if (std::fabs(fracao - 0.5) <= lugar)
        return false;
    const quint64 n = quint64(inteiro) + (fracao > 0.5 ? 1 : 0);
    if (n == 0 && std::signbit(valor))
        return false;
    char16_t digitos[40];
    char16_t *fim = digitos + 40;
    char16_t *d = fim;
    // Takes the places first, from the right. The loop runs `casas` times whatever is left, which
    // keeps inner zeros: 7.05 gives 705, then "05", the comma and "7".
    quint64 parte = n % divisores[casas];
    for (int i = 0; i < casas; ++i, parte /= 10)
        *--d = char16_t(u'0' + parte % 10);
    if (casas > 0)
        *--d = u',';
    quint64 resto = n / divisores[casas];
    do {
        *--d = char16_t(u'0' + resto % 10);
        resto /= 10;
    } while (resto != 0);
    if (n != 0 && valor < 0)
        *--d = u'-';
    linha.append(QStringView(d, fim - d));
    return true;
}

// QString::number(valor, 'f', casas), its point as a comma, at the end of `linha` without a text
// of its own: the digits exact to far more places than asked and rounded half away from zero,
// as Qt rounds. False, with nothing written, for a value left to Qt (not finite, of fifteen
// digits or more, a negative zero).
bool acrescentaFixo(QString &linha, double valor, int casas)
{
    if (!std::isfinite(valor) || std::fabs(valor) >= 1e15 || casas < 0 || casas > 10)
        return false;
    if (acrescentaFixoEscalado(linha, valor, casas))
        return true;
    // Only a value of at most casas + 1 binary places can lie halfway, where to_chars rounds
    // to even and Qt away from zero; an integer never rounds. Any other is to_chars' own.
    const double escalado = std::ldexp(valor, casas + 1);
    // Marks a value that could lie on a half. 2.125 with 2 places times 2^3 is exactly 17, so it
    // is marked; 12.345 is not, as no such multiple of it is whole.
    const bool meio = std::trunc(escalado) == escalado && std::trunc(valor) != valor;
    // A marked value is printed with 25 more places, so that to_chars does not round it and the
    // digit after the cut can be examined here.
    const int lugares = meio ? casas + 25 : casas;
    // Sign, fifteen digits, the point and the places.
    char b[64];
    // Printing starts at the second byte, leaving room for a digit carried out in front, as when
    // 9.5 becomes 10.
    const auto [fim, erro] =
        std::to_chars(b + 1, b + sizeof b, valor, std::chars_format::fixed, lugares);
    if (erro != std::errc())
        return false;
    char *inicio = b + 1;
    const bool negativo = *inicio == '-';
    if (negativo)
        ++inicio;
    char *ponto = std::find(inicio, fim, '.');
    // Without places to_chars may print no point at all, and `ponto` is then the end. `corte` is
    // read only for a marked value, which was printed with at least 25 places.
    char *corte = ponto + 1 + casas; // the first place dropped
    char *ultimo = casas == 0 ? ponto : corte;
    // Rounds up by hand, carrying to the left over nines and past the point. 2.125 with 2 places
    // has a 5 at the cut, so its last kept digit goes from 2 to 3 and gives "2,13".
    if (meio && *corte >= '5') {
        char *d = ultimo - 1;
        for (;; --d) {
            // The digits were all nines: a 1 goes in front. For a negative value it overwrites the
            // sign, which `negativo` has kept and which is written again below.
            if (d < inicio) {
                *--inicio = '1';
                break;
            }
            if (*d == '.')
                continue;
            if (*d != '9') {
                ++*d;
                break;
            }
            *d = '0';
        }
    }
    // A negative value that rounds to zero, such as -0.001 with 2 places, is declined before
    // `linha` is touched.
    if (negativo && std::all_of(inicio, ultimo, [](char c) { return c == '0' || c == '.'; }))
        return false;
    const qsizetype antes = linha.size();
    linha.resize(antes + (negativo ? 1 : 0) + (ultimo - inicio));
    char16_t *o = reinterpret_cast<char16_t *>(linha.data()) + antes;
    if (negativo)
        *o++ = u'-';
    for (const char *c = inicio; c != ultimo; ++c)
        *o++ = *c == '.' ? u',' : char16_t(*c);
    return true;
}

// The value as campoU gives it, written at the end of `linha` without a text of its own: the
// "U" file of a hundred thousand products has a million fields.
void acrescentaCampoU(QString &linha, const db::DeclaredColumn &coluna, int largura,
                      const QVariant &valor)
{
    // Marks where the field starts in a line that already holds others; the change to commas and
    // the padding below count from here.
    const qsizetype inicio = linha.size();
    if (valor.isNull()) {
        // A null is blank in a VarText column and "0" in the others, dates and fixed texts
        // included.
        if (coluna.kind != db::DeclaredKind::VarText)
            linha.append(u'0');
    } else {
        switch (coluna.kind) {
        case db::DeclaredKind::Decimal:
            // When acrescentaFixo declines it has written nothing, so falling into the next case
            // starts the field cleanly with Qt's own formatting.
            if (acrescentaFixo(linha, valor.toDouble(), coluna.scale))
                break;
            [[fallthrough]];
        case db::DeclaredKind::Float: {
            linha.append(coluna.kind == db::DeclaredKind::Decimal
                             ? QString::number(valor.toDouble(), 'f', coluna.scale)
                             : QString::number(valor.toDouble(), 'g', 15));
            QChar *c = linha.data() + inicio;
            for (QChar *fim = linha.data() + linha.size(); c != fim; ++c)
                if (*c == u'.')
                    *c = u',';
            break;
        }
        case db::DeclaredKind::Integer:
        case db::DeclaredKind::BigInteger:
            acrescentaInteiro(linha, valor.toLongLong());
            break;
        case db::DeclaredKind::DateTime:
        case db::DeclaredKind::Boolean:
            linha.append(textoU(coluna, valor));
            break;
        default:
            // A variant that holds a QString is appended from its own storage, without the
            // temporary that toString() would make.
            if (valor.metaType().id() == QMetaType::QString)
                linha.append(*static_cast<const QString *>(valor.constData()));
            else
                linha.append(valor.toString());
        }
    }
    // Values are left-aligned and filled with blanks. A longer value is kept whole and pushes the
    // rest of the line to the right.
    const qsizetype falta = largura - (linha.size() - inicio);
    if (falta > 0)
        linha.resize(linha.size() + falta, u' ');
}

// As the value the field stands for, written without making it when its kind is the column's.
void acrescentaCampoU(QString &linha, const db::DeclaredColumn &coluna, int largura,
                      const CampoPdv &campo)
{
    const db::DeclaredKind kind = coluna.kind;
    const bool texto = kind == db::DeclaredKind::VarText || kind == db::DeclaredKind::FixedText ||
                       kind == db::DeclaredKind::WideText;
    const qsizetype inicio = linha.size();
    bool escrito = true;
    // Each case writes only when the field's type suits the declared kind. Otherwise `escrito`
    // turns false with nothing appended, and the QVariant overload does the conversion, so both
    // overloads give the same text.
    switch (campo.tipo) {
    case CampoPdv::Nulo:
        if (kind != db::DeclaredKind::VarText)
            linha.append(u'0');
        break;
    case CampoPdv::Texto:
        escrito = texto;
        if (texto)
            linha.append(campo.texto);
        break;
    case CampoPdv::Numero:
        escrito = kind == db::DeclaredKind::Decimal &&
                  acrescentaFixo(linha, campo.numero, coluna.scale);
        break;
    case CampoPdv::Inteiro:
    case CampoPdv::Grande:
        escrito = kind == db::DeclaredKind::Integer || kind == db::DeclaredKind::BigInteger;
        if (escrito)
            acrescentaInteiro(linha, campo.inteiro);
        break;
    case CampoPdv::Valor:
        escrito = false;
        break;
    }
    if (!escrito) {
        acrescentaCampoU(linha, coluna, largura, campo.comoValor());
        return;
    }
    const qsizetype falta = largura - (linha.size() - inicio);
    if (falta > 0)
        linha.resize(linha.size() + falta, u' ');
}

} // namespace

// A single field outside a line, made by the same routine as the lines, so the two cannot differ.
QString campoU(const db::DeclaredColumn &coluna, const QVariant &valor)
{
    QString campo;
    acrescentaCampoU(campo, coluna, larguraColunaU(coluna), valor);
    return campo;
}

// Does the work common to all lines of one record kind: the widths and the column of the
// substitute code. An empty `codigoNoPrimeiro` gives -1, which turns the substitution off.
ArquivoPdv::FormatoU::FormatoU(const QString &prefixo, const db::DeclaredRowSet &colunas,
                               const QString &codigoNoPrimeiro)
    : prefixo_(prefixo), declarados_(colunas.declared),
      codigo_(codigoNoPrimeiro.isEmpty() ? -1 : colunas.requireColumn(codigoNoPrimeiro))
{
    larguras_.reserve(declarados_.size());
    for (const db::DeclaredColumn &d : std::as_const(declarados_))
        larguras_.append(larguraColunaU(d));
}

void ArquivoPdv::linhaU(const FormatoU &formato, const QVariantList &valores)
{
    QString &linha = linhaU_;
    linha.resize(0);
    // As characters: appended to an empty text it would share the prefix and copy on the next.
    linha.append(QStringView(formato.prefixo_));
    // Stands in for the columns that a short row lacks, so a line has every declared field.
    const QVariant nulo;
    for (qsizetype c = 0; c < formato.declarados_.size(); ++c) {
        const QVariant &valor = c < valores.size() ? valores[c] : nulo;
        // When the first column holds this number, the value of the `codigo_` column is written in
        // its place, still in the first column's width and kind. The substitute goes in as a text
        // and not as a null, so an empty code does not become "0" in a fixed text column.
        if (c == 0 && formato.codigo_ >= 0 &&
            valor.toString().trimmed() == u"999999999999999"_s)
            acrescentaCampoU(linha, formato.declarados_[c], formato.larguras_[c],
                             valores.value(formato.codigo_).toString());
        else
            acrescentaCampoU(linha, formato.declarados_[c], formato.larguras_[c], valor);
    }
    acrescenta(linha);
}

// The same line as the overload above, made from typed fields; a change in the substitution rule
// or in the handling of short rows must be made in both.
void ArquivoPdv::linhaU(const FormatoU &formato, const LinhaPdv &campos)
{
    QString &linha = linhaU_;
    linha.resize(0);
    linha.append(QStringView(formato.prefixo_));
    static const CampoPdv nulo;
    for (qsizetype c = 0; c < formato.declarados_.size(); ++c) {
        const CampoPdv &campo = c < campos.size() ? campos[c] : nulo;
        if (c == 0 && formato.codigo_ >= 0 &&
            campo.comoTexto().trimmed() == u"999999999999999"_s) {
            CampoPdv codigo;
            // A short row may lack the code column; the field is then an empty text.
            codigo.poeTexto(formato.codigo_ < campos.size() ? campos[formato.codigo_].comoTexto()
                                                            : QString());
            acrescentaCampoU(linha, formato.declarados_[c], formato.larguras_[c], codigo);
        } else {
            acrescentaCampoU(linha, formato.declarados_[c], formato.larguras_[c], campo);
        }
    }
    acrescenta(linha);
}

void ArquivoPdv::linhasU(const QString &prefixo, const db::DeclaredRowSet &rows,
                         const QString &codigoNoPrimeiro)
{
    const FormatoU formato(prefixo, rows, codigoNoPrimeiro);
    // Fields are never cut, so a line is at least its widths.
    qsizetype minima = prefixo.size() + 2;
    for (const int l : formato.larguras_)
        minima += l;
    // Room is reserved only when the lines stay in memory; with a destination, `conteudo_` is
    // emptied as it is written out.
    if (destino_.isEmpty()) {
        conteudo_.reserve(conteudo_.size() + rows.size() * minima);
        inicios_.reserve(inicios_.size() + rows.size());
    }
    for (const QVariantList &valores : rows.rows)
        linhaU(formato, valores);
}

void ArquivoPdv::acrescenta(const QByteArray &linha)
{
    // Starts are noted only in memory mode. With a destination they would lose their meaning once
    // descarrega empties `conteudo_`, and so linhas() returns nothing then.
    if (destino_.isEmpty())
        inicios_.append(conteudo_.size());
    conteudo_.append(linha);
    conteudo_.append("\r\n", 2);
    descarregaSeCheio();
}

void ArquivoPdv::acrescenta(const records::TextRecordLayout &layout, const QStringList &valores)
{
    // The start is taken before the record is appended but noted only afterwards, so if appendTo
    // throws, `inicios_` gets no entry for that line.
    const qsizetype inicio = conteudo_.size();
    layout.appendTo(conteudo_, valores);
    if (destino_.isEmpty())
        inicios_.append(inicio);
    conteudo_.append("\r\n", 2);
    descarregaSeCheio();
}

void ArquivoPdv::acrescenta(const QString &linha)
{
    if (destino_.isEmpty())
        inicios_.append(conteudo_.size());
    const qsizetype inicio = conteudo_.size();
    // Each UTF-16 unit becomes exactly one byte, so the final size, with CR and LF, is known
    // beforehand and the column widths counted in characters hold in bytes.
    conteudo_.resize(inicio + linha.size() + 2);
    char *d = conteudo_.data() + inicio;
    // A character without a place in Windows-1252 becomes "?", which keeps the following fields at
    // their positions.
    const auto byte = [](char16_t u) {
        const int b = u < 0x80 ? int(u) : unicodeToCp1252(u);
        return b < 0 ? '?' : static_cast<char>(b);
    };
    const char16_t *u = reinterpret_cast<const char16_t *>(linha.constData());
    const char16_t *fim = u + linha.size();
    // Four characters at a time while they are ASCII, as most of a line is.
    for (; fim - u >= 4; u += 4, d += 4) {
        quint64 quatro;
        std::memcpy(&quatro, u, sizeof quatro);
        // The mask has the same pattern for each of the four units, so the test does not depend on
        // byte order. If one unit is 0x80 or above, all four go through `byte`, which gives ASCII
        // unchanged.
        const bool ascii = (quatro & 0xFF80FF80FF80FF80ULL) == 0;
        for (int k = 0; k < 4; ++k)
            d[k] = ascii ? static_cast<char>(u[k]) : byte(u[k]);
    }
    // The last three characters at most, after the groups of four.
    while (u != fim)
        *d++ = byte(*u++);
    *d++ = '\r';
    *d = '\n';
    descarregaSeCheio();
}

QList<QByteArray> ArquivoPdv::linhas() const
{
    QList<QByteArray> linhas;
    for (qsizetype i = 0; i < inicios_.size(); ++i) {
        // A line ends where the next one starts, or at the end of the content for the last; the 2
        // taken off are its CR and LF. The separators of layout A come out as empty entries.
        const qsizetype fim = i + 1 < inicios_.size() ? inicios_[i + 1] : conteudo_.size();
        linhas << conteudo_.mid(inicios_[i], fim - inicios_[i] - 2);
    }
    return linhas;
}

} // namespace tarvo::retail
