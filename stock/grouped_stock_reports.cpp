#include "stock/grouped_stock_reports.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/db/text_collation.h"
#include "framework/report/band_report.h"
#include "stock/grouped_report_drawing.h"
#include "stock/product_query.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>

namespace tarvo::stock {

namespace {

using report::Align;
using report::Font;

// Where a grouping reads its group: the product's column, the register and its code column,
// the name the rows carry and the routine parameter holding the list.
struct Dimensao {
    const char *produto;
    const char *tabela;
    const char *codigo;
    const char *nome;
    const char *rotulo;
};

const Dimensao &dimensao(AgrupamentoEstoque ordem)
{
    static const Dimensao classe{"CLASSE", "CE_CLASSES", "COD_CLASSES", "CLASSE", "Classes"};
    static const Dimensao setor{"COD_SET", "CE_SETORESTOQUE", "COD_SET", "SETOR", "Setores"};
    static const Dimensao fabricante{"FABRICANTE", "CE_FABRICANTE", "COD_FABRIC", "FABRICANTE",
                                     "Fabricantes"};
    switch (ordem) {
    case AgrupamentoEstoque::Setor:
        return setor;
    case AgrupamentoEstoque::Fabricante:
        return fabricante;
    case AgrupamentoEstoque::Classe:
        break;
    }
    return classe;
}

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

// " LEFT JOIN <register> G ON G.COD_EMP = P.COD_EMP + 0 AND G.<code> = P.<column>". The company
// as an expression: bound to the value, a database never analysed reads the company's whole
// register for each product rather than its one row by the key.
QString joinGrupo(const Dimensao &d)
{
    return QStringLiteral(" LEFT JOIN %1 G ON G.COD_EMP = P.COD_EMP + 0 AND G.%2 = P.%3")
        .arg(latin(d.tabela), latin(d.codigo), latin(d.produto));
}

QString situacaoParam(const QString &PSIT)
{
    const QString sit = PSIT.trimmed().toUpper();
    if (sit != QLatin1String("S") && sit != QLatin1String("N") && sit != QLatin1String("A"))
        throw Error(QStringLiteral("Situação inválida: \"%1\" (use S, N ou A).").arg(sit));
    return sit;
}

// " AND P.INC_ICM = ?" for 'S' and 'N'; nothing for 'A'.
QString filtroSituacao(const QString &sit, QVariantList &params)
{
    if (sit == QLatin1String("A"))
        return QString();
    params << sit;
    return QStringLiteral(" AND P.INC_ICM = ?");
}

int empresaParam(int company)
{
    if (company <= 0)
        throw Error(QStringLiteral("Empresa não informada."));
    return company;
}

QString codigoExibe()
{
    return QStringLiteral(
        "COALESCE(NULLIF(TRIM(P.COD_PROD_STRING), ''), CAST(P.COD_PROD AS VARCHAR(30)))");
}

QString filialTexto(const QVariant &code, const QVariant &name)
{
    return QStringLiteral("%1-%2")
        .arg(code.toInt(), 3, 10, QLatin1Char('0'))
        .arg(name.toString().trimmed());
}

QVariant dataOuNulo(const QVariant &value)
{
    return value.isNull() ? QVariant() : QVariant(db::toDateTime(value));
}

// --- Valued stock.

// The valued stock routines' parameters, whichever of them a routine takes.
struct Valorizado {
    int empresa = 0;
    int filial = 0;
    QString grupos;
    QString sit;
    std::optional<QString> custoFilial;
    QString compras;
};

db::RowSet estoqueValorizado(db::Database &db, const Valorizado &e, AgrupamentoEstoque ordem,
                             bool umaFilial)
{
    const Dimensao &d = dimensao(ordem);
    const int company = empresaParam(e.empresa);
    const int branch = e.filial;
    const QList<int> codes = db::parseListParameter(e.grupos, db::ListKind::Integers).codes();
    const QString sit = situacaoParam(e.sit);
    // The buyers' position leaves the branch cost flag unset: the company cost.
    const bool custoFilial =
        umaFilial && e.custoFilial && FlagParametro(*e.custoFilial, QStringLiteral("PCUSTO_FIL"));
    const bool compras = ordem == AgrupamentoEstoque::Fabricante &&
                         FlagParametro(e.compras, QStringLiteral("PCOMPRAS"));
    if (umaFilial && branch <= 0)
        throw Error(QStringLiteral("Filial não informada."));

    QString sql;
    QVariantList params;
    if (umaFilial) {
        // The products and the branch's rows by their keys, the company as an expression too
        // (see joinGrupo).
        sql = QStringLiteral(
                  "SELECT P.COD_PROD, P.DESCRICAO, P.UNID, P.VR_COMPRA, PF.VR_COMPRA, E.ESTOQUE,"
                  " P.INC_ICM, P.PESO_LIQ, P.PESO_BRUTO, G.DESCRICAO, P.DT_COMPRA, E.COD_FIL,"
                  " D.RAZAO_SOCIAL FROM CE_ESTOQUEFILIAL E"
                  " JOIN CE_PRODUTOS P ON P.COD_EMP = E.COD_EMP + 0 AND P.COD_PROD = E.COD_PROD"
                  " LEFT JOIN CE_PRODUTOS_FILIAL PF ON PF.COD_EMP = E.COD_EMP + 0 AND"
                  " PF.COD_FIL = E.COD_FIL + 0 AND PF.COD_PROD = E.COD_PROD"
                  " LEFT JOIN TDIVISAO D ON D.COD_EMP = E.COD_EMP + 0 AND"
                  " D.COD_DIV = E.COD_FIL + 0") +
              joinGrupo(d) +
              QStringLiteral(" WHERE E.COD_EMP = ? AND E.COD_FIL = ? AND"
                             " COALESCE(E.ESTOQUE, 0) <> 0");
        params << company << branch;
    } else {
        sql = QStringLiteral("SELECT P.COD_PROD, P.DESCRICAO, P.UNID, P.VR_COMPRA, NULL,"
                             " P.ESTOQUE, P.INC_ICM, P.PESO_LIQ, P.PESO_BRUTO, G.DESCRICAO,"
                             " P.DT_COMPRA FROM CE_PRODUTOS P") +
              joinGrupo(d) + QStringLiteral(" WHERE P.COD_EMP = ? AND COALESCE(P.ESTOQUE, 0) <> 0");
        params << company;
    }
    sql += filtroSituacao(sit, params);
    sql += FiltroCodigos(QStringLiteral("P.") + latin(d.produto), codes, params);
    if (compras)
        sql += QStringLiteral(" AND G.HAB_PARA_COMPRAS = 'S'");
    sql += QStringLiteral(" ORDER BY COALESCE(G.DESCRICAO, '')%1, P.DESCRICAO%1, P.COD_PROD")
               .arg(db::textCollationClause(db.engine()));

    QSqlQuery q = db.exec(sql, params);
    db::RowSet rows;
    rows.columns = {QStringLiteral("COD_PROD"),
                    QStringLiteral("DESCRICAO"),
                    QStringLiteral("UNID"),
                    QStringLiteral("VR_COMPRA"),
                    umaFilial ? QStringLiteral("ESTQ_FIL") : QStringLiteral("ESTOQUE"),
                    QStringLiteral("VALOR_TOTAL"),
                    QStringLiteral("SITUACAO"),
                    QStringLiteral("PESO_LIQ"),
                    QStringLiteral("PESO_BRUTO"),
                    latin(d.nome),
                    QStringLiteral("DT_COMPRA")};
    if (umaFilial)
        rows.columns << QStringLiteral("FILIAL");
    while (q.next()) {
        const QVariant branchCost = q.value(4);
        const double cost = ArredondaValor(
            custoFilial && !branchCost.isNull() ? branchCost.toDouble() : q.value(3).toDouble(), 4);
        const double quantity = ArredondaValor(q.value(5).toDouble(), 3);
        QVariantList row{q.value(0).toInt(),
                         q.value(1).toString(),
                         q.value(2).toString().trimmed(),
                         cost,
                         quantity,
                         ArredondaValor(quantity * cost, 2),
                         q.value(6).toString().trimmed(),
                         ArredondaValor(q.value(7).toDouble(), 3),
                         ArredondaValor(q.value(8).toDouble(), 3),
                         q.value(9).toString(),
                         dataOuNulo(q.value(10))};
        if (umaFilial)
            row << filialTexto(q.value(11), q.value(12));
        rows.rows.append(row);
    }
    return rows;
}

// --- Committed stock.

struct Empenhado {
    int empresa = 0;
    int filial = 0;
    QString grupos;
    QString sit;
    QString tipo;
};

// The stock and the committed quantity by product, of the branch or of every branch (0): read
// once on their own, since joined to the products as a grouped subquery a database never
// analysed groups them again for each product.
QHash<int, std::pair<double, double>> estoqueEEmpenho(db::Database &db, int company, int branch)
{
    QVariantList params{company};
    QString sql = QStringLiteral("SELECT COD_PROD, SUM(COALESCE(ESTOQUE, 0)),"
                                 " SUM(COALESCE(QTD_EMPENHO, 0)) FROM CE_ESTOQUEFILIAL"
                                 " WHERE COD_EMP = ?");
    if (branch != 0) {
        sql += QStringLiteral(" AND COD_FIL = ?");
        params << branch;
    }
    QSqlQuery q = db.exec(sql + QStringLiteral(" GROUP BY COD_PROD"), params);
    QHash<int, std::pair<double, double>> stock;
    while (q.next())
        stock.insert(q.value(0).toInt(), {q.value(1).toDouble(), q.value(2).toDouble()});
    return stock;
}

db::RowSet estoqueEmpenhado(db::Database &db, const Empenhado &e, AgrupamentoEstoque ordem)
{
    const Dimensao &d = dimensao(ordem);
    const int company = empresaParam(e.empresa);
    const int branch = e.filial;
    const QList<int> codes = db::parseListParameter(e.grupos, db::ListKind::Integers).codes();
    const QString sit = situacaoParam(e.sit);
    const int tipo = OpcaoParametro(CodigoParametro(e.tipo, QStringLiteral("PTIPO")),
                                    QStringLiteral("PTIPO"), 0, 3);

    const QHash<int, std::pair<double, double>> stock = estoqueEEmpenho(db, company, branch);
    QVariantList params{company};
    QString sql = QStringLiteral("SELECT P.COD_PROD, %1, P.DESCRICAO, P.UNID, P.INC_ICM,"
                                 " G.DESCRICAO FROM CE_PRODUTOS P")
                      .arg(codigoExibe()) +
                  joinGrupo(d) + QStringLiteral(" WHERE P.COD_EMP = ?");
    sql += filtroSituacao(sit, params);
    sql += FiltroCodigos(QStringLiteral("P.") + latin(d.produto), codes, params);
    sql += QStringLiteral(" ORDER BY COALESCE(G.DESCRICAO, '')%1, P.DESCRICAO%1, P.COD_PROD")
               .arg(db::textCollationClause(db.engine()));

    QSqlQuery q = db.exec(sql, params);
    db::RowSet rows;
    rows.columns = {QStringLiteral("COD_PROD"),
                    QStringLiteral("COD_PROD_EXIBE"),
                    QStringLiteral("DESCRICAO"),
                    QStringLiteral("UNID"),
                    QStringLiteral("ESTOQUE"),
                    QStringLiteral("QTD_EMPENHO"),
                    QStringLiteral("ESTOQUE_REAL"),
                    QStringLiteral("SITUACAO"),
                    latin(d.nome)};
    while (q.next()) {
        const int product = q.value(0).toInt();
        const std::pair<double, double> held = stock.value(product);
        const double estoque = ArredondaValor(held.first, 3);
        const double empenho = ArredondaValor(held.second, 3);
        const double real = ArredondaValor(estoque - empenho, 3);
        if (tipo != 0 && (empenho == 0 || (tipo == 2 && real >= 0) || (tipo == 3 && real <= 0)))
            continue;
        rows.rows.append({product, q.value(1).toString(), q.value(2).toString(),
                          q.value(3).toString().trimmed(), estoque, empenho, real,
                          q.value(4).toString().trimmed(), q.value(5).toString()});
    }
    return rows;
}

// --- Validity follow-up.

struct Validade {
    int empresa = 0;
    int filial = 0;
    QString grupos;
    int dias = 0;
    int prodSit = 0;
    int prodEstoque = 0;
};

db::RowSet acompanhamentoValidade(db::Database &db, const Validade &e, AgrupamentoEstoque ordem)
{
    const Dimensao &d = dimensao(ordem);
    const int company = empresaParam(e.empresa);
    const int branch = e.filial;
    const QList<int> codes = db::parseListParameter(e.grupos, db::ListKind::Integers).codes();
    const int days = OpcaoParametro(e.dias, QStringLiteral("PPROXXXXDIAS"), 0, 99999);
    const QDate today = db.serverDateTime().date();

    // The products by their keys, the company as an expression (see joinGrupo).
    QVariantList params{company};
    QString sql =
        QStringLiteral("SELECT L.ID_LOTEVALIDADE, L.COD_EMP, L.COD_FIL, L.COD_PROD, L.NUM_LOTE,"
                       " L.LANC, L.DT_VALIDADE, L.DT_FABRICACAO, L.SLD_INICIAL, L.SAIDAS,"
                       " L.SLD_FINAL, P.DESCRICAO, P.UNID, G.DESCRICAO, D.RAZAO_SOCIAL, %1"
                       " FROM CE_LOTEVALIDADE L"
                       " JOIN CE_PRODUTOS P ON P.COD_EMP = L.COD_EMP + 0 AND"
                       " P.COD_PROD = L.COD_PROD"
                       " LEFT JOIN TDIVISAO D ON D.COD_EMP = L.COD_EMP + 0 AND"
                       " D.COD_DIV = L.COD_FIL + 0")
            .arg(codigoExibe()) +
        joinGrupo(d) + QStringLiteral(" WHERE L.COD_EMP = ?");
    if (branch != 0) {
        sql += QStringLiteral(" AND L.COD_FIL = ?");
        params << branch;
    }
    sql += QStringLiteral(" AND L.DT_VALIDADE >= ? AND L.DT_VALIDADE <= ?");
    params << today << today.addDays(days);
    if (OpcaoParametro(e.prodSit, QStringLiteral("PPRODSIT"), 0, 1) == 1)
        sql += QStringLiteral(" AND P.INC_ICM = 'S'");
    if (OpcaoParametro(e.prodEstoque, QStringLiteral("PPRODESTOQUE"), 0, 1) == 1)
        sql += QStringLiteral(" AND COALESCE(L.SLD_FINAL, 0) > 0");
    sql += FiltroCodigos(QStringLiteral("P.") + latin(d.produto), codes, params);
    sql += QStringLiteral(" ORDER BY COALESCE(G.DESCRICAO, '')%1, L.DT_VALIDADE, P.DESCRICAO%1,"
                          " L.ID_LOTEVALIDADE")
               .arg(db::textCollationClause(db.engine()));

    QSqlQuery q = db.exec(sql, params);
    db::RowSet rows;
    rows.columns = {QStringLiteral("ID_LOTEVALIDADE"),
                    QStringLiteral("COD_EMP"),
                    QStringLiteral("COD_FIL"),
                    QStringLiteral("COD_PROD"),
                    QStringLiteral("NUM_LOTE"),
                    QStringLiteral("LANC"),
                    QStringLiteral("DT_VALIDADE"),
                    QStringLiteral("DT_FABRICACAO"),
                    QStringLiteral("SLD_INICIAL"),
                    QStringLiteral("SAIDAS"),
                    QStringLiteral("SLD_FINAL"),
                    QStringLiteral("DESCRICAO"),
                    QStringLiteral("UNID"),
                    latin(d.nome),
                    QStringLiteral("RAZAO_SOCIAL"),
                    QStringLiteral("COD_PROD_EXIBE")};
    while (q.next()) {
        rows.rows.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                          q.value(3).toInt(), q.value(4), q.value(5),
                          q.value(6).isNull() ? QVariant() : QVariant(db::toDate(q.value(6))),
                          q.value(7).isNull() ? QVariant() : QVariant(db::toDate(q.value(7))),
                          ArredondaValor(q.value(8).toDouble(), 3),
                          ArredondaValor(q.value(9).toDouble(), 3),
                          ArredondaValor(q.value(10).toDouble(), 3), q.value(11).toString(),
                          q.value(12).toString().trimmed(), q.value(13).toString(),
                          q.value(14).toString().trimmed(), q.value(15).toString()});
    }
    return rows;
}

} // namespace

