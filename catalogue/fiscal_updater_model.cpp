/*
 * Turns tax data from a model product or from typed fields into checked work rows, each a map from
 * column name to value. carregaModelo reads products' own columns and their fiscal lines into one
 * row shape. avancaPasso2 runs the field checks, which also fill empty rates and translate CSTs in
 * the caller's fields, and then builds one work row from those fields; for the total copy the rows
 * come from carregaLinhasModelo beforehand, and only the model code and the selection are checked.
 * A check returns the first failure, with its message and the field to focus, or nothing when it
 * passes.
 */
#include "catalogue/fiscal_updater_model.h"

#include "framework/core/number_text.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "stock/product_helpers.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::catalogue {

namespace {

// The tax name handed to the stock CST functions for PIS and for COFINS alike; only the messages
// tell the two apart.
QString pisCofins() { return QStringLiteral("PIS/COFINS"); }
QString impostoIpi() { return QStringLiteral("IPI"); }

// An empty field is a value not given; the checks and the work row read it as 0.
double valor(const QString &text)
{
    // Trimmed first, so a field holding only blanks also reads as 0 and is not handed to the
    // conversion.
    const QString t = text.trimmed();
    return t.isEmpty() ? 0.0 : TextoParaValor(t);
}

// A null or missing value reads as 0, so a test for a value above zero treats it as not given.
double numero(const LinhaAtualizador &linha, const QString &campo)
{
    return linha.value(campo).toDouble();
}

// Columns of the model query that are whole numbers or texts; every other one is a decimal.
bool colunaInteira(const QString &coluna)
{
    return coluna == QLatin1String("COD_PROD") || coluna == QLatin1String("COD_FISCAL") ||
           coluna == QLatin1String("MOTIVO_DESONERACAO");
}

// A text column left out of this list would be read as a decimal: a CST of "01" would become 1 and
// lose its zero. The list is built once, on the first call, as it is consulted for each column of
// each row.
bool colunaTexto(const QString &coluna)
{
    static const QStringList textos = {
        QStringLiteral("DESCRICAO"),   QStringLiteral("ORIG_MERC"),      QStringLiteral("CFOP"),
        QStringLiteral("UF"),          QStringLiteral("CST_PIS"),        QStringLiteral("CST_COFINS"),
        QStringLiteral("CST_IPI"),     QStringLiteral("UNID_TRIB"),      QStringLiteral("MOD_BC_ICMS"),
        QStringLiteral("MOD_BC_ICMS_ST"), QStringLiteral("ORIGEM_MERC"), QStringLiteral("TIPO_INF_FISC"),
        QStringLiteral("COD_ENQUAD_IPI")};
    return textos.contains(coluna);
}

// Texts trimmed (fixed-width columns come padded from PostgreSQL), empty numbers as 0.
LinhaAtualizador linhaDaConsulta(const QSqlQuery &query)
{
    LinhaAtualizador linha;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        // PostgreSQL returns unquoted names in lower case; in capitals they match the keys used
        // throughout this code.
        const QString coluna = record.fieldName(i).toUpper();
        const QVariant v = query.value(i);
        // The kind is chosen by column name and not by the driver's type, so a row holds the same
        // types whichever database answered.
        if (colunaTexto(coluna))
            linha.insert(coluna, v.isNull() ? QString() : v.toString().trimmed());
        else if (colunaInteira(coluna))
            linha.insert(coluna, v.isNull() ? 0 : v.toInt());
        else
            linha.insert(coluna, v.isNull() ? 0.0 : v.toDouble());
    }
    // COALESCE in the queries replaces a null type but not an empty one. Both end as "0" here, in
    // line with the summary query, which takes each product whose type is not '1'.
    if (linha.value(QStringLiteral("TIPO_INF_FISC")).toString().isEmpty())
        linha.insert(QStringLiteral("TIPO_INF_FISC"), QStringLiteral("0"));
    return linha;
}

// The product's own data, for products of the summary model.
const char *const selecaoResumida =
    "SELECT P.COD_PROD, P.DESCRICAO, P.COD_FISCAL, P.ORIG_MERC,"
    " CAST('' AS VARCHAR(5)) AS CFOP, CAST('' AS VARCHAR(2)) AS UF,"
    " P.ICMS, P.BASEICMS, P.IVA_ST AS ST_PERC_MVA,"
    " CAST(0 AS NUMERIC(9,2)) AS ST_ALIQ_ICMS_INTERNA,"
    " CAST(0 AS NUMERIC(9,2)) AS ST_RED_BC_ICMS_INTERNA,"
    " CAST(0 AS NUMERIC(9,2)) AS IVA_ST,"
    " P.ALIQ_PIS, P.CST_PIS, P.ALIQ_COFINS, P.CST_COFINS, P.IPI, P.CST_IPI,"
    " CAST('' AS VARCHAR(5)) AS UNID_TRIB, CAST(0 AS NUMERIC(15,3)) AS FATOR_QTD_TRIB,"
    " CAST('' AS VARCHAR(1)) AS MOD_BC_ICMS, CAST('' AS VARCHAR(1)) AS MOD_BC_ICMS_ST,"
    " CAST(0 AS NUMERIC(15,4)) AS VLR_PAUTA_IPI, CAST('' AS VARCHAR(1)) AS ORIGEM_MERC,"
    " COALESCE(P.TIPO_INF_FISC, '0') AS TIPO_INF_FISC,"
    " P.ALIQ_ICMS_INTERNA, P.PERC_FCP, P.COD_ENQUAD_IPI,"
    " CAST(0 AS NUMERIC(15,4)) AS VLR_PAUTA_ICMS_INTERNA,"
    " CAST(0 AS NUMERIC(15,4)) AS VLR_PAUTA_ICMS_ST,"
    " CAST(0 AS NUMERIC(9,4)) AS ALIQ_ICMS_EFETIVO,"
    " CAST(0 AS NUMERIC(9,4)) AS RED_BC_ICMS_EFETIVO,"
    " CAST(0 AS NUMERIC(9,2)) AS CARGA_MEDIA_ST,"
    " CAST(0 AS NUMERIC(9,2)) AS ALIQ_ICMS_DESONERADO,"
    " 0 AS MOTIVO_DESONERACAO"
    " FROM CE_PRODUTOS P"
    " WHERE P.COD_EMP = ? AND COALESCE(P.TIPO_INF_FISC, '') <> '1'";

