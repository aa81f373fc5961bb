/*
 * Reads CFOPs, branches, tax flags and partners for a stock movement and turns null or padded
 * columns into trimmed text, so that the rule functions can compare flags exactly. The letter
 * TipoParceiroCFOP returns is the flag LeParceiroMovimento uses to pick its table, and the UF
 * texts read here are in the form CFOPValidoParaUF compares. VerificaAlteracaoMovimento chains the
 * checks on a stored movement: it stops at the first refusal, returns nothing when none applies,
 * and lets an error thrown by the rights check reach its caller. No state is kept between calls.
 */
#include "receipt/entrada/movimento_entrada.h"

#include "framework/app/lookup_query.h"
#include "framework/app/rights.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_set.h"
#include "payables/parcela_paga_titulo.h"
#include "receipt/entrada/validacao_entrada.h"
#include "receipt/entrada/vinculo_compras_movimento.h"
#include "stock/average_cost_period.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

namespace tarvo::receipt {

namespace {

// Null becomes an empty string and padding is cut, so a flag stored as "S " still equals "S" in
// the exact comparisons made on it.
QString textoMovimento(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

} // namespace

QList<CFOPEntrada> ListaCFOPEntrada(db::Database &db, int company)
{
    // COD_CFO is the second sort key because one COD_FISCAL may belong to several rows; it keeps
    // their order the same from one call to the next.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT COD_CFO, DESCRICAO, COD_FISCAL, EST, CONTAS, ESTORNO, FORA_ESTADO,"
                       " DEVOLUCAO_PEDVDA, TRANSFERENCIA, COD_FISCAL_CP_TRANSF, HAB_PRECIFICACAO,"
                       " HAB_COMPRAS, LANCAMENTO_FISCAL, MOV_ESTOQUE FROM TCFO WHERE COD_EMP = ?"
                       " ORDER BY COD_FISCAL, COD_CFO"),
        {company});
    const db::RowSet r = db::RowSet::fromQuery(q);
    QList<CFOPEntrada> lista;
    for (qsizetype i = 0; i < r.size(); ++i) {
        // The lambda holds the row index by value and the row set by reference, so it is valid
        // only inside this pass of the loop.
        const auto t = [&r, i](const char *c) {
            return textoMovimento(r.value(i, QString::fromLatin1(c)));
        };
        CFOPEntrada c;
        c.COD_CFO = r.value(i, QStringLiteral("COD_CFO")).toInt();
        c.DESCRICAO = t("DESCRICAO");
        c.COD_FISCAL = t("COD_FISCAL");
        c.EST = t("EST");
        c.CONTAS = t("CONTAS");
        c.ESTORNO = t("ESTORNO");
        c.FORA_ESTADO = t("FORA_ESTADO");
        c.DEVOLUCAO_PEDVDA = t("DEVOLUCAO_PEDVDA");
        c.TRANSFERENCIA = t("TRANSFERENCIA");
        c.COD_FISCAL_CP_TRANSF = t("COD_FISCAL_CP_TRANSF");
        c.HAB_PRECIFICACAO = t("HAB_PRECIFICACAO");
        c.HAB_COMPRAS = t("HAB_COMPRAS");
        c.LANCAMENTO_FISCAL = t("LANCAMENTO_FISCAL");
        c.MOV_ESTOQUE = t("MOV_ESTOQUE");
        lista << c;
    }
    return lista;
}

// The company condition is added first and the visibility restriction only narrows it further, so
// a user without the "S" flag gets the company's whole list.
QList<FilialEntrada> ListaFiliaisMovimento(db::Database &db, const app::LookupScope &scope)
{
    app::LookupQuery query(QStringLiteral(
        "SELECT COD_DIV, RAZAO_SOCIAL, UF, COD_CFO, HABREG53SINTEGRA FROM TDIVISAO"));
    query.where(QStringLiteral("COD_EMP = ?"), {scope.company});
    if (app::trimmedFlag(scope.habVisFil) == QLatin1String("S"))
        app::restrictToVisibleBranches(query, QStringLiteral("COD_DIV"), scope);
    query.orderBy(QStringLiteral("COD_DIV"));
    const db::RowSet r = query.open(db);
    QList<FilialEntrada> lista;
    for (qsizetype i = 0; i < r.size(); ++i) {
        FilialEntrada f;
        f.COD_DIV = r.value(i, QStringLiteral("COD_DIV")).toInt();
        // The "00" is a fixed prefix, not padding to a width: branch 3 gives "003-" and branch 12
        // gives "0012-" before the name.
        f.Filial = QStringLiteral("00") + QString::number(f.COD_DIV) + QLatin1Char('-') +
                   textoMovimento(r.value(i, QStringLiteral("RAZAO_SOCIAL")));
        f.UF = textoMovimento(r.value(i, QStringLiteral("UF")));
        f.COD_CFO = r.value(i, QStringLiteral("COD_CFO")).toInt();
        f.HABREG53SINTEGRA = textoMovimento(r.value(i, QStringLiteral("HABREG53SINTEGRA")));
        lista << f;
    }
    return lista;
}