QString textoAgrupamento(AgrupamentoEstoque ordem)
{
    switch (ordem) {
    case AgrupamentoEstoque::Setor:
        return QStringLiteral("Setor");
    case AgrupamentoEstoque::Fabricante:
        return QStringLiteral("Fabricante");
    case AgrupamentoEstoque::Classe:
        break;
    }
    return QStringLiteral("Classe");
}

QList<ItemSelecao> ItensSelecaoGrupo(db::Database &db, int company, AgrupamentoEstoque ordem,
                                     bool somenteCompras)
{
    const Dimensao &d = dimensao(ordem);
    const bool compras = somenteCompras && ordem == AgrupamentoEstoque::Fabricante;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT %1, DESCRICAO FROM %2 WHERE COD_EMP = ?%4"
                               " ORDER BY DESCRICAO%3, %1")
                    .arg(latin(d.codigo), latin(d.tabela), db::textCollationClause(db.engine()),
                         compras ? QStringLiteral(" AND HAB_PARA_COMPRAS = 'S'") : QString()),
                {company});
    QList<ItemSelecao> items;
    while (q.next())
        items.append({q.value(0).toInt(), q.value(1).toString()});
    return items;
}

bool VerificaEmpenhoPedidosHabilitado(db::Database &db)
{
    if (EmpenhoHabilitado(db))
        return true;
    MensagemSistema(QStringLiteral("O parâmetro Habilita Empenho de Pedidos não está habilitado"),
                    QStringLiteral("I"));
    return false;
}