// The product's fiscal lines, for products of the detailed model; %1 is the tax part, which
// either falls back to the product's own columns or takes the line's alone.
const char *const selecaoDetalhada =
    "SELECT P.COD_PROD, P.DESCRICAO, T.COD_FISCAL, P.ORIG_MERC,"
    " CAST(T.CFOP AS VARCHAR(5)) AS CFOP, CAST(T.UF AS VARCHAR(2)) AS UF,"
    " T.ALIQ_ICMS AS ICMS, T.RED_BC_ICMS AS BASEICMS, T.ST_PERC_MVA,"
    " T.ST_ALIQ_ICMS_INTERNA, T.ST_RED_BC_ICMS_INTERNA, T.IVA_ST,"
    " %1,"
    " CAST(T.UNID_TRIB AS VARCHAR(5)) AS UNID_TRIB, T.FATOR_QTD_TRIB,"
    " CAST(T.MOD_BC_ICMS AS VARCHAR(1)) AS MOD_BC_ICMS,"
    " CAST(T.MOD_BC_ICMS_ST AS VARCHAR(1)) AS MOD_BC_ICMS_ST,"
    " T.VLR_PAUTA_IPI, CAST(T.ORIGEM_MERC AS VARCHAR(1)) AS ORIGEM_MERC,"
    " COALESCE(P.TIPO_INF_FISC, '0') AS TIPO_INF_FISC,"
    " %2,"
    " T.VLR_PAUTA_ICMS_INTERNA, T.VLR_PAUTA_ICMS_ST, T.ALIQ_ICMS_EFETIVO,"
    " T.RED_BC_ICMS_EFETIVO, T.CARGA_MEDIA_ST, T.ALIQ_ICMS_DESONERADO, T.MOTIVO_DESONERACAO"
    " FROM CE_PRODUTOS P"
    " JOIN CE_PRODUTOS_TRIB T ON T.COD_EMP = P.COD_EMP AND T.COD_PROD = P.COD_PROD"
    " WHERE P.COD_EMP = ? AND P.TIPO_INF_FISC = '1'";

// Fills %1 when the line may fall back to its product. NULLIF makes an empty CST null, so both
// kinds of missing code take the product's; a rate falls back only when null, so a rate of 0 on
// the line stays 0.
const char *const impostosComRecurso =
    "COALESCE(T.ALIQ_PIS, P.ALIQ_PIS) AS ALIQ_PIS,"
    " CAST(COALESCE(NULLIF(T.CST_PIS, ''), P.CST_PIS) AS VARCHAR(2)) AS CST_PIS,"
    " COALESCE(T.ALIQ_COFINS, P.ALIQ_COFINS) AS ALIQ_COFINS,"
    " CAST(COALESCE(NULLIF(T.CST_COFINS, ''), P.CST_COFINS) AS VARCHAR(2)) AS CST_COFINS,"
    " COALESCE(T.ALIQ_IPI, P.IPI) AS IPI,"
    " CAST(COALESCE(NULLIF(T.CST_IPI, ''), P.CST_IPI) AS VARCHAR(2)) AS CST_IPI";
// The same fallback for the columns at %2. They stand apart from the first group because
// TIPO_INF_FISC comes between them, and both halves of the union need one column order.
const char *const internosComRecurso =
    "COALESCE(T.ALIQ_ICMS_INTERNA, P.ALIQ_ICMS_INTERNA) AS ALIQ_ICMS_INTERNA,"
    " COALESCE(T.PERC_FCP, P.PERC_FCP) AS PERC_FCP,"
    " CAST(COALESCE(NULLIF(T.COD_ENQUAD_IPI, ''), P.COD_ENQUAD_IPI) AS VARCHAR(3))"
    " AS COD_ENQUAD_IPI";
// Fills %1 for the total copy, which takes the line's values alone: a null rate on the line
// reaches the row as 0, not as the product's rate.
const char *const impostosDaLinha =
    "T.ALIQ_PIS, CAST(T.CST_PIS AS VARCHAR(2)) AS CST_PIS, T.ALIQ_COFINS,"
    " CAST(T.CST_COFINS AS VARCHAR(2)) AS CST_COFINS, T.ALIQ_IPI AS IPI,"
    " CAST(T.CST_IPI AS VARCHAR(2)) AS CST_IPI";
// Goes with impostosDaLinha. The aliases must stay those of internosComRecurso, since
// linhaDaConsulta stores each value under its alias.
const char *const internosDaLinha =
    "T.ALIQ_ICMS_INTERNA, T.PERC_FCP, CAST(T.COD_ENQUAD_IPI AS VARCHAR(3)) AS COD_ENQUAD_IPI";

QList<OpcaoCodigo> lista(std::initializer_list<std::pair<const char *, const char *>> itens)
{
    QList<OpcaoCodigo> result;
    for (const auto &[codigo, texto] : itens)
        result.append({QString::fromUtf8(codigo), QString::fromUtf8(texto)});
    return result;
}