// Any EST other than "E" counts as an exit, and a blank ESTORNO counts as different from "N". So
// "E" with "N" gives 'F', "E" with a blank gives 'C', "S" with "N" gives 'C' and "S" with "S"
// gives 'F'.
QChar TipoParceiroCFOP(const QString &est, const QString &estorno)
{
    const bool estornoDiferenteDeN = estorno.trimmed() != QLatin1String("N");
    if (est.trimmed() == QLatin1String("E"))
        return estornoDiferenteDeN ? QLatin1Char('C') : QLatin1Char('F');
    return estornoDiferenteDeN ? QLatin1Char('F') : QLatin1Char('C');
}

TratamentoFiscalEntrada LeTratamentoFiscalEntrada(db::Database &db, int company,
                                                  const QString &cfop)
{
    // Several treatments may share one COD_FISCAL; the lowest COD_TRAT_FISC decides. The stored
    // code is trimmed in the query and the argument here, so padding on either side does not
    // prevent a match.
    QSqlQuery q = db.exec(QStringLiteral("SELECT DESC_BASE_ICMS_ST, N_TRIB_OUTRAS_BCICMS,"
                                         " DESC_BASE_IPI, FRETE_BASE_IPI, IPI_BC_PISCOFINS"
                                         " FROM NF_TRAT_FISC WHERE COD_EMP = ? AND"
                                         " TRIM(COD_FISCAL) = ? ORDER BY COD_TRAT_FISC LIMIT 1"),
                          {company, cfop.trimmed()});
    // The struct's initial values are the answer when no row is found, so this object must be
    // built before the early return.
    TratamentoFiscalEntrada t;
    if (!q.next())
        return t;
    // Columns are read by position: the order of the SELECT list and of these assignments must
    // change together.
    t.DESC_BASE_ICMS_ST = textoMovimento(q.value(0));
    t.N_TRIB_OUTRAS_BCICMS = textoMovimento(q.value(1));
    t.DESC_BASE_IPI = textoMovimento(q.value(2));
    t.FRETE_BASE_IPI = textoMovimento(q.value(3));
    t.IPI_BC_PISCOFINS = textoMovimento(q.value(4));
    return t;
}

QString CFOPContrapartidaTransferencia(db::Database &db, int company, const QString &cfop)
{
    // The filter on TRANSFERENCIA and EST is what makes an ordinary CFOP give an empty text. When
    // several rows share the code, the one with the lowest COD_CFO answers.
    return textoMovimento(
        db.scalar(QStringLiteral("SELECT COD_FISCAL_CP_TRANSF FROM TCFO WHERE COD_EMP = ? AND"
                                 " TRANSFERENCIA = ? AND EST = ? AND TRIM(COD_FISCAL) = ?"
                                 " ORDER BY COD_CFO LIMIT 1"),
                  {company, QStringLiteral("S"), QStringLiteral("S"), cfop.trimmed()}));
}

std::optional<FornCliXML> LeParceiroMovimento(db::Database &db, int company, QChar flag, int code)
{
    // Only 'C' selects the customer register; any other flag reads the supplier one.
    const bool cliente = flag == QLatin1Char('C');
    // By the code's index of either register, the company an expression: never analysed, the
    // indexes led by the company tie with the key and the shallowest would be read whole.
    QSqlQuery q = db.exec(
        cliente ? QStringLiteral("SELECT COD_CLI, NOME_FANTASIA, RAZAO_SOCIAL, UF, CNPJ, CPG"
                                 " FROM TCLIENTES WHERE ") +
                      db::customerByKey(db)
                : QStringLiteral("SELECT COD_FORN, FANTASIA, RAZAO_SOCIAL, UF, CNPJ, CPG"
                                 " FROM TFORNECEDOR WHERE ") +
                      db::columnLeadingNoIndex(db, QStringLiteral("COD_EMP")) +
                      QStringLiteral(" = ? AND COD_FORN = ?"),
        {company, code});
    if (!q.next())
        return std::nullopt;
    // Both SELECT lists keep the same column order (code, trade name, legal name, UF, CNPJ, CPG),
    // because this one block reads either of them by position. The two bound values, company and
    // then code, are shared as well, so both conditions must take them in that order.
    FornCliXML p;
    p.CODIGO = q.value(0).toInt();
    p.NOME_FANTASIA = textoMovimento(q.value(1));
    p.RAZAO_SOCIAL = textoMovimento(q.value(2));
    p.UF = textoMovimento(q.value(3));
    p.CNPJ = textoMovimento(q.value(4));
    p.CPG = textoMovimento(q.value(5));
    // The caller's flag is stored as given, so the record still tells which register its code
    // belongs to; the same number may exist in both.
    p.FLAG = QString(flag);
    return p;
}