bool ExisteEmpenhoPorFilial(db::Database &db, int company, int branch)
{
    try {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM CE_EMPENHO WHERE COD_EMP = ? AND"
                                        " COD_DIV = ?"),
                         {company, branch})
                   .toInt() > 0;
    } catch (const std::exception &e) {
        MensagemSistema(QStringLiteral("ERRO ao realizar pesquisa de cadastro de empenho por "
                                       "filial!\rMsg.Original: ") +
                            QString::fromUtf8(e.what()),
                        QStringLiteral("E"));
        return false;
    }
}

db::RowSet SP_ERP_CONS_EST_VALORIZADO_POR_CLASSE(db::Database &db, int PCOD_EMP, int PCOD_FIL,
                                                 const QString &PCLASSE, const QString &PSIT)
{
    return estoqueValorizado(db, {PCOD_EMP, PCOD_FIL, PCLASSE, PSIT, std::nullopt, QString()},
                             AgrupamentoEstoque::Classe, false);
}

db::RowSet SP_ERP_CONS_EST_VALORIZADO_POR_CLASSE_FILIAIS(
    db::Database &db, const SP_ERP_CONS_EST_VALORIZADO_POR_CLASSE_FILIAIS_Args &args)
{
    return estoqueValorizado(
        db, {args.PCOD_EMP, args.PCOD_FIL, args.PCLASSE, args.PSIT, args.PCUSTO_FIL, QString()},
        AgrupamentoEstoque::Classe, true);
}

