/*
 * Turns lists of row structs into the fixed-width CP1252 records of the Genexis exports, and
 * covers the steps around an export: reading the layout version and parameters, proposing a file
 * name and checking the typed period. A builder formats its header with campo, turns the fields of
 * each row into texts and hands them by name to a TextRecordLayout, which lays out the detail. The
 * caller reads the version first and passes it to the builders of the versioned kinds. The layouts
 * are static constants built on first use and are the only state kept between calls. Nothing here
 * opens or writes a file.
 */
#include "integrations/arquivos_genexis.h"

#include "framework/core/cp1252.h"
#include "framework/core/dates.h"
#include "framework/core/decimal_text.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/records/text_record.h"

#include <QSqlQuery>

#include <cmath>

namespace tarvo::integrations {

namespace {

using records::TextField;
using records::TextKind;
using records::TextRecordLayout;
using records::TextValues;

// Values reach the field kinds as Brazilian number texts.
QString numero(double v)
{
    // Only the decimal separator changes and no thousands separator is added: 1234.5 goes on as
    // "1234,5".
    return shortestDecimalText(v).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Gives the date fields their day-first text, 5 March 2024 as "05/03/2024". An invalid or unset
// date becomes an empty text, which leaves its treatment to the field kind.
QString data(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The comparison is exact, so only "KG" gives "0002"; "kg", an empty unit and any other unit give
// "0001".
QString codigoUnidade(const QString &unid)
{
    return unid == u"KG" ? QStringLiteral("0002") : QStringLiteral("0001");
}

// The CEP as two text fields, 1-5 and 6-8; a longer value is refused by the second one.
QString cepInicio(const QString &cep)
{
    return cep.trimmed().left(5);
}

// "12345678" splits into "12345" and "678". With five characters or fewer this part is empty, and
// a CEP stored with its hyphen gives "-678" here, four characters for a field of three.
QString cepFim(const QString &cep)
{
    return cep.trimmed().mid(5);
}

// Shared by the sales and stock files, so both change layout at the same versions. The match is on
// the stored text: "9" or an empty version counts as long.
bool versaoCurta(const QString &versao)
{
    return versao == u"09" || versao == u"10";
}

// Formats one value outside a layout, for the header records, with the same field kinds the
// details use. The name identifies the value when it is refused.
QString campo(TextKind kind, int width, const QString &valor, const char *nome)
{
    return records::formatTextField(kind, width, valor, QString::fromLatin1(nome));
}

// Returns a reference to one of three static layouts, so it stays valid after the call and nothing
// is rebuilt for each file. The version given here must also be the one given to valoresVenda,
// since the field names differ between layouts.
const TextRecordLayout &layoutVendas(const QString &versao)
{
    // Each field gives its 1-based start and its width, and starts where the previous one ends:
    // QTD at 76 with 8 is followed by PRECO_VENDA at 84. The last field, 2 wide from 151, ends the
    // record at 152. TIPO and HIFEN carry their text here, so the rows supply no value for them.
    static const TextRecordLayout curta(
        QStringLiteral("Genexis Vendas 09/10"), 152,
        {{"TIPO", 1, 1, TextKind::Text, "D"},
         {"CNPJ_DIST", 2, 14},
         {"CNPJ_CLI", 16, 18},
         {"DT_VENDA", 34, 8, TextKind::DateYmd},
         {"NUM_DOC", 42, 20},
         {"COD_PROD", 62, 14},
         {"QTD", 76, 8, TextKind::SignedQuantity},
         {"PRECO_VENDA", 84, 8, TextKind::Money},
         {"COD_VEND", 92, 20},
         {"BRANCO", 112, 10},
         {"TIPO_DOC", 122, 1},
         {"CEP", 123, 5},
         {"HIFEN", 128, 1, TextKind::Text, "-"},
         {"CEP (6-8)", 129, 3},
         {"COD_LOTE", 132, 13},
         {"VALIDADE_LOTE", 145, 6},
         {"DIA_VALIDADE_LOTE", 151, 2}});
    // The quantity takes 20 characters instead of 8, which moves every later field by 12:
    // PRECO_VENDA goes from 84 to 96 and the record end from 152 to 164. The list is kept apart
    // from the layout because version 11 extends it, and it must be declared before the two
    // layouts that read it.
    static const std::vector<TextField> longos = {
        {"TIPO", 1, 1, TextKind::Text, "D"},
        {"CNPJ_DIST", 2, 14},
        {"CNPJ_CLI", 16, 18},
        {"DT_VENDA", 34, 8, TextKind::DateYmd},
        {"NUM_DOC", 42, 20},
        {"COD_PROD", 62, 14},
        {"QTD_NUMERIC", 76, 20, TextKind::DecimalQuantity},
        {"PRECO_VENDA", 96, 8, TextKind::Money},
        {"COD_VEND", 104, 20},
        {"BRANCO", 124, 10},
        {"TIPO_DOC", 134, 1},
        {"CEP", 135, 5},
        {"HIFEN", 140, 1, TextKind::Text, "-"},
        {"CEP (6-8)", 141, 3},
        {"COD_LOTE", 144, 13},
        {"VALIDADE_LOTE", 157, 6},
        {"DIA_VALIDADE_LOTE", 163, 2}};
    static const TextRecordLayout longa(QStringLiteral("Genexis Vendas"), 164, longos);
    // Version 11 is the long layout with 1 + 8 + 4 characters added at the end, 164 + 13 = 177. A
    // change to the common fields therefore reaches both, but one that alters their total width
    // also moves the three starts given here.
    static const TextRecordLayout onze = [] {
        std::vector<TextField> f = longos;
        f.push_back({"BRANCO2", 165, 1});
        f.push_back({"BRANCO3", 166, 8});
        f.push_back({"UNID", 174, 4});
        return TextRecordLayout(QStringLiteral("Genexis Vendas 11"), 177, f);
    }();
    if (versaoCurta(versao))
        return curta;
    // No version is refused: an unknown one, or the empty text of a null column, gets the layout
    // of 164.
    return versao == u"11" ? onze : longa;
}

// Pairs each value with its field name in layoutVendas, so a field renamed there must be renamed
// here too. The blank fields get no value.
TextValues valoresVenda(const VendaGenexis &v, const QString &versao)
{
    TextValues out{{"CNPJ_DIST", v.cnpjDist},
                   {"CNPJ_CLI", v.cnpjCli},
                   {"DT_VENDA", data(v.dtVenda)},
                   {"NUM_DOC", v.numDoc},
                   {"COD_PROD", v.codProd},
                   {"PRECO_VENDA", numero(v.precoVenda)},
                   {"COD_VEND", v.codVend},
                   {"TIPO_DOC", v.tipoDoc},
                   {"CEP", cepInicio(v.cep)},
                   {"CEP (6-8)", cepFim(v.cep)},
                   {"COD_LOTE", v.codLote},
                   {"VALIDADE_LOTE", v.validadeLote},
                   {"DIA_VALIDADE_LOTE", v.diaValidadeLote}};
    // The two quantities come from different members of the row: qtd is a whole number, while
    // qtdNumeric keeps its decimals, 2.5 going on as "2,5". The caller has to fill the one its
    // version uses.
    if (versaoCurta(versao))
        out.push_back({"QTD", QString::number(v.qtd)});
    else
        out.push_back({"QTD_NUMERIC", numero(v.qtdNumeric)});
    // Only the version 11 layout has a UNID field; the layout of 164 has no place for the unit.
    if (versao == u"11")
        out.push_back({"UNID", codigoUnidade(v.unid)});
    return out;
}

} // namespace

std::optional<QString> VersaoLayoutGenexis(db::Database &db, int empresa,
                                           ArquivoVersionadoGenexis tipo)
{
    // A column name cannot be a bound parameter, so it is put into the SQL text. It comes from the
    // literals below and not from input, while the company number is bound.
    QString coluna;
    // A new enumerator needs its own case: there is no default, and an empty column name would
    // leave the SELECT without a column.
    switch (tipo) {
    case ArquivoVersionadoGenexis::Vendas:
        coluna = QStringLiteral("VERSAO_LAYOUT_VENDAS");
        break;
    case ArquivoVersionadoGenexis::Clientes:
        coluna = QStringLiteral("VERSAO_LAYOUT_CLIENTES");
        break;
    case ArquivoVersionadoGenexis::Estoque:
        coluna = QStringLiteral("VERSAO_LAYOUT_ESTOQUES");
        break;
    case ArquivoVersionadoGenexis::ForcaVendas:
        coluna = QStringLiteral("VERSAO_LAYOUT_FORCA_VENDAS");
        break;
    }
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT %1 FROM VD_PARAM_GENEXIS WHERE COD_EMP = ?").arg(coluna),
        {empresa});
    if (!q.next())
        return std::nullopt;
    // The two results must stay distinct: a missing row is nullopt, while a null column is an
    // empty text that still counts as a version.
    return q.value(0).isNull() ? QString() : q.value(0).toString().trimmed();
}

QString ExigeVersaoLayoutGenexis(db::Database &db, int empresa, ArquivoVersionadoGenexis tipo)
{
    // Only the missing row throws. An empty version passes, and the sales and stock builders then
    // use their long layouts.
    const std::optional<QString> versao = VersaoLayoutGenexis(db, empresa, tipo);
    if (!versao)
        throw Error(QStringLiteral("Versão do layout não especificado, faça a indicação na rotina"
                                   " Genexis-Parâmetros"));
    return *versao;
}

QList<QByteArray> RegistrosVendasGenexis(const QString &versao, const QString &cnpjFabricante,
                                         const QList<VendaGenexis> &linhas)
{
    if (linhas.isEmpty())
        return {};
    // The version as stored, no fixed width.
    QList<QByteArray> out{
        toCp1252(QStringLiteral("HVENDA") + versao + campo(TextKind::Text, 14, cnpjFabricante, "CNPJ do fabricante"))};
    // Chosen once, before the loop, since one version holds for the whole file.
    const TextRecordLayout &layout = layoutVendas(versao);
    for (const VendaGenexis &v : linhas)
        out << layout.writeNamed(valoresVenda(v, versao));
    return out;
}

QList<QByteArray> RegistrosPedidosGenexis(const QString &cnpjFabricante,
                                          const QList<VendaGenexis> &linhas)
{
    // Also guards linhas.front() below, which must not be called on an empty list.
    if (linhas.isEmpty())
        return {};
    // The fields common to both record lengths. CNPJ_CLI is 14 wide here against 18 in the sales
    // file, so a CNPJ with its punctuation, 18 characters, fits there but not here.
    static const std::vector<TextField> campos = {
        {"TIPO", 1, 1, TextKind::Text, "D"},
        {"CNPJ_CLI", 2, 14},
        {"DT_VENDA", 16, 8, TextKind::DateYmd},
        {"NUM_DOC", 24, 20},
        {"COD_VEND", 44, 20},
        {"COD_PROD", 64, 14},
        {"QTD", 78, 8, TextKind::SignedQuantity},
        {"PRECO_VENDA", 86, 8, TextKind::Money},
        {"PRAZO", 94, 3, TextKind::Zeros}};
    static const TextRecordLayout semSugerido(QStringLiteral("Genexis Pedidos"), 96, campos);
    // Adds one character at 97, right after PRAZO, which fills 94 to 96. Both layouts carry the
    // same title, so a message using it does not tell them apart.
    static const TextRecordLayout comSugerido = [] {
        std::vector<TextField> f = campos;
        f.push_back({"PRODUTO_SUGERIDO", 97, 1});
        return TextRecordLayout(QStringLiteral("Genexis Pedidos"), 97, f);
    }();
    // The details have no CNPJ_DIST field, so the first row's value in the header speaks for the
    // whole file. The caller should pass the rows of one distributor only. The header is 7 + 14 +
    // 14 = 35 characters.
    QList<QByteArray> out{toCp1252(
        QStringLiteral("HPEDIDO") + campo(TextKind::Text, 14, cnpjFabricante, "CNPJ do fabricante") +
        campo(TextKind::Text, 14, linhas.front().cnpjDist, "CNPJ_DIST"))};
    for (const VendaGenexis &v : linhas) {
        TextValues valores{{"CNPJ_CLI", v.cnpjCli},
                           {"DT_VENDA", data(v.dtVenda)},
                           {"NUM_DOC", v.numDoc},
                           {"COD_VEND", v.codVend},
                           {"COD_PROD", v.codProd},
                           {"QTD", QString::number(v.qtd)},
                           {"PRECO_VENDA", numero(v.precoVenda)},
                           {"PRAZO", QString::number(v.prazo)}};
        // Only the suggested product's first character is sent.
        const QString sugerido = v.produtoSugerido.trimmed().left(1);
        // The length is chosen row by row, so one file can mix records of 96 and 97 characters.
        // The trim comes before the cut: "  AB" sends "A", and a value of blanks only counts as
        // empty.
        if (sugerido.isEmpty()) {
            out << semSugerido.writeNamed(valores);
        } else {
            valores.push_back({"PRODUTO_SUGERIDO", sugerido});
            out << comSugerido.writeNamed(valores);
        }
    }
    return out;
}

QList<QByteArray> RegistrosPerdasGenexis(const QString &cnpjFabricante,
                                         const QList<VendaGenexis> &linhas)
{
    if (linhas.isEmpty())
        return {};
    // TIPO_DOC is the constant "2" in this file and the row's own tipoDoc is not used.
    // PRECO_VENDA, 8 wide from 67, ends the record at 74.
    static const TextRecordLayout layout(QStringLiteral("Genexis Perda/Troca"), 74,
                                         {{"TIPO", 1, 1, TextKind::Text, "D"},
                                          {"DT_VENDA", 2, 8, TextKind::DateYmd},
                                          {"TIPO_DOC", 10, 1, TextKind::Text, "2"},
                                          {"NUM_DOC", 11, 20},
                                          {"CNPJ_CLI", 31, 14},
                                          {"COD_PROD", 45, 14},
                                          {"QTD", 59, 8, TextKind::SignedQuantity},
                                          {"PRECO_VENDA", 67, 8, TextKind::Money}});
    // As in the orders file, the distributor stands only in this header and is taken from the
    // first row. The caller's check for rows comes first because of front().
    QList<QByteArray> out{toCp1252(
        QStringLiteral("HPERDDES") + campo(TextKind::Text, 14, cnpjFabricante, "CNPJ do fabricante") +
        campo(TextKind::Text, 14, linhas.front().cnpjDist, "CNPJ_DIST"))};
    for (const VendaGenexis &v : linhas)
        out << layout.writeNamed({{"DT_VENDA", data(v.dtVenda)},
                                  {"NUM_DOC", v.numDoc},
                                  {"CNPJ_CLI", v.cnpjCli},
                                  {"COD_PROD", v.codProd},
                                  {"QTD", QString::number(v.qtd)},
                                  {"PRECO_VENDA", numero(v.precoVenda)}});
    return out;
}

QList<QByteArray> RegistrosEstoqueGenexis(const QString &versao, const QString &cnpjFabricante,
                                          const QDate &dataBase,
                                          const QList<EstoqueGenexis> &linhas)
{
    if (linhas.isEmpty())
        return {};
    // The short and long layouts agree up to position 29. From there ESTOQUE takes 8 characters
    // with one field kind, or 20 with another, so the record ends at 37 or goes on to 81.
    static const TextRecordLayout curta(QStringLiteral("Genexis Estoque 09/10"), 37,
                                        {{"TIPO", 1, 1, TextKind::Text, "E"},
                                         {"CNPJ_DIST", 2, 14},
                                         {"COD_PROD", 16, 14},
                                         {"ESTOQUE", 30, 8, TextKind::StockComma}});
    static const TextRecordLayout longa(QStringLiteral("Genexis Estoque"), 81,
                                        {{"TIPO", 1, 1, TextKind::Text, "E"},
                                         {"CNPJ_DIST", 2, 14},
                                         {"COD_PROD", 16, 14},
                                         {"ESTOQUE", 30, 20, TextKind::StockPoint},
                                         {"BRANCO", 50, 20},
                                         {"BRANCO2", 70, 8},
                                         {"UNID", 78, 4}});
    // "ESTOQ" uses five of the seven characters and leaves two for the version: "10" fills the
    // field as "ESTOQ10", while a version of three characters is too wide. The header is 1 + 7 +
    // 14 + 8 = 30 characters and needs no distributor, since each detail carries its own.
    QList<QByteArray> out{toCp1252(
        QStringLiteral("H") + campo(TextKind::Text, 7, QStringLiteral("ESTOQ") + versao, "Versão do layout") +
        campo(TextKind::Text, 14, cnpjFabricante, "CNPJ do fabricante") +
        campo(TextKind::DateYmd, 8, data(dataBase), "Data Base"))};
    for (const EstoqueGenexis &e : linhas) {
        // The stock goes in as the same comma text for both layouts; the field kind of the chosen
        // layout decides how it is written.
        TextValues valores{{"CNPJ_DIST", e.cnpjDist},
                           {"COD_PROD", e.codProd},
                           {"ESTOQUE", numero(e.estoque)}};
        if (versaoCurta(versao)) {
            out << curta.writeNamed(valores);
        } else {
            // Unlike the sales file, where only version 11 has the unit, here every version other
            // than "09" and "10" sends it.
            valores.push_back({"UNID", codigoUnidade(e.unid)});
            out << longa.writeNamed(valores);
        }
    }
    return out;
}

} // namespace tarvo::integrations

namespace tarvo::integrations {

namespace {

// "HXXXXXXX" + the manufacturer's CNPJ + the first row's CNPJ_DIST, the headers of the
// unversioned kinds.
QByteArray cabecalhoFabricanteDist(const char *tipo, const QString &cnpjFabricante,
                                   const QString &cnpjDist)
{
    // CP1252 uses one byte for each character, so the field widths counted in characters also hold
    // in the bytes. With the eight-letter codes passed below, the result is 8 + 14 + 14 = 36
    // bytes. Callers take cnpjDist from their first row, so they must rule out an empty list
    // before the call.
    return toCp1252(QString::fromLatin1(tipo) +
                    campo(records::TextKind::Text, 14, cnpjFabricante, "CNPJ do fabricante") +
                    campo(records::TextKind::Text, 14, cnpjDist, "CNPJ_DIST"));
}

// A null and a stored 0 give the same "0", so the record cannot tell them apart.
QString inteiroOuZero(const std::optional<int> &v)
{
    return QString::number(v.value_or(0));
}

} // namespace

QList<QByteArray> RegistrosClientesGenexis(const QString &versao, const QString &cnpjFabricante,
                                           const QList<ClienteGenexis> &linhas)
{
    using records::TextKind;
    if (linhas.isEmpty())
        return {};
    // Values are matched by field name, so a name cannot serve twice: the client's CNPJ appears at
    // 16 and again at 273 as "CNPJ_CLI (2)", and both get the same value below. TIPO_LOJA, 10 wide
    // from 311, ends the record at 320.
    static const records::TextRecordLayout layout(QStringLiteral("Genexis Clientes"), 320,
                                                  {{"TIPO", 1, 1, TextKind::Text, "D"},
                                                   {"CNPJ_DIST", 2, 14},
                                                   {"CNPJ_CLI", 16, 18},
                                                   {"RAZAO_SOCIAL", 34, 40},
                                                   {"ENDERECO", 74, 40},
                                                   {"BAIRRO", 114, 30},
                                                   {"CEP", 144, 5},
                                                   {"HIFEN", 149, 1, TextKind::Text, "-"},
                                                   {"CEP (6-8)", 150, 3},
                                                   {"CIDADE", 153, 30},
                                                   {"ESTADO", 183, 30},
                                                   {"RESPONSAVEL", 213, 20},
                                                   {"TELEFONES", 233, 40},
                                                   {"CNPJ_CLI (2)", 273, 18},
                                                   {"ROTA", 291, 10},
                                                   {"BRANCO", 301, 10},
                                                   {"TIPO_LOJA", 311, 10}});
    // "PDV" leaves four of the seven characters for the version. The distributor is not in this
    // header because each detail has its own CNPJ_DIST.
    QList<QByteArray> out{toCp1252(
        QStringLiteral("H") +
        campo(TextKind::Text, 7, QStringLiteral("PDV") + versao, "Versão do layout") +
        campo(TextKind::Text, 14, cnpjFabricante, "CNPJ do fabricante"))};
    for (const ClienteGenexis &c : linhas)
        out << layout.writeNamed({{"CNPJ_DIST", c.cnpjDist},
                                  {"CNPJ_CLI", c.cnpjCli},
                                  {"RAZAO_SOCIAL", c.razaoSocial},
                                  {"ENDERECO", c.endereco},
                                  {"BAIRRO", c.bairro},
                                  {"CEP", cepInicio(c.cep)},
                                  {"CEP (6-8)", cepFim(c.cep)},
                                  {"CIDADE", c.cidade},
                                  {"ESTADO", c.estado},
                                  {"RESPONSAVEL", c.responsavel},
                                  {"TELEFONES", c.telefones},
                                  {"CNPJ_CLI (2)", c.cnpjCli},
                                  {"ROTA", inteiroOuZero(c.rota)},
                                  {"TIPO_LOJA", inteiroOuZero(c.tipoLoja)}});
    return out;
}

QList<QByteArray> RegistrosObjetivosVendedorGenexis(const QString &cnpjFabricante,
                                                    const QList<ObjetivoVendedorGenexis> &linhas)
{
    using records::TextKind;
    if (linhas.isEmpty())
        return {};
    static const records::TextRecordLayout layout(QStringLiteral("Genexis Objetivos Vendedor"),
                                                  54,
                                                  {{"TIPO", 1, 1, TextKind::Text, "D"},
                                                   {"VENDEDOR", 2, 20},
                                                   {"CLASSE", 22, 14},
                                                   {"META_QTD", 36, 10, TextKind::Zeros},
                                                   {"META_VLR", 46, 9, TextKind::Money}});
    // The distributor, year and month go into the header only, from this first row. Rows of
    // another month or distributor would be sent under the first row's values, so the caller
    // should pass one of each.
    const ObjetivoVendedorGenexis &primeira = linhas.front();
    // The common header of 36 characters plus 4 for the year and 2 for the month makes 42.
    QList<QByteArray> out{
        cabecalhoFabricanteDist("HOBJVEND", cnpjFabricante, primeira.cnpjDist) +
        toCp1252(campo(TextKind::Text, 4, QString::number(primeira.ano), "ANO") +
                 campo(TextKind::Zeros, 2, QString::number(primeira.mes), "MES"))};
    for (const ObjetivoVendedorGenexis &o : linhas) {
        // The default rounding mode takes halves to the even neighbour.
        const qint64 qtd = qint64(std::nearbyint(o.metaQtd));
        // The quantity is already whole at this point, 2.5 having become 2 and 3.5 having become
        // 4, while the goal value keeps its decimals for the money field.
        out << layout.writeNamed({{"VENDEDOR", o.vendedor},
                                  {"CLASSE", o.classe},
                                  {"META_QTD", QString::number(qtd)},
                                  {"META_VLR", numero(o.metaVlr)}});
    }
    return out;
}

QList<QByteArray> RegistrosPrazosClientesGenexis(const QString &cnpjFabricante,
                                                 const QList<PrazoGenexis> &linhas)
{
    using records::TextKind;
    if (linhas.isEmpty())
        return {};
    // The record holds no date and no document, so those members of PrazoGenexis can stay unset
    // for this file. PRAZO, 3 wide from 16, ends it at 18.
    static const records::TextRecordLayout layout(QStringLiteral("Genexis Prazo Clientes"), 18,
                                                  {{"TIPO", 1, 1, TextKind::Text, "D"},
                                                   {"CNPJ_CLI", 2, 14},
                                                   {"PRAZO", 16, 3, TextKind::Zeros}});
    QList<QByteArray> out{
        cabecalhoFabricanteDist("HPRPGCLI", cnpjFabricante, linhas.front().cnpjDist)};
    for (const PrazoGenexis &p : linhas)
        out << layout.writeNamed({{"CNPJ_CLI", p.cnpjCli}, {"PRAZO", QString::number(p.prazo)}});
    return out;
}

QList<QByteArray> RegistrosPrazosVendasGenexis(const QString &cnpjFabricante,
                                               const QList<PrazoGenexis> &linhas)
{
    using records::TextKind;
    if (linhas.isEmpty())
        return {};
    static const records::TextRecordLayout layout(QStringLiteral("Genexis Prazo Vendas"), 46,
                                                  {{"TIPO", 1, 1, TextKind::Text, "D"},
                                                   {"DT_VENDA", 2, 8, TextKind::DateYmd},
                                                   {"NUM_DOC", 10, 20},
                                                   {"CNPJ_CLI", 30, 14},
                                                   {"PRAZO", 44, 3, TextKind::Zeros}});
    QList<QByteArray> out{
        cabecalhoFabricanteDist("HPRPGVDA", cnpjFabricante, linhas.front().cnpjDist)};
    // The row type is shared with the client terms, but here the date and document are sent too. A
    // row prepared for the other file would put an empty text in DT_VENDA and NUM_DOC.
    for (const PrazoGenexis &p : linhas)
        out << layout.writeNamed({{"DT_VENDA", data(p.dtVenda)},
                                  {"NUM_DOC", p.numDoc},
                                  {"CNPJ_CLI", p.cnpjCli},
                                  {"PRAZO", QString::number(p.prazo)}});
    return out;
}

} // namespace tarvo::integrations

namespace tarvo::integrations {

QList<QByteArray> RegistrosForcaVendasGenexis(const QString &versao,
                                              const QString &cnpjFabricante,
                                              const QList<ForcaVendaGenexis> &linhas)
{
    using records::TextKind;
    if (linhas.isEmpty())
        return {};
    // Each detail repeats the whole chain of codes and names for one client, with no separate
    // records for the people in it. NOME_VEND, 50 wide from 180, ends the record at 229.
    static const records::TextRecordLayout layout(QStringLiteral("Genexis Força de Vendas"), 229,
                                                  {{"TIPO", 1, 1, TextKind::Text, "D"},
                                                   {"CNPJ_DIST", 2, 14},
                                                   {"CNPJ_CLI", 16, 18},
                                                   {"COD_GER", 34, 13},
                                                   {"NOME_GER", 47, 50},
                                                   {"COD_SUP", 97, 13},
                                                   {"NOME_SUP", 110, 50},
                                                   {"COD_VEND", 160, 20},
                                                   {"NOME_VEND", 180, 50}});
    // "FV" leaves five of the seven characters for the version. The header is 1 + 7 + 14 = 22
    // characters.
    QList<QByteArray> out{toCp1252(
        QStringLiteral("H") +
        campo(TextKind::Text, 7, QStringLiteral("FV") + versao, "Versão do layout") +
        campo(TextKind::Text, 14, cnpjFabricante, "CNPJ do fabricante"))};
    for (const ForcaVendaGenexis &f : linhas)
        out << layout.writeNamed({{"CNPJ_DIST", f.cnpjDist},
                                  {"CNPJ_CLI", f.cnpjCli},
                                  {"COD_GER", f.codGer},
                                  {"NOME_GER", f.nomeGer},
                                  {"COD_SUP", f.codSup},
                                  {"NOME_SUP", f.nomeSup},
                                  {"COD_VEND", f.codVend},
                                  {"NOME_VEND", f.nomeVend}});
    return out;
}

QList<QByteArray> RegistrosProdutosGenexis(const QString &cnpjFabricante, const QDate &hoje,
                                           const QList<ProdutoGenexis> &linhas)
{
    using records::TextKind;
    if (linhas.isEmpty())
        return {};
    // The details of this file start with "V" and carry the manufacturer's CNPJ, in a field of 18,
    // where the other files have the distributor's or the client's. BRANCO2, 27 wide from 251,
    // ends the record at 277.
    static const records::TextRecordLayout layout(QStringLiteral("Genexis Produtos"), 277,
                                                  {{"TIPO", 1, 1, TextKind::Text, "V"},
                                                   {"CNPJ_FABRICANTE", 2, 18},
                                                   {"RAZAO_FABRICANTE", 20, 30},
                                                   {"COD_PROD", 50, 14},
                                                   {"TIPO_EMBALAGEM", 64, 1},
                                                   {"CODBARRAS", 65, 14},
                                                   {"TIPO_COD_BAR", 79, 1},
                                                   {"NOME_PRODUTO", 80, 100},
                                                   {"DIVISAO", 180, 40},
                                                   {"BRANCO", 220, 30},
                                                   {"STATUS", 250, 1},
                                                   {"BRANCO2", 251, 27}});
    // Two header records come before the details, so the list has two more entries than there are
    // rows. The first is 1 + 10 + 8 = 19 characters, the second 1 + 14 = 15. The distributor is in
    // the second only, from the first row.
    QList<QByteArray> out{
        toCp1252(QStringLiteral("H") + campo(TextKind::Text, 10, QStringLiteral("CADPROD"), "TIPO") +
                 campo(TextKind::DateYmd, 8, data(hoje), "Data")),
        toCp1252(QStringLiteral("I") +
                 campo(TextKind::Text, 14, linhas.front().cnpjDist, "CNPJ_DIST"))};
    // codProd is a number in this row type, so it is sent without leading zeros, unlike the text
    // codes of the sales and stock rows, which go on as they are.
    for (const ProdutoGenexis &p : linhas)
        out << layout.writeNamed({{"CNPJ_FABRICANTE", cnpjFabricante},
                                  {"RAZAO_FABRICANTE", p.razaoFabricante},
                                  {"COD_PROD", QString::number(p.codProd)},
                                  {"TIPO_EMBALAGEM", p.tipoEmbalagem},
                                  {"CODBARRAS", p.codBarras},
                                  {"TIPO_COD_BAR", p.tipoCodBar},
                                  {"NOME_PRODUTO", p.nomeProduto},
                                  {"DIVISAO", p.divisao},
                                  {"STATUS", p.status}});
    return out;
}

QList<QByteArray> RegistrosEquipamentosGenexis(const QString &cnpjFabricante,
                                               const QList<EquipamentoGenexis> &linhas)
{
    using records::TextKind;
    if (linhas.isEmpty())
        return {};
    // The equipment code and the quantity have two digits each: 99 still fits, while 100 is wider
    // than the field and is refused.
    static const records::TextRecordLayout layout(QStringLiteral("Genexis Equipamentos"), 19,
                                                  {{"TIPO", 1, 1, TextKind::Text, "D"},
                                                   {"CNPJ_CLI", 2, 14},
                                                   {"EQUIPAMENTO", 16, 2, TextKind::Zeros},
                                                   {"QTD", 18, 2, TextKind::Zeros}});
    QList<QByteArray> out{
        cabecalhoFabricanteDist("HEQUIEXP", cnpjFabricante, linhas.front().cnpjDist)};
    for (const EquipamentoGenexis &e : linhas)
        out << layout.writeNamed({{"CNPJ_CLI", e.cnpjCli},
                                  {"EQUIPAMENTO", QString::number(e.equipamento)},
                                  {"QTD", QString::number(e.qtd)}});
    return out;
}

} // namespace tarvo::integrations

namespace tarvo::integrations {

QString NomeArquivoGenexis(TipoArquivoGenexis tipo, const QDate &data, const QDateTime &servidor,
                           const QString &descArqDanone)
{
    using T = TipoArquivoGenexis;
    // hhmmss and the milliseconds without leading zeros.
    const QTime t = servidor.time();
    // The milliseconds have one to three digits, so the length of the name varies: 09:05:07.042
    // gives "09050742" and 09:05:07.420 gives "090507420".
    const QString hora = t.toString(QStringLiteral("hhmmss")) + QString::number(t.msec());
    const QString dataHora = servidor.date().toString(QStringLiteral("ddMMyyyy")) + hora;
    // Joins the typed date with the server's time of day: 31 January 2024 typed at 09:05:07.042
    // gives "3101202409050742". Here `data` is the parameter, which hides the helper function of
    // that name.
    const QString doDia = data.toString(QStringLiteral("ddMMyyyy")) + hora;
    // Only an exact "N" counts. An empty text, as from a null column, selects the fixed names
    // below.
    const bool original = descArqDanone == u"N";
    // Files tied to a typed date use doDia, the others the server's own date. The names carry no
    // extension.
    switch (tipo) {
    case T::Vendas:
        return QStringLiteral("VENDASDA") + doDia;
    case T::Clientes:
        return QStringLiteral("CLIENTESDA") + dataHora;
    case T::Estoque:
        return QStringLiteral("ESTOQUEDA") + doDia;
    case T::ForcaVendas:
        return QStringLiteral("FORCAVENDASDA") + doDia;
    case T::Produtos:
        return QStringLiteral("PRODUTOSDA") + doDia;
    case T::PerdaTroca:
        // The fixed name has no date or time, so each export of this kind proposes the same name
        // again. The sales terms below work the same way.
        return original ? doDia : QStringLiteral("PERDASDNN");
    case T::PlanoVisitacao:
        return QStringLiteral("PLANVIS") + dataHora;
    case T::Equipamentos:
        return QStringLiteral("EQUIPEXP") + dataHora;
    case T::ObjetivosVendedor:
        return QStringLiteral("OBJVEND") + dataHora;
    case T::PrazoClientes:
        return QStringLiteral("PRPGCLI") + dataHora;
    case T::PrazoVendas:
        return original ? doDia : QStringLiteral("PRPGVDADNN");
    case T::Pedidos:
        return QStringLiteral("PEDIDO") + doDia;
    }
    // Each enumerator returns above, so only a value outside the enum gets here and yields an
    // empty name.
    return {};
}

} // namespace tarvo::integrations

namespace tarvo::integrations {

namespace {

// Reads one comma-separated column into type codes. The parser's own error knows nothing of the
// column, so it is replaced by one that tells the user which parameter to correct.
QList<int> listaTipos(const QVariant &valor, const char *coluna)
{
    db::ListParameter lista;
    try {
        lista = db::parseListParameter(valor.toString().trimmed(), db::ListKind::Integers);
    } catch (const Error &) {
        // Both texts go into a single arg call, which fills the places in one pass; a "%1" inside
        // the stored value is then shown as it is and not replaced.
        throw Error(QStringLiteral("Tipos de movimento inválidos em %1 (\"%2\"): informe códigos"
                                   " separados por vírgula na rotina Genexis-Parâmetros.")
                        .arg(QString::fromLatin1(coluna), valor.toString()));
    }
    QList<int> out;
    for (const QVariant &v : lista.values)
        out << v.toInt();
    return out;
}

} // namespace

std::optional<ParametrosGenexis> LeParametrosGenexis(db::Database &db, int empresa)
{
    // The values are read by position below, so a column added or moved here changes the indexes
    // there.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT COD_TIPO_MOVTO_VENDA, COD_TIPO_MOVTO_BONIF, COD_TIPO_MOVTO_TROCA,"
                       " INF_PED_CANC, GER_PERIODO, DESC_ARQ_DANONE, ENV_CLI_ATI_INAT,"
                       " PARAM_INT_CLI, OCULTA_DADOS_CLIENTE FROM VD_PARAM_GENEXIS"
                       " WHERE COD_EMP = ?"),
        {empresa});
    if (!q.next())
        return std::nullopt;
    ParametrosGenexis p;
    // The bonus types are read before the sales types because the sales list is completed with
    // them. Any of the three lists that cannot be read fails the whole call, even for a file that
    // does not use that list.
    p.tiposBonificacao = listaTipos(q.value(1), "COD_TIPO_MOVTO_BONIF");
    // Sales types 1 and 2 with bonus type 5 give 1, 2, 5. Nothing removes repeats, so a code in
    // both columns appears twice.
    const QList<int> venda = listaTipos(q.value(0), "COD_TIPO_MOVTO_VENDA");
    // Without sales types the bonus types alone are no sales list.
    if (!venda.isEmpty())
        p.tiposVenda = venda + p.tiposBonificacao;
    p.tiposTroca = listaTipos(q.value(2), "COD_TIPO_MOVTO_TROCA");
    // A null in this column or the four after it becomes an empty text, the same as a blank one.
    p.infPedCanc = q.value(3).toString().trimmed();
    p.gerPeriodo = q.value(4).toString().trimmed();
    p.descArqDanone = q.value(5).toString().trimmed();
    p.envCliAtiInat = q.value(6).toString().trimmed();
    p.paramIntCli = q.value(7).toString().trimmed();
    // The one flag with a default: null reads as "N", while a stored blank stays an empty text.
    p.ocultaDadosCliente = q.value(8).isNull() ? QStringLiteral("N")
                                               : q.value(8).toString().trimmed();
    return p;
}