// Puts "I" in the second field of the failure; the two failures that carry "E" are built directly
// in validaLinhaModelo.
FalhaPasso2 falha(const QString &mensagem, CampoPasso2 foco)
{
    return FalhaPasso2{mensagem, QStringLiteral("I"), foco};
}

// The CST as the user chose it, or its translation when the step's CFOP decides the direction:
// an exit CFOP takes the issuer's code of the map, an entry CFOP the company's own.
QString traduzCst(db::Database &db, const QString &imposto, const QString &cst,
                  const ContextoPasso2 &contexto)
{
    // With the CFOP and UF fields not shown there is no direction to translate by, so the code
    // stays as chosen.
    if (!contexto.cfopUfVisiveis)
        return cst;
    // Anything other than "E" counts as an exit, an empty estCfop included.
    return contexto.estCfop != QLatin1String("E") ? stock::RetornaCSTDe(db, imposto, cst)
                                                   : stock::RetornaCSTPara(db, imposto, cst);
}

// Shared by PIS and COFINS, which differ only in the name shown and the fields focused. It writes
// to the caller's fields: an empty rate becomes "0,00" and the CST becomes its translation, so the
// work row built later holds the values that were checked here.
std::optional<FalhaPasso2> verificaPisOuCofins(db::Database &db, QString &aliquota, QString &cst,
                                               const ContextoPasso2 &contexto,
                                               const QString &nome, CampoPasso2 campoAliq,
                                               CampoPasso2 campoCst)
{
    if (aliquota.trimmed().isEmpty())
        aliquota = QStringLiteral("0,00");
    // Tested before the translation, so a missing code is not looked up. "00" is refused because
    // it is not among the PIS/COFINS choices, although it is a valid IPI code.
    if (cst.isEmpty() || cst == QLatin1String("00"))
        return falha(QStringLiteral("Informe uma CST de %1 válida!").arg(nome), campoCst);
    cst = traduzCst(db, pisCofins(), cst, contexto);
    // Read after the default above, so an empty rate is checked as 0. The comparison that follows
    // is by text, which agrees with numeric order as long as codes have two digits: "09" is below
    // "50", "70" is not.
    const double taxa = valor(aliquota);
    // Codes below 50 are exit codes.
    if (cst < QLatin1String("50")) {
        // The translated code, not the one first chosen, decides whether the exit or the entry
        // rule is applied.
        if (!stock::ValidaImpostoCSTDe(db, pisCofins(), cst, taxa))
            return falha(QStringLiteral("Situação Tributária de Saída do %1 não condiz com a "
                                        "alíquota, reveja o lançamento do item antes de "
                                        "continuar!")
                             .arg(nome),
                         campoAliq);
    } else if (!stock::ValidaImpostoCSTPara(db, pisCofins(), cst, taxa)) {
        // The focus goes to the rate, not to the CST, as in the exit case; only a missing CST
        // sends the user to the CST field.
        return falha(QStringLiteral("Situação Tributária de Entrada do %1 não condiz com a "
                                    "alíquota, reveja o lançamento do item antes de continuar!")
                         .arg(nome),
                     campoAliq);
    }
    return std::nullopt;
}

bool vazio(const QString &text) { return text.trimmed().isEmpty(); }

} // namespace

QList<OpcaoCodigo> modalidadesBcIcms()
{
    return lista({{"0", "Margem Valor Agregado (%)"},
                  {"1", "Pauta (Valor)"},
                  {"2", "Preço Tabelado Máx. (Valor)"},
                  {"3", "Valor da Operação"}});
}

// The digits do not mean the same as in modalidadesBcIcms: the value-added margin is "0" there and
// "4" here, and the fixed value is "1" there and "5" here. The two lists cannot stand in for each
// other.
QList<OpcaoCodigo> modalidadesBcIcmsSt()
{
    return lista({{"0", "Preço Tabelado ou Máximo Sugerido"},
                  {"1", "Lista Negativa (Valor)"},
                  {"2", "Lista Positiva (Valor)"},
                  {"3", "Lista Neutra (Valor)"},
                  {"4", "Margem Valor Agregado (%)"},
                  {"5", "Pauta (Valor)"}});
}

// One-digit codes, matching the single character to which the detailed model query casts
// ORIGEM_MERC.
QList<OpcaoCodigo> origensMercadoria()
{
    return lista(
        {{"0", "0 - Nacional"},
         {"1", "1 - Estrangeira - Importação Direta"},
         {"2", "2 - Estrangeira - Adquirida no mercado interno"},
         {"3", "3 - Nacional, mercadoria ou bem com Conteúdo de Importação superior a 40%"},
         {"4", "4 - Nacional, cuja produção tenha sido feita em conformidade com os processos "
               "produtivos básicos de que tratam o Decreto-Lei nº 288/67, e as Leis nºs "
               "8.248/91, 8.387/91, 10.176/01 e 11.484/07"},
         {"5", "5 - Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual a "
               "40%"},
         {"6", "6 - Estrangeira - Importação direta, sem similar nacional, constante em lista "
               "da CAMEX"},
         {"7", "7 - Estrangeira - Adquirida no mercado interno, sem similar nacional, constante "
               "em lista da CAMEX"},
         {"8", "8 - Nacional, mercadoria ou bem com Conteúdo de Importação superior a 70%"}});
}

