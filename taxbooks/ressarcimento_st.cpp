/*
 * Computes the ST refund rows of a month, stores them in NF_RESS_271_2000 and reads them back for
 * the report and the maintenance search. Each sale item to customers of the chosen state is paired
 * with the product's latest ST purchase not later than the sale; that purchase's taxes,
 * recalculated over the sold quantity, give the amount to refund. ProcessaRessarcimentoST does
 * this work without a transaction of its own. ProcessaMovimentoRicms surrounds it with validation,
 * a lock, replacement of earlier rows and the commit, and JobProcessaMovimentoRicms packs that
 * call as a job. Periods are handled as a first day included and an end day excluded.
 */
#include "taxbooks/ressarcimento_st.h"

#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/like_pattern.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "invoicing/tax_engine.h"

#include <QHash>
#include <QSet>

namespace tarvo::taxbooks {

namespace {

// Decodes as UTF-8, which the accented messages and search option names need.
QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// Empty text is refused, as are signs and inner spaces, which matters because toInt alone would
// accept "+5".
bool soDigitos(const QString &t)
{
    for (QChar c : t)
        if (!c.isDigit())
            return false;
    return !t.isEmpty();
}

// An entry of the product with ST, as the refund reads it.
struct EntradaST {
    qint64 lanc = 0;
    QDateTime data;
    int fornecedor = 0;
    QString fornNome, fornCnpj;
    // custoUnit stays unrounded here; rounding waits until the sold quantity has been applied.
    double custoUnit = 0, aliqIcms = 0, redBc = 0, mva = 0, aliqSt = 0;
};

// Null or non-numeric values come back as 0, so a column where null means something else needs its
// own isNull test.
double num(const db::RowSet &r, qsizetype i, const char *col)
{
    return r.value(i, s(col)).toDouble();
}

// The entries with ST of the branch up to `ate`, per product, latest first; read in batches
// of 500 products, never per sale.
QHash<int, QList<EntradaST>> entradasComST(db::Database &db, const MovimentoRicms &m,
                                           const QList<int> &produtos, const QDate &ate)
{
    // Products without a qualifying entry get no key at all, and an empty product list runs no
    // query.
    QHash<int, QList<EntradaST>> por;
    // Each product takes one placeholder, so the batch size bounds the statement: 1200 products
    // make batches of 500, 500 and 200.
    constexpr qsizetype lote = 500;
    // Item lines hold the product code as text; the same integer expression serves the SELECT and
    // the IN filter, so the keys agree with the int codes asked for.
    const QString codigo = db.dialect().integerCode(s("TRIM(I.PRODUTO)"));
    for (qsizetype k = 0; k < produtos.size(); k += lote) {
        // The three fixed values come first because their placeholders precede the IN list.
        QVariantList valores{m.empresa, m.filial, ate};
        QStringList marcas;
        for (int p : produtos.mid(k, lote)) {
            valores << p;
            marcas << s("?");
        }
        // The date limit is exclusive. The supplier is a LEFT JOIN so that an entry without a
        // supplier record still counts. The order is essential: the caller takes the first entry
        // that fits, so dates must descend, with the higher LANC winning among equal dates.
        QSqlQuery q =
            db.exec(s("SELECT ") + codigo +
                        s(" AS COD_PROD, M.LANC, M.DATA, M.COD_FORN, F.RAZAO_SOCIAL, F.CNPJ, I.QTD,"
                          " I.VRUNIT, I.VR_TOTAL, I.ICMS, I.RED_BASE_ICMS, I.ST_PERC_MVA,"
                          " I.ST_ALIQ_ICMS_INTERNA FROM CE_MOVIM M JOIN CE_MOVIM_ITEM I"
                          " ON I.COD_EMP = M.COD_EMP AND I.LANC = M.LANC LEFT JOIN TFORNECEDOR F"
                          " ON F.COD_EMP = M.COD_EMP AND F.COD_FORN = M.COD_FORN"
                          " WHERE M.COD_EMP = ? AND M.COD_DIV = ? AND M.DATA < ? AND M.FLAG = 'F'"
                          " AND (COALESCE(I.ST_PERC_MVA, 0) > 0 OR COALESCE(I.BC_ICMS_ST, 0) > 0)"
                          " AND ") +
                        codigo + s(" IN (") + marcas.join(s(", ")) +
                        s(") ORDER BY 1, M.DATA DESC, M.LANC DESC, I.ITEM"),
                    valores);
        const db::RowSet r = db::RowSet::fromQuery(q);
        for (qsizetype i = 0; i < r.rows.size(); ++i) {
            EntradaST e;
            e.lanc = r.value(i, s("LANC")).toLongLong();
            e.data = r.value(i, s("DATA")).toDateTime();
            e.fornecedor = r.value(i, s("COD_FORN")).toInt();
            e.fornNome = r.value(i, s("RAZAO_SOCIAL")).toString();
            e.fornCnpj = r.value(i, s("CNPJ")).toString();
            const double qtd = num(r, i, "QTD");
            e.custoUnit = num(r, i, "VRUNIT");
            // Without a positive unit price the cost comes from the line total: 150.00 for 12
            // units gives 12.50. The quantity test avoids dividing by zero.
            if (!(e.custoUnit > 0) && qtd > 0)
                e.custoUnit = num(r, i, "VR_TOTAL") / qtd;
            e.aliqIcms = num(r, i, "ICMS");
            e.redBc = num(r, i, "RED_BASE_ICMS");
            e.mva = num(r, i, "ST_PERC_MVA");
            // Only a null internal rate falls back on the item's ICMS rate; a stored 0 is kept as
            // 0.
            e.aliqSt = r.value(i, s("ST_ALIQ_ICMS_INTERNA")).isNull()
                           ? e.aliqIcms
                           : num(r, i, "ST_ALIQ_ICMS_INTERNA");
            // Appending keeps the query's latest-first order within each product.
            por[r.value(i, s("COD_PROD")).toInt()].append(e);
        }
    }
    return por;
}

// The purchase's own ICMS and ST over the sold quantity: the ST withheld on it is what the
// refund claims back.
invoicing::TributosLinha tributosDaCompra(const EntradaST &e, double custoTotal)
{
    invoicing::LinhaFiscal l;
    // CST 10 marks goods taxed with ICMS and also charged by ST. It is set here whatever the
    // purchase item carried, as the entries were already selected for having ST.
    l.cst = s("10");
    // The cost of the sold quantity stands as gross, net, goods and ST value alike, so no freight
    // or discount enters separately.
    l.valor = l.valorBruto = l.valorSt = l.mercadoriaSt = custoTotal;
    l.aliqIcms = e.aliqIcms;
    l.redBcIcms = e.redBc;
    l.aliqSt = e.aliqSt;
    l.mva = e.mva;
    invoicing::TributosLinha t;
    // Both calls work on the same `t`, the own ICMS first and the ST after it.
    invoicing::CalculaICMSProprioLinha(l, invoicing::PerfilEntrada, t);
    invoicing::CalculaICMSSTLinha(l, invoicing::PerfilEntrada, t);
    return t;
}

// The 28 columns and placeholders are matched by position with the value list in
// ProcessaRessarcimentoST; a column added here needs its value at the same place there.
const char *const kInsere =
    "INSERT INTO NF_RESS_271_2000 (COD_EMP, COD_FIL, MESANO_REFERENCIA, NF, DT_EMISSAO,"
    " COD_CLI, CLI_RAZAOSOCIAL, CLI_CNPJCPF, CLI_CIDADE, CLI_UF, COD_PROD, PROD_DESCRICAO,"
    " PROD_NBM, COD_FORN, FOR_RAZAOSOCIAL, FOR_CNPJCPF, QTD, VR_UNIT_CUSTO, VR_CUSTO_TOTAL,"
    " ALIQ_ICMS, RED_BC_ICMS, IVA_ST, BCNFCOMPRA, ICMS_PROPRIA, ICMS_A_RESSARCIR,"
    " COD_LANC_NF_LANC, COD_LANC_CE_MOVIM, ITEM_NF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
    " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The report's selection: the company's rows of the branch and state issued in the period
// (both days included), ordered as printed.
QString condicaoConsulta(int empresa, int filial, const QDate &ini, const QDate &fim,
                         const QString &uf, QVariantList &valores)
{
    // Adding a day to an invalid date leaves it invalid, so the check comes before the bounds are
    // built.
    if (!ini.isValid() || !fim.isValid())
        throw Error(s("Período inválido!"));
    // The end moves to the next day and is compared with "<": for a period ending 31/01 the bound
    // is 01/02, which keeps a sale issued at 18:40 on the 31st. This assignment replaces whatever
    // `valores` held, so callers append their own values afterwards.
    valores = {empresa, filial, uf.trimmed(), ini, fim.addDays(1)};
    return s(" WHERE COD_EMP = ? AND COD_FIL = ? AND CLI_UF = ? AND DT_EMISSAO >= ?"
             " AND DT_EMISSAO < ?");
}

} // namespace

// Trims the text arguments, validates them and inserts the month's rows in one transaction. It
// deletes nothing: replacing earlier rows is the work of ProcessaMovimentoRicms.
void SP_ERP_PROCESSA_RICMS(db::Database &db, const SP_ERP_PROCESSA_RICMS_Args &args)
{
    db::Transaction tx(db);
    MovimentoRicms m;
    m.empresa = args.PCOD_EMP;
    m.filial = args.PCOD_DIV;
    m.mes = args.PMES.trimmed();
    m.ano = args.PANO.trimmed();
    m.uf = args.PUF.trimmed();
    if (const auto recusa = ValidaCamposRicms(m))
        throw Error(recusa->mensagem);
    ProcessaRessarcimentoST(db, m);
    tx.commit();
}

db::RowSet SP_ERP_CONS_RICMS_SINTETICO(db::Database &db,
                                       const SP_ERP_CONS_RICMS_SINTETICO_Args &args)
{
    QVariantList valores;
    const QString onde = condicaoConsulta(args.PCOD_EMP, args.PCOD_DIV, args.PDT_INICIAL,
                                          args.PDT_FINAL, args.PUF, valores);
    // Descriptions are copied into each row when it is processed and may differ for one product;
    // MAX picks one of them, so a product still makes a single line.
    QSqlQuery q = db.exec(s("SELECT COD_PROD, MAX(PROD_DESCRICAO) AS PROD_DESCRICAO,"
                            " SUM(ICMS_A_RESSARCIR) AS TOT_ICMS_A_RESSARCIR"
                            " FROM NF_RESS_271_2000") +
                              onde + s(" GROUP BY COD_PROD ORDER BY COD_PROD"),
                          valores);
    return db::RowSet::fromQuery(q);
}

db::RowSet SP_ERP_CONS_RICMS_ANALITICO(db::Database &db,
                                       const SP_ERP_CONS_RICMS_ANALITICO_Args &args)
{
    QVariantList valores;
    const QString onde = condicaoConsulta(args.PCOD_EMP, args.PCOD_DIV, args.PDT_INICIAL,
                                          args.PDT_FINAL, args.PUF, valores);
    // The product's placeholder comes after those of the shared condition, so its value goes last.
    valores << args.PCOD_PROD;
    QSqlQuery q = db.exec(s("SELECT * FROM NF_RESS_271_2000") + onde +
                              s(" AND COD_PROD = ? ORDER BY DT_EMISSAO, NF"),
                          valores);
    return db::RowSet::fromQuery(q);
}

namespace {
} // namespace

// Missing fields are reported before malformed ones. What passes here is enough for
// PeriodoDoMovimento to build a valid date, so run this first.
std::optional<RecusaCampoRicms> ValidaCamposRicms(const MovimentoRicms &m)
{
    if (m.filial <= 0)
        return RecusaCampoRicms{s("Filial"), s("Filial deve ser informada!")};
    if (m.uf.trimmed().isEmpty())
        return RecusaCampoRicms{s("UF"), s("UF deve ser informada!")};
    const QString mes = m.mes.trimmed(), ano = m.ano.trimmed();
    if (mes.isEmpty())
        return RecusaCampoRicms{s("Mes"), s("Mês deve ser informado!")};
    if (ano.isEmpty())
        return RecusaCampoRicms{s("Ano"), s("Ano deve ser informado!")};
    // soDigitos is tested before the range; "3" and "03" both pass, "0" and "13" do not.
    if (!soDigitos(mes) || mes.toInt() < 1 || mes.toInt() > 12)
        return RecusaCampoRicms{s("Mes"), s("Mês inválido! Informe de 1 a 12.")};
    if (!soDigitos(ano) || ano.size() != 4 || ano.toInt() < 1900)
        return RecusaCampoRicms{s("Ano"), s("Ano inválido! Informe o ano com quatro dígitos.")};
    return std::nullopt;
}

// Needs a month and year that passed validation. The end is the first day of the next month and is
// exclusive: 12/2024 gives 01/12/2024 to 01/01/2025.
PeriodoRicms PeriodoDoMovimento(const MovimentoRicms &m)
{
    const QDate inicio(m.ano.trimmed().toInt(), m.mes.trimmed().toInt(), 1);
    return {inicio, inicio.addMonths(1)};
}

// Looks by company, customer state and issue date, the same condition the replacement's DELETE
// uses; keep the two alike.
bool MovimentoRicmsExistente(db::Database &db, const MovimentoRicms &m)
{
    const PeriodoRicms p = PeriodoDoMovimento(m);
    return db.scalar(s("SELECT COUNT(*) FROM NF_RESS_271_2000 WHERE COD_EMP = ? AND CLI_UF = ?"
                       " AND DT_EMISSAO >= ? AND DT_EMISSAO < ?"),
                     {m.empresa, m.uf.trimmed(), p.inicio, p.fim})
               .toInt() > 0;
}

// Builds the statement and its values without running them. Each added condition appends its
// values at once, so they stay in placeholder order.
ConsultaRicms ConsultaMovimentosRicms(const PesquisaManutencaoRicms &p)
{
    ConsultaRicms c;
    c.sql = s("SELECT * FROM NF_RESS_271_2000 WHERE COD_EMP = ?");
    c.params = {p.empresa};
    if (p.filtrado) {
        // Column names cannot be bound as parameters, so they come from this fixed table and an
        // option outside it is refused.
        static const QHash<QString, QString> colunas{{s("NF"), s("NF")},
                                                     {s("UF"), s("CLI_UF")},
                                                     {s("Cidade"), s("CLI_CIDADE")},
                                                     {s("Produto"), s("PROD_DESCRICAO")},
                                                     {s("Cliente"), s("CLI_RAZAOSOCIAL")},
                                                     {s("Fornecedor"), s("FOR_RAZAOSOCIAL")}};
        // Tested ahead of the table lookup because this option covers a date range and has no
        // entry there.
        if (p.opcao == s("Mês/Ano")) {
            if (!p.inicio.isValid() || !p.fim.isValid())
                throw Error(s("Data Inválida !"));
            c.sql += s(" AND DT_EMISSAO >= ? AND DT_EMISSAO < ?");
            c.params << p.inicio << p.fim.addDays(1);
        } else if (!colunas.contains(p.opcao)) {
            throw Error(s("Opção de pesquisa desconhecida: ") + p.opcao);
        } else if (p.opcao == s("NF")) {
            // Digits only; an empty search lists nothing rather than failing the cast.
            c.sql += s(" AND NF = ?");
            // Processing stores only sales with NF above zero, so -1 finds none of its rows;
            // neither does the 0 that toLongLong returns for text that is not a number.
            c.params << (p.texto.trimmed().isEmpty() ? QVariant(-1)
                                                     : QVariant(p.texto.toLongLong()));
        } else if (p.semelhanca) {
            // In capitals on both sides: SQLite's LIKE ignores the case of ASCII letters and
            // PostgreSQL's does not.
            c.sql += s(" AND UPPER(") + colunas.value(p.opcao) + s(")") + db::likeOperator();
            c.params << db::likeContains(p.texto.toUpper());
        } else {
            // The exact search binds the text as typed, neither trimmed nor put in capitals.
            c.sql += s(" AND ") + colunas.value(p.opcao) + s(" = ?");
            c.params << p.texto;
        }
    }
    c.sql += s(" ORDER BY DT_EMISSAO, NF");
    return c;
}

// An invalid period or unknown option throws while the statement is being built, before the
// database is queried.
db::RowSet PesquisaMovimentosRicms(db::Database &db, const PesquisaManutencaoRicms &p)
{
    const ConsultaRicms c = ConsultaMovimentosRicms(p);
    QSqlQuery q = db.exec(c.sql, c.params);
    return db::RowSet::fromQuery(q);
}

// The sale's entry number and item tell apart two lines of one invoice that carry the same
// product.
QString ChaveLinhaRicms()
{
    return s("COD_EMP;COD_FIL;COD_LANC_NF_LANC;ITEM_NF;COD_PROD");
}

// None of the row key's columns is listed, so editing these fields cannot change which row is
// meant.
const QStringList &CamposEditaveisRicms()
{
    static const QStringList campos{s("QTD"),         s("VR_UNIT_CUSTO"), s("VR_CUSTO_TOTAL"),
                                    s("ALIQ_ICMS"),   s("RED_BC_ICMS"),   s("IVA_ST"),
                                    s("ICMS_PROPRIA"), s("BCNFCOMPRA"),    s("ICMS_A_RESSARCIR")};
    return campos;
}

// Expects validated fields and an open transaction: it neither checks nor commits, and rows
// inserted before an exception are the caller's to discard. Returns the number of rows inserted,
// which may be lower than the number of sale items.
int ProcessaRessarcimentoST(db::Database &db, const MovimentoRicms &m, jobs::JobControl *control)
{
    const PeriodoRicms p = PeriodoDoMovimento(m);
    const QString produto = db.dialect().integerCode(s("TRIM(I.PRODUTO)"));
    // A null NFE_TIPO_ENTSAI is treated as '1' and so stays in. The city is a LEFT JOIN, so a
    // customer without one is kept, whereas an item whose code has no product record drops out.
    QSqlQuery q =
        db.exec(s("SELECT L.COD_LANC, L.NF, L.DT_EMISSAO, L.COD_CLI, C.RAZAO_SOCIAL, C.CNPJ,"
                  " CI.DESCRICAO AS CIDADE, C.UF, P.COD_PROD, P.DESCRICAO, P.NBM, I.QTD,"
                  " I.ITEM"
                  " FROM NF_LANC L JOIN NF_LANC_ITEM I ON I.COD_EMP = L.COD_EMP"
                  " AND I.COD_DIV = L.COD_DIV AND I.COD_LANC = L.COD_LANC"
                  " JOIN TCLIENTES C ON C.COD_EMP = L.COD_EMP AND C.COD_CLI = L.COD_CLI"
                  " LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"
                  " JOIN CE_PRODUTOS P ON P.COD_EMP = L.COD_EMP AND P.COD_PROD = ") +
                    produto +
                    s(" WHERE L.COD_EMP = ? AND L.COD_DIV = ? AND L.DT_EMISSAO >= ?"
                      " AND L.DT_EMISSAO < ? AND C.UF = ? AND L.FLAG = 'I' AND L.NF > 0"
                      " AND COALESCE(L.NFE_TIPO_ENTSAI, '1') <> '0' AND NOT EXISTS (SELECT 1"
                      " FROM NF_RESS_PRODUTOS_EXCLUIDOS X WHERE X.COD_EMP = L.COD_EMP"
                      " AND X.COD_PROD = P.COD_PROD) ORDER BY L.DT_EMISSAO, L.NF, I.ITEM"),
                {m.empresa, m.filial, p.inicio, p.fim, m.uf.trimmed()});
    const db::RowSet vendas = db::RowSet::fromQuery(q);
    QList<int> produtos;
    // The set filters repeated codes while the list keeps them in order of first sale, so each
    // product is asked for once.
    QSet<int> vistos;
    for (qsizetype i = 0; i < vendas.rows.size(); ++i) {
        const int cod = vendas.value(i, s("COD_PROD")).toInt();
        if (!vistos.contains(cod)) {
            vistos.insert(cod);
            produtos << cod;
        }
    }
    // Reading entries up to the period's end covers every sale in it; the loop below then narrows
    // them to each sale's own date.
    const QHash<int, QList<EntradaST>> entradas = entradasComST(db, m, produtos, p.fim);
    // The maximum counts all sale items, including those later skipped, because progress advances
    // before the skip.
    if (control)
        control->setMaximum(int(vendas.rows.size()));
    // The month is padded to two digits, as in "03/2024".
    const QString referencia =
        QStringLiteral("%1/%2").arg(p.inicio.month(), 2, 10, QLatin1Char('0')).arg(p.inicio.year());
    int escritas = 0;
    for (qsizetype i = 0; i < vendas.rows.size(); ++i) {
        if (control) {
            // Cancelling leaves the loop by exception, between one sale item and the next.
            control->checkCancel();
            control->advance();
        }
        const QDateTime emissao = vendas.value(i, s("DT_EMISSAO")).toDateTime();
        // Pointed into the register itself: a copy taken by value would be gone after the loop.
        const EntradaST *e = nullptr;
        const auto lista = entradas.constFind(vendas.value(i, s("COD_PROD")).toInt());
        // With the list latest first, the first entry not after the sale is the nearest one: for
        // entries of 20/03, 05/03 and 10/02, a sale of 12/03 takes 05/03. An entry at the very
        // moment of the sale also counts.
        if (lista != entradas.cend())
            for (const EntradaST &c : *lista)
                if (c.data <= emissao) {
                    e = &c;
                    break;
                }
        // Without an earlier ST purchase there is no withheld tax to claim, so the sale leaves no
        // row.
        if (!e)
            continue;
        const double qtd = vendas.value(i, s("QTD")).toDouble();
        const double custoUnit = ArredondaValor(e->custoUnit, 2);
        // The total starts from the unrounded cost: 100 units at 0.333 give 33.30, although the
        // unit cost is stored as 0.33.
        const double custoTotal = ArredondaValor(qtd * e->custoUnit, 2);
        const invoicing::TributosLinha t = tributosDaCompra(*e, custoTotal);
        // The values follow kInsere's column order. The last three tie the row to the sale, the
        // purchase entry and the sale's item.
        db.write(s(kInsere), {m.empresa,
                              m.filial,
                              referencia,
                              vendas.value(i, s("NF")),
                              emissao,
                              vendas.value(i, s("COD_CLI")),
                              vendas.value(i, s("RAZAO_SOCIAL")),
                              vendas.value(i, s("CNPJ")),
                              vendas.value(i, s("CIDADE")),
                              vendas.value(i, s("UF")),
                              vendas.value(i, s("COD_PROD")),
                              vendas.value(i, s("DESCRICAO")),
                              vendas.value(i, s("NBM")),
                              e->fornecedor,
                              e->fornNome,
                              e->fornCnpj,
                              qtd,
                              custoUnit,
                              custoTotal,
                              e->aliqIcms,
                              e->redBc,
                              e->mva,
                              t.bcSt,
                              t.vrIcms,
                              t.vrSt,
                              vendas.value(i, s("COD_LANC")),
                              e->lanc,
                              vendas.value(i, s("ITEM"))});
        ++escritas;
    }
    return escritas;
}

// The order matters: validate, open the transaction, lock, look for existing rows, delete, insert,
// commit. Returns the number of rows written.
int ProcessaMovimentoRicms(db::Database &db, const MovimentoRicms &m, bool substituir,
                           jobs::JobControl *control)
{
    if (const auto recusa = ValidaCamposRicms(m))
        throw Error(recusa->mensagem);
    db::Transaction tx(db);
    // Two desks processing one month and state would each write its rows: the second waits
    // here for the first, and does not add its rows beside the first's unless it replaces them.
    const PeriodoRicms periodo = PeriodoDoMovimento(m);
    // The key has the form "1/SP/202403": company, state and month, matching the scope of the
    // existence check and the DELETE.
    db::lockCounter(
        db, s("NF_RESS_271_2000"),
        s("%1/%2/%3").arg(m.empresa).arg(m.uf.trimmed(), periodo.inicio.toString(s("yyyyMM"))));
    // Checked after the lock, since rows another station was still writing might not have been
    // visible before it.
    if (!substituir && MovimentoRicmsExistente(db, m))
        throw Error(s("A movimentação de ressarcimento deste mês e UF acaba de ser processada por "
                      "outra estação. Processe novamente para substituí-la."));
    // The DELETE shares the transaction with the new inserts, so a failure or cancellation before
    // the commit does not leave the month emptied.
    if (substituir) {
        const PeriodoRicms p = periodo;
        try {
            db.write(s("DELETE FROM NF_RESS_271_2000 WHERE COD_EMP = ? AND CLI_UF = ?"
                       " AND DT_EMISSAO >= ? AND DT_EMISSAO < ?"),
                     {m.empresa, m.uf.trimmed(), p.inicio, p.fim});
        } catch (const std::exception &e) {
            throw Error(s("Erro ao excluir movimentação de ressarcimento! Msg Org: ") +
                        errorMessage(e));
        }
    }
    if (control)
        control->setStatus(s("Aguarde, processando..."));
    int escritas = 0;
    try {
        escritas = ProcessaRessarcimentoST(db, m, control);
    } catch (const jobs::JobCancelled &) {
        // Caught ahead of the general handler so that a cancellation keeps its type and is not
        // reported as a processing error.
        throw;
    } catch (const std::exception &e) {
        throw Error(s("Erro ao processar movimentação de ressarcimento! Msg Org: ") +
                    errorMessage(e));
    }
    tx.commit();
    return escritas;
}

// `db` and `escritas` are held as pointers and must outlive the job; `escritas` may be null.
jobs::Job JobProcessaMovimentoRicms(db::Database &db, const MovimentoRicms &m, bool substituir,
                                    int *escritas)
{
    jobs::Job job;
    job.titulo = s("Processar Movimento");
    job.banco = &db;
    // `m` is copied because the work runs after this function returns. The work uses the
    // connection handed to it, not the `db` given above.
    job.trabalho = [m, substituir, escritas](db::Database &banco, jobs::JobControl &control) {
        const int n = ProcessaMovimentoRicms(banco, m, substituir, &control);
        // Set only after the commit, so a failed or cancelled job leaves the caller's value
        // untouched.
        if (escritas)
            *escritas = n;
    };
    return job;
}

} // namespace tarvo::taxbooks