db::RowSet SP_ERP_CONS_EST_VALORIZADO_POR_SETOR_FILIAIS(db::Database &db, int PCOD_EMP,
                                                        int PCOD_FIL, const QString &PSETOR,
                                                        const QString &PSIT)
{
    return estoqueValorizado(db, {PCOD_EMP, PCOD_FIL, PSETOR, PSIT, std::nullopt, QString()},
                             AgrupamentoEstoque::Setor, false);
}

db::RowSet
SP_ERP_CONS_EST_VALORIZADO_POR_SETOR(db::Database &db,
                                     const SP_ERP_CONS_EST_VALORIZADO_POR_SETOR_Args &args)
{
    return estoqueValorizado(
        db, {args.PCOD_EMP, args.PCOD_FIL, args.PSETOR, args.PSIT, args.PCUSTO_FIL, QString()},
        AgrupamentoEstoque::Setor, true);
}

db::RowSet SP_ERP_CONS_EST_VALORIZADO_POR_FABRICANTE_FILIAIS(
    db::Database &db, const SP_ERP_CONS_EST_VALORIZADO_POR_FABRICANTE_FILIAIS_Args &args)
{
    return estoqueValorizado(
        db,
        {args.PCOD_EMP, args.PCOD_FIL, args.PFABRICANTE, args.PSIT, std::nullopt, args.PCOMPRAS},
        AgrupamentoEstoque::Fabricante, false);
}

db::RowSet SP_ERP_CONS_EST_VALORIZADO_POR_FABRICANTE(
    db::Database &db, const SP_ERP_CONS_EST_VALORIZADO_POR_FABRICANTE_Args &args)
{
    return estoqueValorizado(
        db,
        {args.PCOD_EMP, args.PCOD_FIL, args.PFABRICANTE, args.PSIT, args.PCUSTO_FIL, args.PCOMPRAS},
        AgrupamentoEstoque::Fabricante, true);
}