// Codes up to 49 are entries and those from 50 on are exits, the split that verificaCstIpi tests.
// PIS/COFINS runs the other way round, so a range test cannot be carried over from one tax to the
// other.
QList<OpcaoCodigo> cstsIpi()
{
    return lista({{"00", "00-Entrada com Recup. de Créd."},
                  {"01", "01-Entrada Trib. c/ Alíq. Zero"},
                  {"02", "02-Entrada Isenta"},
                  {"03", "03-Entrada Não-Tributada"},
                  {"04", "04-Entrada Imune"},
                  {"05", "05-Entrada com Suspensão"},
                  {"49", "49-Outras Entradas"},
                  {"50", "50-Saída Tributada"},
                  {"51", "51-Saída Trib. c/ Alíq. Zero"},
                  {"52", "52-Saída Isenta"},
                  {"53", "53-Saída Não-Tributada"},
                  {"54", "54-Saída Imune"},
                  {"55", "55-Saída com Suspensão"},
                  {"99", "99-Outras Saídas"}});
}

// Codes below 50 are exits; verificaPisOuCofins checks the rest as entries, "99" included.
QList<OpcaoCodigo> cstsPisCofins()
{
    QList<OpcaoCodigo> result = lista({{"01", "01-Tributado pela alíquota"},
                                       {"02", "02-Trib. Alíq. Diferenciada"},
                                       {"03", "03-Trib. c/ Alíq por Unidade"},
                                       {"04", "04-Trib.Monofásica-Revenda Alíq. Zero"},
                                       {"05", "05-Trib. c/ Subst.Tributária"},
                                       {"06", "06-Não Tributado (alíquota zero)"},
                                       {"07", "07-Não Tributado (Isenta)"},
                                       {"08", "08-Não Tributado (Sem incidência)"},
                                       {"09", "09-Não Tributado (Suspensão)"},
                                       {"49", "49-Outras Operações de Saída"}});
    // Codes 50 to 56 share one text, and 60 to 67 share another, so within each group only the
    // number tells the choices apart.
    for (int c = 50; c <= 56; ++c)
        result.append({QString::number(c), QString::number(c) +
                                               QStringLiteral("-Operação com Direito a Crédito")});
    for (int c = 60; c <= 67; ++c)
        result.append(
            {QString::number(c), QString::number(c) + QStringLiteral("-Crédito Presumido")});
    result.append(lista({{"70", "70-Oper.Aquisição s/ Direito Crédito"},
                         {"71", "71-Oper.Aquisição com Isenção"},
                         {"72", "72-Oper.Aquisição com Suspensão"},
                         {"73", "73-Oper.Aquisição Alíq. Zero"},
                         {"74", "74-Oper.Aquisição Sem Incidência"},
                         {"75", "75-Oper.Aquisição Subst. Trib."},
                         {"98", "98-Outras Operações de Entrada"},
                         {"99", "99-Outras Operações"}}));
    return result;
}

QStringList explicacaoOperacao(OperacaoFiscal operacao)
{
    switch (operacao) {
    case OperacaoFiscal::CriarNova:
        return {QStringLiteral("Utilizado na criação de uma nova linha de tributação detalhada "
                               "do produto"),
                QStringLiteral("Ex: novas operações com novos CFOP's")};
    case OperacaoFiscal::Copiar:
        return {QStringLiteral("Utilizado para copiar os dados de tributação de um "
                               "produto/CFOP/UF para outro produto/CFOP/UF."),
                QStringLiteral("Ex: Mudança de alíquota de determinada linha de produtos"),
                QStringLiteral("produto/NCM/CFOP/UF")};
    case OperacaoFiscal::Atualizar:
        return {QStringLiteral("Utilizado para atualizar qualquer informação de tributação de "
                               "um determinado produto/NCM/CFOP/UF"),
                QStringLiteral("Ex: Atualizar todos os produtos de um determinado NCM com as "
                               "informações de um determinado"),
                QStringLiteral("*** Para atualização do código CEST, utilize essa opção")};
    case OperacaoFiscal::CopiaTotal:
        return {QStringLiteral("Utilizado para copiar mais de uma tributação de um produto para "
                               "outro(s) - Apenas produtos com tipo de informação fiscal "
                               "detalhada"),
                QStringLiteral("Ex: Novo produto com o mesmo NCM de um produto já existente")};
    }
    // Reached by a value with no case above. The switch has no default, so a compiler can warn
    // when a new operation is left without a text.
    return {};
}

bool produtoDaEmpresa(db::Database &db, int company, int codProd)
{
    // COUNT returns a row even when nothing matches, so a product of another company gives 0 and
    // not a null result.
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
                {company, codProd})
        .toInt() > 0;
}