// With partner SP and branch SP, "N" passes and "S" refuses; with partner RJ and branch SP it is
// the reverse. The comparison is case-sensitive, so both states must be written alike.
bool CFOPValidoParaUF(const QString &foraEstado, const QString &ufParceiro, const QString &ufFilial)
{
    const QString parceiro = ufParceiro.trimmed();
    // An unknown partner state cannot be judged, so it passes before the flag is even looked at.
    if (parceiro.isEmpty())
        return true;
    const QString fora = foraEstado.trimmed();
    if (fora == QLatin1String("N"))
        return parceiro == ufFilial.trimmed();
    if (fora == QLatin1String("S"))
        return parceiro != ufFilial.trimmed();
    return true;
}

bool ExisteBoletoTituloReceber(db::Database &db, int company, int lanc, int customer,
                               const QString &mode)
{
    // The title is found by the link the movement's save writes, never by the editable OBS.
    const bool alteracao = mode.trimmed() == QLatin1String("A");
    // The mode enters the SQL as 1 or 0: with 0 the paid-instalment half of the OR is always false
    // and only a BOLID counts. The join uses the whole title key (company, title, type, branch,
    // series), so that instalments of another title with the same number are not taken for this
    // one's.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT 1 FROM CR_TITULO T JOIN CR_PARCELAS P ON P.COD_EMP = T.COD_EMP"
                       " AND P.TITULO = T.TITULO AND P.TIPO = T.TIPO AND P.COD_DIV = T.COD_DIV"
                       " AND P.SERIE = T.SERIE WHERE T.COD_EMP = ? AND T.COD_CLI = ?"
                       " AND T.OBS = ? AND (P.BOLID IS NOT NULL OR (? = 1 AND P.DT_PAGTO IS NOT"
                       " NULL)) LIMIT 1"),
        {company, customer, VinculoTituloMovimento(lanc), alteracao ? 1 : 0});
    return q.next();
}

namespace {

// The checks that need only the movement's own fields and its title. Their order decides which
// message the user sees when several would refuse.
std::optional<RecusaAlteracao> recusaAlteracaoCabecalho(db::Database &db,
                                                        const MovimentoAlteracao &m)
{
    app::exigeDireito(db, m.empresa, m.usuario, QStringLiteral("Estoques"), 2, 1,
                      app::Direito::Alterar);
    // A movement without a valid date has no month to look up, so the closed-period check is
    // skipped for it. This is the only refusal here of kind "E" and the only one that names a
    // control to focus.
    if (m.data.isValid() &&
        stock::PeriodoFechadoCustoMedio(db, m.empresa, m.filial, m.data.year(), m.data.month()))
        return RecusaAlteracao{m.apelido + QStringLiteral(", período do lançamento com status "
                                                          "FECHADO!\rAlteração não permitida."),
                               QStringLiteral("E"), QStringLiteral("dbeData")};
    if (m.modelo.trimmed() == QLatin1String("PE"))
        return RecusaAlteracao{QStringLiteral("Lançamento foi gerado pela rotina de Pronta "
                                              "Entrega, impossível alterar!"),
                               QStringLiteral("I"), QString()};
    if (m.flag.trimmed() != QLatin1String("F")) {
        // The receivable is looked up only when OBS carries the sales-return text; other customer
        // movements pass without that query. Mode "A" makes a paid instalment block the change as
        // well as an issued boleto.
        if (m.obs.contains(QStringLiteral("GERADO ESTORNO DE VENDA N.º")) &&
            ExisteBoletoTituloReceber(db, m.empresa, m.lanc, m.parceiro, QStringLiteral("A")))
            return RecusaAlteracao{
                QStringLiteral("Existem parcela(s) paga(s) e/ou boleto(s) emitido(s) para o "
                               "título do contas a receber vinculado a este lançamento \r "
                               "Alteração cancelada !"),
                QStringLiteral("I"), QString()};
        return std::nullopt;
    }
    // Reached only with flag "F". The document type is derived from TIPO because the payable title
    // is searched by type as well as by LANC and supplier.
    if (payables::ExisteParcelaPagaTitulo(db, m.empresa, m.lanc, m.parceiro,
                                          stock::TipoDocumentoMovimento(m.tipo.trimmed())))
        return RecusaAlteracao{QStringLiteral("Existem parcela(s) paga(s) para o título do contas "
                                              "a pagar vinculado a este lançamento \r Alteração "
                                              "cancelada !"),
                               QStringLiteral("I"), QString()};
    return std::nullopt;
}

} // namespace

std::optional<RecusaAlteracao> VerificaAlteracaoMovimento(db::Database &db,
                                                          const MovimentoAlteracao &m)
{
    if (std::optional<RecusaAlteracao> r = recusaAlteracaoCabecalho(db, m))
        return r;
    // The purchase orders linked to the movement are checked last, so their queries run only when
    // nothing in the header has already refused.
    if (!VerificaPedidosParciais(db, m.empresa, PedidosVinculadosMovimento(db, m.empresa, m.lanc)))
        return RecusaAlteracao{TextoPedidoParcialAlteracao(), QStringLiteral("I"), QString()};
    return std::nullopt;
}

} // namespace tarvo::receipt