db::RowSet SP_ERP_CONS_EST_EMPENHO_POR_CLASSE(db::Database &db,
                                              const SP_ERP_CONS_EST_EMPENHO_POR_CLASSE_Args &args)
{
    return estoqueEmpenhado(db, {args.PCOD_EMP, args.PCOD_DIV, args.PCLASSE, args.PSIT, args.PTIPO},
                            AgrupamentoEstoque::Classe);
}

db::RowSet SP_ERP_CONS_EST_EMPENHO_POR_SETOR(db::Database &db,
                                             const SP_ERP_CONS_EST_EMPENHO_POR_SETOR_Args &args)
{
    return estoqueEmpenhado(db, {args.PCOD_EMP, args.PCOD_DIV, args.PSETOR, args.PSIT, args.PTIPO},
                            AgrupamentoEstoque::Setor);
}

db::RowSet
SP_ERP_CONS_EST_EMPENHO_POR_FABRICANTE(db::Database &db,
                                       const SP_ERP_CONS_EST_EMPENHO_POR_FABRICANTE_Args &args)
{
    return estoqueEmpenhado(db,
                            {args.PCOD_EMP, args.PCOD_DIV, args.PFABRICANTE, args.PSIT, args.PTIPO},
                            AgrupamentoEstoque::Fabricante);
}

db::RowSet SP_ERP_ACOMP_VAL_POR_CLASSE(db::Database &db,
                                       const SP_ERP_ACOMP_VAL_POR_CLASSE_Args &args)
{
    return acompanhamentoValidade(db,
                                  {args.PCOD_EMP, args.PCOD_FIL, args.PCLASSE, args.PPROXXXXDIAS,
                                   args.PPRODSIT, args.PPRODESTOQUE},
                                  AgrupamentoEstoque::Classe);
}

db::RowSet SP_ERP_ACOMP_VAL_POR_SETOR(db::Database &db, const SP_ERP_ACOMP_VAL_POR_SETOR_Args &args)
{
    return acompanhamentoValidade(db,
                                  {args.PCOD_EMP, args.PCOD_FIL, args.PSETOR, args.PPROXXXXDIAS,
                                   args.PPRODSIT, args.PPRODESTOQUE},
                                  AgrupamentoEstoque::Setor);
}

db::RowSet SP_ERP_ACOMP_VAL_POR_FABRICANTE(db::Database &db,
                                           const SP_ERP_ACOMP_VAL_POR_FABRICANTE_Args &args)
{
    return acompanhamentoValidade(db,
                                  {args.PCOD_EMP, args.PCOD_FIL, args.PFABRICANTE,
                                   args.PPROXXXXDIAS, args.PPRODSIT, args.PPRODESTOQUE},
                                  AgrupamentoEstoque::Fabricante);
}

db::RowSet ConsultaEstoqueValorizado(db::Database &db, const FiltroEstoqueValorizado &filtro)
{
    const bool umaFilial = filtro.filial != 0;
    // The buyers' position leaves the branch cost flag unset.
    const std::optional<QString> custo =
        umaFilial && !filtro.paraCompras
            ? std::optional<QString>(filtro.custoFilial ? QStringLiteral("S") : QStringLiteral("N"))
            : std::nullopt;
    const QString compras = filtro.paraCompras ? QStringLiteral("S") : QStringLiteral("N");
    const int e = filtro.empresa, f = filtro.filial;
    const QString &g = filtro.grupos, &sit = filtro.sit;
    switch (filtro.ordem) {
    case AgrupamentoEstoque::Setor:
        return umaFilial ? SP_ERP_CONS_EST_VALORIZADO_POR_SETOR(db, {.PCOD_EMP = e,
                                                                     .PCOD_FIL = f,
                                                                     .PSETOR = g,
                                                                     .PSIT = sit,
                                                                     .PCUSTO_FIL = custo})
                         : SP_ERP_CONS_EST_VALORIZADO_POR_SETOR_FILIAIS(db, e, f, g, sit);
    case AgrupamentoEstoque::Fabricante:
        return umaFilial
                   ? SP_ERP_CONS_EST_VALORIZADO_POR_FABRICANTE(db, {.PCOD_EMP = e,
                                                                    .PCOD_FIL = f,
                                                                    .PFABRICANTE = g,
                                                                    .PSIT = sit,
                                                                    .PCUSTO_FIL = custo,
                                                                    .PCOMPRAS = compras})
                   : SP_ERP_CONS_EST_VALORIZADO_POR_FABRICANTE_FILIAIS(db, {.PCOD_EMP = e,
                                                                            .PCOD_FIL = f,
                                                                            .PFABRICANTE = g,
                                                                            .PSIT = sit,
                                                                            .PCOMPRAS = compras});
    case AgrupamentoEstoque::Classe:
        break;
    }
    return umaFilial
               ? SP_ERP_CONS_EST_VALORIZADO_POR_CLASSE_FILIAIS(
                     db,
                     {.PCOD_EMP = e, .PCOD_FIL = f, .PCLASSE = g, .PSIT = sit, .PCUSTO_FIL = custo})
               : SP_ERP_CONS_EST_VALORIZADO_POR_CLASSE(db, e, f, g, sit);
}