// The total copy reads the fiscal lines of one product; the other operations read summary and
// detailed products together. A product comes from one half of the union only, since one query
// asks for TIPO_INF_FISC '1' and the other for anything else.
QList<LinhaAtualizador> carregaModelo(db::Database &db, int company, OperacaoFiscal operacao,
                                      const ModeloAtualizador &modelo,
                                      const QString &cfopFiltro, const QString &ufFiltro)
{
    const QString codigo = modelo.codigo.trimmed();
    QString sql;
    QVariantList params;
    if (operacao == OperacaoFiscal::CopiaTotal) {
        // Both texts are put in with a single arg call, %1 and %2 in one pass. The CFOP and UF
        // filters play no part in this branch: all the product's lines are offered for selection.
        sql = QString::fromLatin1(selecaoDetalhada)
                  .arg(QLatin1String(impostosDaLinha), QLatin1String(internosDaLinha)) +
              QStringLiteral(" AND P.COD_PROD = ? ORDER BY CFOP, UF");
        params = {company, codigo.toInt()};
    } else {
        // Without a model code, or with utilizaModelo off, the query covers all the company's
        // products.
        const bool porCodigo = modelo.utilizaModelo && !codigo.isEmpty();
        QString resumida = QString::fromLatin1(selecaoResumida);
        QString detalhada = QString::fromLatin1(selecaoDetalhada)
                                .arg(QLatin1String(impostosComRecurso),
                                     QLatin1String(internosComRecurso));
        // Each half keeps its own parameters because question marks are bound in the order of the
        // text. In company 1, product 10 with CFOP 5102 and UF SP ends as 1, 10 for the summary
        // half, then 1, 10, 5102, SP for the detailed one.
        QVariantList paramsDetalhada = {company};
        params = {company};
        if (porCodigo) {
            resumida += QStringLiteral(" AND P.COD_PROD = ?");
            detalhada += QStringLiteral(" AND P.COD_PROD = ?");
            params.append(codigo.toInt());
            paramsDetalhada.append(codigo.toInt());
        }
        // The filters go on the detailed half alone, as summary rows have no CFOP or UF of their
        // own. Summary products therefore still come back when a filter is set.
        if (!cfopFiltro.trimmed().isEmpty()) {
            detalhada += QStringLiteral(" AND T.CFOP = ?");
            paramsDetalhada.append(cfopFiltro.trimmed());
        }
        if (!ufFiltro.trimmed().isEmpty()) {
            detalhada += QStringLiteral(" AND T.UF = ?");
            paramsDetalhada.append(ufFiltro.trimmed());
        }
        // The union matches columns by position, so a column added to one query must be added at
        // the same place in the other. The final ORDER BY sorts the joined result by the common
        // aliases.
        sql = resumida + QStringLiteral(" UNION ALL ") + detalhada +
              QStringLiteral(" ORDER BY COD_PROD, CFOP, UF");
        params.append(paramsDetalhada);
    }
    QSqlQuery query = db.exec(sql, params);
    QList<LinhaAtualizador> linhas;
    while (query.next())
        linhas.append(linhaDaConsulta(query));
    return linhas;
}

QString msgErroPesquisaProduto(const QString &erro)
{
    return QStringLiteral("ERRO ao pesquisar produto!\rMsg.Original: ") + erro;
}

QString msgSemModelo()
{
    return QStringLiteral("Não existe modelo de produto na característica solicitada para "
                          "sugestão dos tributos!");
}

QString DescricaoTextoFiscal(db::Database &db, int company, int codFiscal)
{
    // The whole code: codes run in one sequence across companies and pass 999.
    QSqlQuery query = db.exec(
        QStringLiteral("SELECT COD_FISCAL, DESCRICAO FROM CE_FISCAL WHERE COD_EMP = ? AND COD_FISCAL = ?"),
        {company, codFiscal});
    // A code the company has no text for gives an empty description and not a failure. Rows whose
    // COD_FISCAL was null arrive here with 0.
    if (!query.next())
        return QString();
    return QString::number(query.value(0).toInt()) + QStringLiteral(" - ") +
           query.value(1).toString().trimmed();
}

std::optional<FalhaPasso2> verificaCstPis(db::Database &db, CamposPasso2 &campos,
                                          const ContextoPasso2 &contexto)
{
    return verificaPisOuCofins(db, campos.aliqPis, campos.cstPis, contexto, QStringLiteral("PIS"),
                               CampoPasso2::AliqPis, CampoPasso2::CstPis);
}

std::optional<FalhaPasso2> verificaCstCofins(db::Database &db, CamposPasso2 &campos,
                                             const ContextoPasso2 &contexto)
{
    return verificaPisOuCofins(db, campos.aliqCofins, campos.cstCofins, contexto,
                               QStringLiteral("COFINS"), CampoPasso2::AliqCofins,
                               CampoPasso2::CstCofins);
}

// Works like verificaPisOuCofins and changes `campos` in the same way, but the value checked is
// either the rate or the fixed value, as ipiPorPauta says, and the entry and exit ranges are
// swapped.
std::optional<FalhaPasso2> verificaCstIpi(db::Database &db, CamposPasso2 &campos,
                                          const ContextoPasso2 &contexto)
{
    // Both values are filled when empty, although only the one in use is checked below.
    if (vazio(campos.ipi))
        campos.ipi = QStringLiteral("0,00");
    if (vazio(campos.pautaIpi))
        campos.pautaIpi = QStringLiteral("0,00");
    // Focus and checked value follow the same switch, so the user lands on the field whose value
    // was refused.
    const CampoPasso2 campoValor = campos.ipiPorPauta ? CampoPasso2::PautaIpi : CampoPasso2::Ipi;
    const double valorIpi = valor(campos.ipiPorPauta ? campos.pautaIpi : campos.ipi);
    // "XX" is refused like an empty code. "00" passes here, unlike for PIS/COFINS, because it is
    // an IPI entry code.
    if (campos.cstIpi.isEmpty() || campos.cstIpi == QLatin1String("XX"))
        return falha(QStringLiteral("Informe uma CST de IPI válida!"), CampoPasso2::CstIpi);
    // Translated before the split below, so the range test looks at the code that goes into the
    // work row.
    campos.cstIpi = traduzCst(db, impostoIpi(), campos.cstIpi, contexto);
    // Codes above 49 are exit codes.
    if (campos.cstIpi > QLatin1String("49")) {
        // "49" itself stays on the entry side; "50" is the first exit code.
        if (!stock::ValidaImpostoCSTDe(db, impostoIpi(), campos.cstIpi, valorIpi))
            return falha(QStringLiteral("Situação Tributária de Saída do IPI não condiz com a "
                                        "alíquota, reveja o lançamento do item antes de "
                                        "continuar!"),
                         campoValor);
    } else if (!stock::ValidaImpostoCSTPara(db, impostoIpi(), campos.cstIpi, valorIpi)) {
        return falha(QStringLiteral("Situação Tributária de Entrada do IPI não condiz com a "
                                    "alíquota, reveja o lançamento do item antes de continuar!"),
                     campoValor);
    }
    return std::nullopt;
}