QList<int> ExigeTiposVendaGenexis(const std::optional<ParametrosGenexis> &parametros)
{
    // A company with bonus types alone is refused as well, since LeParametrosGenexis leaves
    // tiposVenda empty in that case.
    if (!parametros || parametros->tiposVenda.isEmpty())
        throw Error(
            QStringLiteral("Necessário parametrizar pelo menos um Tipo de Movimento para Venda."));
    return parametros->tiposVenda;
}

} // namespace tarvo::integrations

namespace tarvo::integrations {

std::optional<RecusaDataGenexis> ConfereDatasGenexis(const QString &inicio, const QString &fim,
                                                     bool soInicio)
{
    // An untouched input mask, "  /  /  ", has only blanks left once the slashes are gone. It
    // works on a copy, as the typed text is still needed for the message.
    const auto vazia = [](const QString &t) {
        return QString(t).remove(QLatin1Char('/')).trimmed().isEmpty();
    };
    // The only refusal that sets caixaSimples. The message shows the text as typed, before
    // trimming.
    const auto invalida = [](const QString &t, const QString &campo) {
        return RecusaDataGenexis{QStringLiteral("A data %1 é inválida.").arg(t), campo, true};
    };
    const QString de = QStringLiteral("De"), ate = QStringLiteral("até");
    // The checks stop at the first refusal, and the order matters: blank is tested before the
    // parse, so an empty box gets its own message and not the one for an invalid date.
    if (vazia(inicio))
        return RecusaDataGenexis{QStringLiteral("Informe a data inicial"), de, false};
    const std::optional<QDate> d1 = lerDataBR(inicio.trimmed());
    if (!d1)
        return invalida(inicio, de);
    // Comes after the start date is fully checked and before the end date is touched, so a
    // half-typed end date does not hold up the start box.
    if (soInicio)
        return std::nullopt;
    if (vazia(fim))
        return RecusaDataGenexis{QStringLiteral("Informe a data final"), ate, false};
    const std::optional<QDate> d2 = lerDataBR(fim.trimmed());
    if (!d2)
        return invalida(fim, ate);
    // Both dates are known to be present here. Equal dates pass as a period of one day; 10/03/24
    // to 09/03/24 is refused and the start box is named.
    if (*d2 < *d1)
        return RecusaDataGenexis{QStringLiteral("A data inicial é maior que a data final"), de,
                                 false};
    // No value means that the period is accepted.
    return std::nullopt;
}

} // namespace tarvo::integrations