db::RowSet ConsultaEstoqueEmpenhado(db::Database &db, const FiltroEstoqueEmpenhado &filtro)
{
    const int e = filtro.empresa, f = filtro.filial;
    const QString &g = filtro.grupos, &sit = filtro.sit, &tipo = filtro.tipo;
    switch (filtro.ordem) {
    case AgrupamentoEstoque::Setor:
        return SP_ERP_CONS_EST_EMPENHO_POR_SETOR(
            db, {.PCOD_EMP = e, .PCOD_DIV = f, .PSETOR = g, .PSIT = sit, .PTIPO = tipo});
    case AgrupamentoEstoque::Fabricante:
        return SP_ERP_CONS_EST_EMPENHO_POR_FABRICANTE(
            db, {.PCOD_EMP = e, .PCOD_DIV = f, .PFABRICANTE = g, .PSIT = sit, .PTIPO = tipo});
    case AgrupamentoEstoque::Classe:
        break;
    }
    return SP_ERP_CONS_EST_EMPENHO_POR_CLASSE(
        db, {.PCOD_EMP = e, .PCOD_DIV = f, .PCLASSE = g, .PSIT = sit, .PTIPO = tipo});
}

db::RowSet ConsultaAcompanhamentoValidade(db::Database &db,
                                          const FiltroAcompanhamentoValidade &filtro)
{
    const int e = filtro.empresa, f = filtro.filial;
    const QString &g = filtro.grupos;
    switch (filtro.ordem) {
    case AgrupamentoEstoque::Setor:
        return SP_ERP_ACOMP_VAL_POR_SETOR(db, {.PCOD_EMP = e,
                                               .PCOD_FIL = f,
                                               .PSETOR = g,
                                               .PPROXXXXDIAS = filtro.dias,
                                               .PPRODSIT = filtro.prodSit,
                                               .PPRODESTOQUE = filtro.prodEstoque});
    case AgrupamentoEstoque::Fabricante:
        return SP_ERP_ACOMP_VAL_POR_FABRICANTE(db, {.PCOD_EMP = e,
                                                    .PCOD_FIL = f,
                                                    .PFABRICANTE = g,
                                                    .PPROXXXXDIAS = filtro.dias,
                                                    .PPRODSIT = filtro.prodSit,
                                                    .PPRODESTOQUE = filtro.prodEstoque});
    case AgrupamentoEstoque::Classe:
        break;
    }
    return SP_ERP_ACOMP_VAL_POR_CLASSE(db, {.PCOD_EMP = e,
                                            .PCOD_FIL = f,
                                            .PCLASSE = g,
                                            .PPROXXXXDIAS = filtro.dias,
                                            .PPRODSIT = filtro.prodSit,
                                            .PPRODESTOQUE = filtro.prodEstoque});
}

report::Document ImprimeEstoqueValorizado(const db::RowSet &rows,
                                          const CabecalhoEstoqueValorizado &cabecalho)
{
    const QString grupo = latin(dimensao(cabecalho.ordem).nome);
    const QString quantidade =
        cabecalho.umaFilial ? QStringLiteral("ESTQ_FIL") : QStringLiteral("ESTOQUE");
    const double w = 190;
    report::BandReport r(report::PageSetup::a4());
    report::Band &header = r.pageHeader().height(27);
    desenho::cabecalhoComum(header, w, QStringLiteral("Estoque Valorizado"), cabecalho.emissao);
    header.text(0, 11, QStringLiteral("Situação : ") + cabecalho.situacao, desenho::fonte())
        .text(60, 11, QStringLiteral("Ordem : ") + textoAgrupamento(cabecalho.ordem),
              desenho::fonte());
    if (!cabecalho.umaFilial)
        header.text(120, 11, QStringLiteral("Filial : Todas"), desenho::fonte());
    header.line(0, 16, w, 16)
        .text(0, 17.5, QStringLiteral("Código"), desenho::fonte(true))
        .text(17, 17.5, QStringLiteral("Descrição"), desenho::fonte(true))
        .text(88, 17.5, QStringLiteral("Vr.Compra"), desenho::fonte(true), Align::Right, 20)
        .text(109, 17.5, QStringLiteral("Qtde"), desenho::fonte(true), Align::Right, 18)
        .text(128, 17.5, QStringLiteral("Vr.Total"), desenho::fonte(true), Align::Right, 22)
        .text(151, 17.5, QStringLiteral("Ativo"), desenho::fonte(true))
        .text(160, 17.5, QStringLiteral("Unid"), desenho::fonte(true))
        .text(170, 17.5,
              cabecalho.pesoBruto ? QStringLiteral("Peso Bruto") : QStringLiteral("Peso Liq"),
              desenho::fonte(true), Align::Right, 20)
        .line(0, 22, w, 22);
    r.setGroup(grupo);
    report::Band &groupHeader = r.groupHeader().height(5).field(0, 0.5, 120, grupo, QString(),
                                                                Align::Left, desenho::fonte(true));
    if (cabecalho.umaFilial)
        groupHeader.field(120, 0.5, 70, QStringLiteral("FILIAL"), QString(), Align::Right,
                          desenho::fonte(true));
    r.detail()
        .height(4)
        .field(0, 0.3, 16, QStringLiteral("COD_PROD"), QString(), Align::Left, desenho::fonte())
        .field(17, 0.3, 70, QStringLiteral("DESCRICAO"), QString(), Align::Left, desenho::fonte())
        .field(88, 0.3, 20, QStringLiteral("VR_COMPRA"), cabecalho.formatoCusto, Align::Right,
               desenho::fonte())
        .field(109, 0.3, 18, quantidade, desenho::kQtd, Align::Right, desenho::fonte())
        .field(128, 0.3, 22, QStringLiteral("VALOR_TOTAL"), desenho::kValor, Align::Right,
               desenho::fonte())
        .field(151, 0.3, 8, QStringLiteral("SITUACAO"), QString(), Align::Left, desenho::fonte())
        .field(160, 0.3, 10, QStringLiteral("UNID"), QString(), Align::Left, desenho::fonte())
        .field(170, 0.3, 20,
               cabecalho.pesoBruto ? QStringLiteral("PESO_BRUTO") : QStringLiteral("PESO_LIQ"),
               desenho::kQtd, Align::Right, desenho::fonte());
    r.groupFooter()
        .height(6)
        .line(88, 0.5, 150, 0.5)
        .text(88, 1, QStringLiteral("Sub Total :"), desenho::fonte(true))
        .sum(128, 1, 22, QStringLiteral("VALOR_TOTAL"), desenho::kValor, desenho::fonte(true))
        .text(0, 1, QStringLiteral("Total Registros :"), desenho::fonte(true))
        .sum(27, 1, 15, QStringLiteral("REGISTROS"), QStringLiteral("0"), desenho::fonte(true));
    r.summary()
        .height(8)
        .line(0, 1, w, 1)
        .text(88, 2.5, QStringLiteral("Valor Total :"), desenho::fonte(true))
        .sum(128, 2.5, 22, QStringLiteral("VALOR_TOTAL"), desenho::kValor, desenho::fonte(true))
        .text(0, 2.5, QStringLiteral("Total Registros :"), desenho::fonte(true))
        .sum(27, 2.5, 15, QStringLiteral("REGISTROS"), QStringLiteral("0"), desenho::fonte(true));

    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row = desenho::rowOf(rows, i);
        row.insert(QStringLiteral("DESCRICAO"),
                   row.value(QStringLiteral("DESCRICAO")).toString().left(45));
        run.addRow(row);
    }
    return run.finish();
}