// The order of the tests decides which message the user sees, as the first failure ends the check.
// The tests for the model, the CFOP and UF, equal CSTs and filled fields come first and leave
// `campos` untouched; the CST checks that follow may change it.
std::optional<FalhaPasso2> verificaPasso2(db::Database &db, CamposPasso2 &campos,
                                          const ContextoPasso2 &contexto,
                                          const QList<LinhaAtualizador> &linhasTrabalho)
{
    const OperacaoFiscal op = contexto.operacao;
    // Both copies need a model even when utilizaModelo is off; for the other two operations that
    // switch decides.
    const bool exigeModelo = contexto.modelo.utilizaModelo || op == OperacaoFiscal::Copiar ||
                             op == OperacaoFiscal::CopiaTotal;
    if (exigeModelo && vazio(contexto.modelo.codigo))
        return falha(QStringLiteral("Informe o produto modelo!"), CampoPasso2::CodModelo);
    // The total copy takes its values from the model's lines and not from the typed fields, so one
    // row marked "S" is enough and the field checks below are left out.
    if (op == OperacaoFiscal::CopiaTotal) {
        for (const LinhaAtualizador &linha : linhasTrabalho)
            if (linha.value(QStringLiteral("SELECIONA")).toString() == QLatin1String("S"))
                return std::nullopt;
        return falha(QStringLiteral("Selecione ao menos uma linha de tributação para prosseguir!"),
                     CampoPasso2::LinhasModelo);
    }
    if (op == OperacaoFiscal::CriarNova) {
        if (vazio(campos.cfop))
            return falha(QStringLiteral("Informe o CFOP!"), CampoPasso2::Cfop);
        if (vazio(campos.uf))
            return falha(QStringLiteral("Informe a UF!"), CampoPasso2::Uf);
    }
    // Compared on the codes as chosen, before any translation. This holds for an update too:
    // filling "01" for PIS and leaving COFINS empty is refused.
    if (campos.cstPis != campos.cstCofins)
        return falha(QStringLiteral("CST do PIS e COFINS devem ser iguais!"), CampoPasso2::CstPis);
    // An update may leave the fiscal text empty but needs at least one filled field; the other
    // operations always need the text.
    if (op != OperacaoFiscal::Atualizar) {
        if (vazio(campos.codFiscal))
            return falha(QStringLiteral("Informe um texto fiscal!"), CampoPasso2::TextoFiscal);
    } else if (camposPreenchidos(campos).isEmpty()) {
        return falha(QStringLiteral("Informe pelo menos um campo a ser atualizado!"),
                     CampoPasso2::Nenhum);
    }
    // In an update an empty CST means the tax is not being changed, so its check is skipped. The
    // other operations run all three checks, and an empty CST is then refused.
    const bool todas = op != OperacaoFiscal::Atualizar;
    if (todas || !campos.cstPis.isEmpty())
        if (auto f = verificaCstPis(db, campos, contexto))
            return f;
    if (todas || !campos.cstCofins.isEmpty())
        if (auto f = verificaCstCofins(db, campos, contexto))
            return f;
    if (todas || !campos.cstIpi.isEmpty())
        if (auto f = verificaCstIpi(db, campos, contexto))
            return f;
    // Only an update looks at the CEST. Its length is counted after trimming, and an empty one is
    // accepted.
    if (op == OperacaoFiscal::Atualizar && !vazio(campos.cest) && campos.cest.trimmed().size() != 7)
        return falha(QStringLiteral("O código CEST deve possuir 7 caracteres!"), CampoPasso2::Cest);
    // Stricter than verificaLinhaTrabalho, which asks for the factor and the unit only when the
    // fixed value is above zero; here choosing ipiPorPauta is enough, even with "0,00".
    if (campos.ipiPorPauta) {
        if (vazio(campos.fatorQtdTrib) || valor(campos.fatorQtdTrib) <= 0)
            return falha(QStringLiteral("Fator de quantidade tributável deve ser maior que zero "
                                        "quando IPI calculado por pauta!"),
                         CampoPasso2::FatorQtdTrib);
        if (vazio(campos.unidTrib))
            return falha(QStringLiteral("Unidade tributável deve ser informada quando IPI "
                                        "calculado por pauta!"),
                         CampoPasso2::UnidTrib);
    }
    return std::nullopt;
}

std::optional<FalhaPasso2> avancaPasso2(db::Database &db, CamposPasso2 &campos,
                                        const ContextoPasso2 &contexto,
                                        QList<LinhaAtualizador> &linhasTrabalho)
{
    // A refusal at this point leaves the work rows as they were, since the list is cleared only
    // afterwards.
    if (auto f = verificaPasso2(db, campos, contexto, linhasTrabalho))
        return f;
    // The rows of the total copy are already in the list with the user's selection; going on would
    // clear them.
    if (contexto.operacao == OperacaoFiscal::CopiaTotal)
        return std::nullopt;
    linhasTrabalho.clear();
    // Built after the checks, so it picks up the default rates and the translated CSTs they left
    // in `campos`.
    LinhaAtualizador linha = montaLinhaAtualizacao(campos, contexto.codProdModelo);
    // Must run before the row is added, because it also changes it: a fixed IPI value of 0 becomes
    // null.
    if (auto f = verificaLinhaTrabalho(linha, contexto.operacao, contexto.tipoInfFiscModelo))
        return f;
    linhasTrabalho.append(linha);
    return std::nullopt;
}