report::Document ImprimeEstoqueEmpenhado(const db::RowSet &rows,
                                         const CabecalhoEstoqueEmpenhado &cabecalho)
{
    const QString grupo = latin(dimensao(cabecalho.ordem).nome);
    const double w = 190;
    const QString mask = QStringLiteral("#,##0.00");
    report::BandReport r(report::PageSetup::a4());
    report::Band &header = r.pageHeader().height(27);
    desenho::cabecalhoComum(header, w, QStringLiteral("Estoque Empenhado"), cabecalho.emissao);
    header.text(0, 11, QStringLiteral("Filial : ") + cabecalho.filial, desenho::fonte())
        .text(75, 11, QStringLiteral("Situação : ") + cabecalho.situacao, desenho::fonte())
        .text(120, 11, QStringLiteral("Tipo : ") + cabecalho.tipo, desenho::fonte())
        .line(0, 16, w, 16)
        .text(0, 17.5, QStringLiteral("Código"), desenho::fonte(true))
        .text(25, 17.5, QStringLiteral("Descrição"), desenho::fonte(true))
        .text(100, 17.5, QStringLiteral("Unid"), desenho::fonte(true))
        .text(110, 17.5, QStringLiteral("Qtde"), desenho::fonte(true), Align::Right, 20)
        .text(131, 17.5, QStringLiteral("Qtd. Empenho"), desenho::fonte(true), Align::Right, 22)
        .text(154, 17.5, QStringLiteral("Est. Real"), desenho::fonte(true), Align::Right, 22)
        .text(180, 17.5, QStringLiteral("Sit."), desenho::fonte(true))
        .line(0, 22, w, 22);
    r.setGroup(grupo);
    r.groupHeader().height(5).field(0, 0.5, 190, grupo, QString(), Align::Left,
                                    desenho::fonte(true));
    r.detail()
        .height(4)
        .field(0, 0.3, 24, QStringLiteral("COD_PROD_EXIBE"), QString(), Align::Left,
               desenho::fonte())
        .field(25, 0.3, 74, QStringLiteral("DESCRICAO"), QString(), Align::Left, desenho::fonte())
        .field(100, 0.3, 10, QStringLiteral("UNID"), QString(), Align::Left, desenho::fonte())
        .field(110, 0.3, 20, QStringLiteral("ESTOQUE"), mask, Align::Right, desenho::fonte())
        .field(131, 0.3, 22, QStringLiteral("QTD_EMPENHO"), mask, Align::Right, desenho::fonte())
        .field(154, 0.3, 22, QStringLiteral("ESTOQUE_REAL"), mask, Align::Right, desenho::fonte())
        .field(180, 0.3, 10, QStringLiteral("SITUACAO"), QString(), Align::Left, desenho::fonte());
    for (report::Band *band : {&r.groupFooter(), &r.summary()}) {
        const bool footer = band == &r.groupFooter();
        band->height(6)
            .line(0, 0.5, w, 0.5)
            .text(0, 1, QStringLiteral("Total Registros :"), desenho::fonte(true))
            .sum(27, 1, 15, QStringLiteral("REGISTROS"), QStringLiteral("0"), desenho::fonte(true))
            .text(60, 1, footer ? QStringLiteral("Sub Total:") : QStringLiteral("Total:"),
                  desenho::fonte(true))
            .sum(110, 1, 20, QStringLiteral("ESTOQUE"), mask, desenho::fonte(true))
            .sum(131, 1, 22, QStringLiteral("QTD_EMPENHO"), mask, desenho::fonte(true))
            .sum(154, 1, 22, QStringLiteral("ESTOQUE_REAL"), mask, desenho::fonte(true));
    }
    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row = desenho::rowOf(rows, i);
        row.insert(QStringLiteral("DESCRICAO"),
                   row.value(QStringLiteral("DESCRICAO")).toString().left(45));
        run.addRow(row);
    }
    return run.finish();
}