// Empty numbers become 0, so the row alone does not tell a typed zero from an empty field;
// camposPreenchidos keeps that difference.
LinhaAtualizador montaLinhaAtualizacao(const CamposPasso2 &campos, int codProdModelo)
{
    LinhaAtualizador l;
    l.insert(QStringLiteral("COD_PROD"), codProdModelo);
    l.insert(QStringLiteral("CFOP"), campos.cfop.trimmed());
    l.insert(QStringLiteral("UF"), campos.uf.trimmed());
    // 0 stands for no fiscal text, the same value linhaDaConsulta gives a null COD_FISCAL.
    l.insert(QStringLiteral("COD_FISCAL"), vazio(campos.codFiscal) ? 0 : campos.codFiscal.toInt());
    l.insert(QStringLiteral("ICMS"), valor(campos.icms));
    l.insert(QStringLiteral("BASEICMS"), valor(campos.baseIcms));
    l.insert(QStringLiteral("ST_PERC_MVA"), valor(campos.stMva));
    l.insert(QStringLiteral("ST_ALIQ_ICMS_INTERNA"), valor(campos.stAliq));
    l.insert(QStringLiteral("ST_RED_BC_ICMS_INTERNA"), valor(campos.stRedBc));
    l.insert(QStringLiteral("CARGA_MEDIA_ST"), valor(campos.cargaMediaSt));
    l.insert(QStringLiteral("IVA_ST"), valor(campos.ivaSt));
    l.insert(QStringLiteral("ALIQ_PIS"), valor(campos.aliqPis));
    l.insert(QStringLiteral("ALIQ_COFINS"), valor(campos.aliqCofins));
    l.insert(QStringLiteral("IPI"), valor(campos.ipi));
    l.insert(QStringLiteral("CST_PIS"), campos.cstPis);
    l.insert(QStringLiteral("CST_COFINS"), campos.cstCofins);
    l.insert(QStringLiteral("CST_IPI"), campos.cstIpi);
    l.insert(QStringLiteral("VLR_PAUTA_IPI"), valor(campos.pautaIpi));
    l.insert(QStringLiteral("UNID_TRIB"), campos.unidTrib.trimmed());
    l.insert(QStringLiteral("FATOR_QTD_TRIB"), valor(campos.fatorQtdTrib));
    l.insert(QStringLiteral("COD_ENQUAD_IPI"), campos.codEnquadIpi.trimmed());
    l.insert(QStringLiteral("MOD_BC_ICMS"), campos.modBcIcms);
    l.insert(QStringLiteral("MOD_BC_ICMS_ST"), campos.modBcIcmsSt);
    l.insert(QStringLiteral("ORIGEM_MERC"), campos.origem);
    l.insert(QStringLiteral("CEST"), campos.cest.trimmed());
    l.insert(QStringLiteral("ALIQ_ICMS_INTERNA"), valor(campos.aliqInterna));
    l.insert(QStringLiteral("PERC_FCP"), valor(campos.percFcp));
    l.insert(QStringLiteral("VLR_PAUTA_ICMS_INTERNA"), valor(campos.pautaIcms));
    l.insert(QStringLiteral("VLR_PAUTA_ICMS_ST"), valor(campos.pautaIcmsSt));
    l.insert(QStringLiteral("ALIQ_ICMS_EFETIVO"), valor(campos.aliqEfetivo));
    l.insert(QStringLiteral("RED_BC_ICMS_EFETIVO"), valor(campos.redBcEfetivo));
    l.insert(QStringLiteral("ALIQ_ICMS_DESONERADO"), valor(campos.aliqDesonerado));
    // Stored as a whole number, like COD_FISCAL, to match the type colunaInteira gives these
    // columns in the model rows.
    l.insert(QStringLiteral("MOTIVO_DESONERACAO"),
             vazio(campos.motivoDesoneracao) ? 0 : campos.motivoDesoneracao.trimmed().toInt());
    return l;
}

// Returns the column names under which montaLinhaAtualizacao stores the same values, so a name in
// the set can be looked up in the work row; the two must be kept in step. A typed "0,00" counts as
// filled, blanks do not. CFOP and UF are not in the table, so filling only those gives an empty
// set.
QSet<QString> camposPreenchidos(const CamposPasso2 &c)
{
    // The pointers refer to the strings inside `c`, which outlives this local table, so no text is
    // copied.
    const std::pair<const QString *, const char *> campos[] = {
        {&c.origem, "ORIGEM_MERC"},
        {&c.codFiscal, "COD_FISCAL"},
        {&c.fatorQtdTrib, "FATOR_QTD_TRIB"},
        {&c.unidTrib, "UNID_TRIB"},
        {&c.icms, "ICMS"},
        {&c.baseIcms, "BASEICMS"},
        {&c.stMva, "ST_PERC_MVA"},
        {&c.stAliq, "ST_ALIQ_ICMS_INTERNA"},
        {&c.ivaSt, "IVA_ST"},
        {&c.stRedBc, "ST_RED_BC_ICMS_INTERNA"},
        {&c.modBcIcms, "MOD_BC_ICMS"},
        {&c.modBcIcmsSt, "MOD_BC_ICMS_ST"},
        {&c.cstPis, "CST_PIS"},
        {&c.aliqPis, "ALIQ_PIS"},
        {&c.cstCofins, "CST_COFINS"},
        {&c.aliqCofins, "ALIQ_COFINS"},
        {&c.ipi, "IPI"},
        {&c.pautaIpi, "VLR_PAUTA_IPI"},
        {&c.cstIpi, "CST_IPI"},
        {&c.cest, "CEST"},
        {&c.aliqInterna, "ALIQ_ICMS_INTERNA"},
        {&c.percFcp, "PERC_FCP"},
        {&c.codEnquadIpi, "COD_ENQUAD_IPI"},
        {&c.pautaIcms, "VLR_PAUTA_ICMS_INTERNA"},
        {&c.pautaIcmsSt, "VLR_PAUTA_ICMS_ST"},
        {&c.aliqEfetivo, "ALIQ_ICMS_EFETIVO"},
        {&c.redBcEfetivo, "RED_BC_ICMS_EFETIVO"},
        {&c.cargaMediaSt, "CARGA_MEDIA_ST"},
        {&c.aliqDesonerado, "ALIQ_ICMS_DESONERADO"},
        {&c.motivoDesoneracao, "MOTIVO_DESONERACAO"},
    };
    QSet<QString> result;
    for (const auto &[texto, campo] : campos)
        if (!vazio(*texto))
            result.insert(QString::fromLatin1(campo));
    return result;
}