report::Document ImprimeAcompanhamentoValidade(const db::RowSet &rows,
                                               const CabecalhoAcompanhamentoValidade &cabecalho)
{
    const QString grupo = latin(dimensao(cabecalho.ordem).nome);
    const double w = 277;
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape));
    report::Band &header = r.pageHeader().height(27);
    desenho::cabecalhoComum(header, w, QStringLiteral("Acompanhamento de Validade"),
                            cabecalho.emissao);
    header.text(0, 11, QStringLiteral("Filial : ") + cabecalho.filial, desenho::fonte())
        .text(80, 11, QStringLiteral("Próximos %1 dias").arg(cabecalho.dias), desenho::fonte())
        .text(120, 11, QStringLiteral("Ordem : ") + textoAgrupamento(cabecalho.ordem),
              desenho::fonte())
        .text(165, 11, QStringLiteral("Situação : ") + cabecalho.situacao, desenho::fonte())
        .text(215, 11, QStringLiteral("Estoque : ") + cabecalho.estoque, desenho::fonte())
        .line(0, 16, w, 16)
        .text(0, 17.5, QStringLiteral("Produto"), desenho::fonte(true))
        .text(95, 17.5, QStringLiteral("Lote"), desenho::fonte(true), Align::Right, 16)
        .text(114, 17.5, QStringLiteral("Unid."), desenho::fonte(true))
        .text(126, 17.5, QStringLiteral("Dt.Fabric."), desenho::fonte(true))
        .text(145, 17.5, QStringLiteral("Dt.Valid."), desenho::fonte(true))
        .text(164, 17.5, QStringLiteral("Sld.Inicial"), desenho::fonte(true), Align::Right, 20)
        .text(185, 17.5, QStringLiteral("Saídas"), desenho::fonte(true), Align::Right, 20)
        .text(206, 17.5, QStringLiteral("Sld.Final"), desenho::fonte(true), Align::Right, 20);
    if (cabecalho.mostraFilial)
        header.text(229, 17.5, QStringLiteral("Filial"), desenho::fonte(true));
    header.line(0, 22, w, 22);
    r.setGroup(grupo);
    r.groupHeader().height(5).field(0, 0.5, w, grupo, QString(), Align::Left, desenho::fonte(true));
    report::Band &detail =
        r.detail()
            .height(4)
            .field(0, 0.3, 94, QStringLiteral("PRODUTO"), QString(), Align::Left, desenho::fonte())
            .field(95, 0.3, 16, QStringLiteral("NUM_LOTE"), QString(), Align::Right,
                   desenho::fonte())
            .field(114, 0.3, 10, QStringLiteral("UNID"), QString(), Align::Left, desenho::fonte())
            .field(126, 0.3, 18, QStringLiteral("DT_FABRIC_TEXTO"), QString(), Align::Left,
                   desenho::fonte())
            .field(145, 0.3, 18, QStringLiteral("DT_VALID_TEXTO"), QString(), Align::Left,
                   desenho::fonte())
            .field(164, 0.3, 20, QStringLiteral("SLD_INICIAL"), desenho::kQtd, Align::Right,
                   desenho::fonte())
            .field(185, 0.3, 20, QStringLiteral("SAIDAS"), desenho::kQtd, Align::Right,
                   desenho::fonte())
            .field(206, 0.3, 20, QStringLiteral("SLD_FINAL"), desenho::kQtd, Align::Right,
                   desenho::fonte());
    if (cabecalho.mostraFilial)
        detail.field(229, 0.3, 48, QStringLiteral("FILIAL_TEXTO"), QString(), Align::Left,
                     desenho::fonte());
    r.summary()
        .height(7)
        .line(0, 1, w, 1)
        .text(0, 2, QStringLiteral("Total de Registros:"), desenho::fonte(true))
        .sum(30, 2, 15, QStringLiteral("REGISTROS"), QStringLiteral("0"), desenho::fonte(true));
    report::ReportRun run(r);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row = desenho::rowOf(rows, i);
        row.insert(QStringLiteral("PRODUTO"),
                   (row.value(QStringLiteral("COD_PROD_EXIBE")).toString() + QStringLiteral(" - ") +
                    row.value(QStringLiteral("DESCRICAO")).toString())
                       .left(55));
        row.insert(QStringLiteral("DT_FABRIC_TEXTO"),
                   desenho::dataTexto(row.value(QStringLiteral("DT_FABRICACAO"))));
        row.insert(QStringLiteral("DT_VALID_TEXTO"),
                   desenho::dataTexto(row.value(QStringLiteral("DT_VALIDADE"))));
        row.insert(QStringLiteral("FILIAL_TEXTO"),
                   filialTexto(row.value(QStringLiteral("COD_FIL")),
                               row.value(QStringLiteral("RAZAO_SOCIAL")))
                       .left(28));
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::stock