// Checks the finished row, whether typed or taken from a model, and settles how its IPI is
// expressed: by rate or by fixed value.
std::optional<FalhaPasso2> verificaLinhaTrabalho(LinhaAtualizador &linha, OperacaoFiscal operacao,
                                                 const QString &tipoInfFiscModelo)
{
    // The UF is required only for a detailed model and outside an update. A summary product's row
    // has an empty UF and must be able to pass.
    if (!ValidaUF(linha.value(QStringLiteral("UF")).toString()) &&
        operacao != OperacaoFiscal::Atualizar && tipoInfFiscModelo == QLatin1String("1"))
        return falha(QStringLiteral("Estado (UF) inválido"), CampoPasso2::Nenhum);
    const double pauta = numero(linha, QStringLiteral("VLR_PAUTA_IPI"));
    // Rate and fixed value exclude each other: an IPI of 5 with a fixed value of 1.20 is refused,
    // while 5 with 0 passes.
    if (numero(linha, QStringLiteral("IPI")) > 0 && pauta > 0)
        return falha(QStringLiteral("Utilize apenas uma forma de cálculo do IPI, preenchendo\r"
                                    "ou a alíquota ou o valor de pauta!"),
                     CampoPasso2::PautaIpi);
    if (pauta > 0) {
        if (numero(linha, QStringLiteral("FATOR_QTD_TRIB")) <= 0)
            return falha(QStringLiteral("Fator QTD Tributável deve ser maior que zero!"),
                         CampoPasso2::FatorQtdTrib);
        if (linha.value(QStringLiteral("UNID_TRIB")).toString().trimmed().isEmpty())
            return falha(QStringLiteral("Informe a unidade de Tributação!"), CampoPasso2::UnidTrib);
    } else {
        // Without a positive fixed value the column is made null, so the row says that none is
        // used instead of carrying a value of zero.
        linha.insert(QStringLiteral("VLR_PAUTA_IPI"), QVariant());
    }
    return std::nullopt;
}

// Fills the work rows of the total copy from rows such as carregaModelo returns. The list is
// cleared first, so an earlier model's lines do not mix with the new ones.
std::optional<FalhaPasso2> carregaLinhasModelo(db::Database &db, int company,
                                               const QList<LinhaAtualizador> &modelo,
                                               QList<LinhaAtualizador> &linhasTrabalho)
{
    linhasTrabalho.clear();
    for (const LinhaAtualizador &m : modelo) {
        LinhaAtualizador l;
        // Takes only the columns a work row has. One the model lacks is left out at this point,
        // not added with an empty value.
        for (const QString &campo : camposLinhaTrabalho())
            if (m.contains(campo))
                l.insert(campo, m.value(campo));
        // Each row starts selected, so the step is refused only if the user clears them all.
        l.insert(QStringLiteral("SELECIONA"), QStringLiteral("S"));
        // The model queries read no CEST, so the column is set empty here to be present in the
        // row.
        l.insert(QStringLiteral("CEST"), QString());
        l.insert(QStringLiteral("TEXTO_FISCAL"),
                 DescricaoTextoFiscal(db, company, m.value(QStringLiteral("COD_FISCAL")).toInt()));
        // Stops at the first refused row. The operation passed is not an update, so a line of a
        // detailed model must have a valid UF.
        if (auto f = verificaLinhaTrabalho(l, OperacaoFiscal::CopiaTotal,
                                           m.value(QStringLiteral("TIPO_INF_FISC")).toString()))
            return f;
        linhasTrabalho.append(l);
    }
    return std::nullopt;
}

// Checks the filters of the model search. The tests apply to a detailed model only, where CFOP and
// UF pick out a line; a summary model passes at once.
std::optional<FalhaPasso2> validaLinhaModelo(const QString &tipoInfFiscModelo,
                                             const QString &cfopFiltro, const QString &ufFiltro,
                                             const QString &ufLinhaModelo, bool &recarrega)
{
    // Set before the first return, so the caller gets a value on each path. It stays true when a
    // filter is missing and turns false only for an invalid UF on the model line.
    recarrega = true;
    if (tipoInfFiscModelo != QLatin1String("1"))
        return std::nullopt;
    if (vazio(cfopFiltro))
        return FalhaPasso2{QStringLiteral("Obrigatório informar o CFOP"), QStringLiteral("E"),
                           CampoPasso2::FiltroCfop};
    if (vazio(ufFiltro))
        return FalhaPasso2{QStringLiteral("Obrigatório informar a UF"), QStringLiteral("E"),
                           CampoPasso2::FiltroUf};
    // Tests the UF of the model line and not the filter's; by now both filters are known to be
    // filled.
    if (!ValidaUF(ufLinhaModelo)) {
        recarrega = false;
        return falha(QStringLiteral("Estado (UF) inválido"), CampoPasso2::Nenhum);
    }
    return std::nullopt;
}

} // namespace tarvo::catalogue
