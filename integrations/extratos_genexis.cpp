#include "integrations/extratos_genexis.h"

#include "framework/db/database.h"
#include "framework/db/dialect.h"

#include <QHash>
#include <QSqlQuery>

#include <cmath>

namespace tarvo::integrations {

namespace {

using namespace Qt::StringLiterals;

// "(?,?,?)" for the codes, appended to the values; "(NULL)" matches nothing.
QString emLista(const QList<int> &codigos, QVariantList &valores)
{
    if (codigos.isEmpty())
        return u"(NULL)"_s;
    QStringList marcas;
    for (int c : codigos) {
        marcas << u"?"_s;
        valores << c;
    }
    return u"("_s + marcas.join(u',') + u")"_s;
}

QString texto(const QSqlQuery &q, int coluna)
{
    return q.value(coluna).toString().trimmed();
}

std::optional<int> inteiro(const QSqlQuery &q, int coluna)
{
    return q.value(coluna).isNull() ? std::nullopt : std::optional<int>(q.value(coluna).toInt());
}

QDate dia(const QSqlQuery &q, int coluna)
{
    return q.value(coluna).toDateTime().date();
}

const QString kAtivos = u" AND (C.ATIVO IS NULL OR C.ATIVO <> 'N')"_s;

// The customers invoiced by the branch in the period, read through the emission index.
QString clientesDoPeriodo(QVariantList &valores, int empresa, int filial, const QDate &ini,
                          const QDate &fim)
{
    valores << empresa << filial << ini << fim.addDays(1);
    return u" AND C.COD_CLI IN (SELECT L.COD_CLI FROM NF_LANC L WHERE L.COD_EMP = ?"
           " AND L.COD_DIV = ? AND L.DT_EMISSAO >= ? AND L.DT_EMISSAO < ?)"_s;
}

// The invoice items of the branch, period, manufacturer and movement types; the order of the
// item gives the type and the seller.
QString itensFaturados(db::Database &db, const QString &colunas, QVariantList &valores,
                       int empresa, int filial, const QDate &ini, const QDate &fim, int fabricante,
                       const QList<int> &tipos)
{
    QString sql = u"SELECT "_s + colunas +
                  u" FROM NF_LANC L"
                  " JOIN NF_LANC_ITEM I ON I.COD_EMP = L.COD_EMP AND I.COD_DIV = L.COD_DIV"
                  " AND I.COD_LANC = L.COD_LANC"
                  " JOIN PV_PEDIDO P ON P.COD_EMP = I.COD_EMP AND P.COD_PED = I.PEDIDO"
                  " JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP AND PR.COD_PROD = "_s +
                  db.dialect().integerCode(u"TRIM(I.PRODUTO)"_s) +
                  u" JOIN TCLIENTES C ON C.COD_EMP = L.COD_EMP AND C.COD_CLI = L.COD_CLI"
                  " LEFT JOIN TDIVISAO D ON D.COD_EMP = L.COD_EMP AND D.COD_DIV = L.COD_DIV"
                  " LEFT JOIN TCPG T ON T.COD_EMP = L.COD_EMP AND T.COD_PAGTO = L.CPG"
                  " WHERE L.COD_EMP = ? AND L.COD_DIV = ? AND L.DT_EMISSAO >= ?"
                  " AND L.DT_EMISSAO < ? AND PR.FABRICANTE = ? AND P.TIPO_MOVTO IN "_s;
    valores << empresa << filial << ini << fim.addDays(1) << fabricante;
    sql += emLista(tipos, valores);
    return sql;
}

QString cnpjCliente(const QSqlQuery &q, int cnpj, int codigo, bool oculta)
{
    return oculta ? q.value(codigo).toString() : texto(q, cnpj);
}

} // namespace

QList<VendaGenexis> SP_ERP_CONS_VENDAS_GENEXIS_DANONE(
    db::Database &db, const SP_ERP_CONS_VENDAS_GENEXIS_DANONE_Args &a)
{
    QVariantList valores;
    QString sql = itensFaturados(
        db,
        u"D.CNPJ, C.CNPJ, C.COD_CLI, L.DT_EMISSAO, L.NF, PR.COD_PROD, I.QTD, I.VR_UNIT,"
        " I.VR_TOTAL, P.COD_VEND, P.TIPO_MOVTO, C.CEP, PR.UNID, T.INTERVALO, L.FLAG"_s,
        valores, a.PCOD_EMP, a.PCOD_DIV, a.PDT_INI, a.PDT_FIM, a.PCOD_FAB, a.PTIPO_MOVTO_VENDA);
    if (a.PINF_PED_CANC != u"0")
        sql += u" AND (L.FLAG IS NULL OR L.FLAG <> 'C')"_s;
    if (a.PCOD_CLI_ATI_INAT == u"0")
        sql += kAtivos;
    sql += u" ORDER BY L.DT_EMISSAO, L.NF, L.COD_LANC, I.ITEM"_s;
    const bool oculta = a.POCULTA_CLI == u"S";
    QList<VendaGenexis> out;
    QSqlQuery q = db.exec(sql, valores);
    while (q.next()) {
        VendaGenexis v;
        const double sinal = texto(q, 14) == u"C" ? -1 : 1;
        const double qtd = q.value(6).toDouble();
        v.cnpjDist = texto(q, 0);
        v.cnpjCli = cnpjCliente(q, 1, 2, oculta);
        v.dtVenda = dia(q, 3);
        v.numDoc = q.value(4).toString();
        v.codProd = q.value(5).toString();
        v.qtd = static_cast<qint64>(std::llround(sinal * qtd));
        v.qtdNumeric = sinal * qtd;
        v.precoVenda = q.value(7).isNull() && qtd != 0 ? q.value(8).toDouble() / qtd
                                                        : q.value(7).toDouble();
        v.codVend = q.value(9).toString();
        v.tipoDoc = a.PTIPO_MOVTO.contains(q.value(10).toInt()) ? u"B"_s : u"V"_s;
        v.cep = texto(q, 11);
        v.unid = texto(q, 12);
        v.prazo = q.value(13).toInt();
        out << v;
    }
    return out;
}

namespace {

QString consultaClientes(const SP_ERP_CONS_CLIENTES_GENEXIS_DANONE_Args &a, const QString &colunas,
                         QVariantList &valores)
{
    QString sql = u"SELECT "_s + colunas +
                  u" FROM TCLIENTES C"
                  " LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"
                  " LEFT JOIN TDIVISAO D ON D.COD_EMP = C.COD_EMP AND D.COD_DIV = ?"
                  " WHERE C.COD_EMP = ?"_s;
    valores << a.PCOD_DIV << a.PCOD_EMP;
    if (a.PCOD_PES_CLI == u"1")
        sql += clientesDoPeriodo(valores, a.PCOD_EMP, a.PCOD_DIV, a.PDATA_INI, a.PDATA_FIM);
    if (a.PCOD_CLI_ATI_INAT == u"0")
        sql += kAtivos;
    return sql + u" ORDER BY C.COD_CLI"_s;
}

} // namespace

QList<ClienteGenexis> SP_ERP_CONS_CLIENTES_GENEXIS_DANONE(
    db::Database &db, const SP_ERP_CONS_CLIENTES_GENEXIS_DANONE_Args &a)
{
    QVariantList valores;
    const QString sql = consultaClientes(
        a,
        u"D.CNPJ, C.CNPJ, C.COD_CLI, C.RAZAO_SOCIAL, C.ENDERECO, C.BAIRRO, C.CEP, CI.DESCRICAO,"
        " C.UF, C.CONTATO, C.TELEFONES, C.ATIVIDADE, C.ITNCOD"_s,
        valores);
    const bool oculta = a.POCULTA_CLI == u"S";
    QList<ClienteGenexis> out;
    QSqlQuery q = db.exec(sql, valores);
    while (q.next()) {
        ClienteGenexis c;
        c.cnpjDist = texto(q, 0);
        c.cnpjCli = cnpjCliente(q, 1, 2, oculta);
        if (!oculta) {
            c.razaoSocial = texto(q, 3);
            c.endereco = texto(q, 4);
            c.responsavel = texto(q, 9);
            c.telefones = texto(q, 10);
        }
        c.bairro = texto(q, 5);
        c.cep = texto(q, 6);
        c.cidade = texto(q, 7);
        c.estado = texto(q, 8);
        c.tipoLoja = inteiro(q, 11);
        c.rota = inteiro(q, 12);
        c.codCli = q.value(2).toInt();
        out << c;
    }
    return out;
}

QList<EstoqueGenexis> SP_ERP_CONS_ESTOQUE_GENEXIS_DANONE(
    db::Database &db, const SP_ERP_CONS_ESTOQUE_GENEXIS_DANONE_Args &a)
{
    QVariantList deFiliais;
    const QString filiais = emLista(a.PCOD_DIV, deFiliais);
    QVariantList valores{a.PDT_BASE.addDays(1), a.PCOD_EMP};
    valores += deFiliais;
    valores << a.PCOD_EMP;
    valores += deFiliais;
    valores << a.PCOD_FAB;
    // The movements after the base day, per branch and product, through the period index.
    const QString sql =
        u"SELECT D.CNPJ, E.COD_PROD, COALESCE(E.ESTOQUE, 0) - COALESCE(M.DEPOIS, 0), PR.UNID"
        " FROM CE_ESTOQUEFILIAL E"
        " JOIN CE_PRODUTOS PR ON PR.COD_EMP = E.COD_EMP AND PR.COD_PROD = E.COD_PROD"
        " LEFT JOIN (SELECT COD_FIL, COD_PROD, SUM(QTD_FISICO) AS DEPOIS"
        " FROM CE_MOVIMENTO_ESTOQUE WHERE DT_MOVIMENTO >= ? AND COD_EMP = ? AND COD_FIL IN "_s +
        filiais +
        u" GROUP BY COD_FIL, COD_PROD) M ON M.COD_FIL = E.COD_FIL AND M.COD_PROD = E.COD_PROD"
        " LEFT JOIN TDIVISAO D ON D.COD_EMP = E.COD_EMP AND D.COD_DIV = E.COD_FIL"
        " WHERE E.COD_EMP = ? AND E.COD_FIL IN "_s +
        filiais + u" AND PR.FABRICANTE = ? ORDER BY E.COD_FIL, E.COD_PROD"_s;
    QList<EstoqueGenexis> out;
    QSqlQuery q = db.exec(sql, valores);
    while (q.next())
        out << EstoqueGenexis{texto(q, 0), q.value(1).toString(), q.value(2).toDouble(),
                              texto(q, 3)};
    return out;
}

QList<ForcaVendaGenexis> SP_ERP_CONS_FORCAVENDA_GENEXIS_DANONE(db::Database &db,
                                                              const FiltroPeriodoGenexis &a)
{
    QVariantList valores{a.PCOD_DIV, a.PCOD_EMP};
    QString sql = u"SELECT D.CNPJ, C.CNPJ, C.COD_CLI, V.COD_SUP_VDA, S.NOME, V.COD_VEND, V.NOME"
                  " FROM TCLIENTES C"
                  " JOIN VD_VENDEDOR V ON V.COD_EMP = C.COD_EMP AND V.COD_VEND = C.VENDEDOR"
                  " LEFT JOIN SUPERVISOR_VENDAS S ON S.COD_EMP = V.COD_EMP"
                  " AND S.COD_SUP_VDA = V.COD_SUP_VDA"
                  " LEFT JOIN TDIVISAO D ON D.COD_EMP = C.COD_EMP AND D.COD_DIV = ?"
                  " WHERE C.COD_EMP = ?"_s;
    if (a.PGER_PERIODO == u"S")
        sql += clientesDoPeriodo(valores, a.PCOD_EMP, a.PCOD_DIV, a.PDATA_INI, a.PDATA_FIM);
    sql += kAtivos + u" ORDER BY C.COD_CLI"_s;
    const bool oculta = a.POCULTA_CLI == u"S";
    QList<ForcaVendaGenexis> out;
    QSqlQuery q = db.exec(sql, valores);
    while (q.next()) {
        ForcaVendaGenexis f;
        f.cnpjDist = texto(q, 0);
        f.cnpjCli = cnpjCliente(q, 1, 2, oculta);
        f.codSup = texto(q, 3);
        f.nomeSup = texto(q, 4);
        f.codVend = texto(q, 5);
        f.nomeVend = texto(q, 6);
        out << f;
    }
    return out;
}

QList<ProdutoGenexis> SP_ERP_CONS_PRODUTOS_GENEXIS_DANONE(
    db::Database &db, const SP_ERP_CONS_PRODUTOS_GENEXIS_DANONE_Args &a)
{
    QVariantList valores{a.PCOD_DIV, a.PCOD_EMP, a.PCOD_FAB};
    QString sql = u"SELECT D.CNPJ, F.DESCRICAO, PR.COD_PROD, PR.UNID, PR.CODBARRAS, PR.DESCRICAO,"
                  " CL.DESCRICAO, PR.DT_DESATIVACAO FROM CE_PRODUTOS PR"
                  " LEFT JOIN CE_FABRICANTE F ON F.COD_EMP = PR.COD_EMP"
                  " AND F.COD_FABRIC = PR.FABRICANTE"
                  " LEFT JOIN CE_CLASSES CL ON CL.COD_EMP = PR.COD_EMP"
                  " AND CL.COD_CLASSES = PR.CLASSE"
                  " LEFT JOIN TDIVISAO D ON D.COD_EMP = PR.COD_EMP AND D.COD_DIV = ?"
                  " WHERE PR.COD_EMP = ? AND PR.FABRICANTE = ?"_s;
    if (a.PGER_PERIODO == u"S") {
        // The products of the branch's invoices of the period, through the emission index.
        sql += u" AND PR.COD_PROD IN (SELECT "_s +
               db.dialect().integerCode(u"TRIM(I.PRODUTO)"_s) +
               u" FROM NF_LANC L JOIN NF_LANC_ITEM I ON I.COD_EMP = L.COD_EMP"
               " AND I.COD_DIV = L.COD_DIV AND I.COD_LANC = L.COD_LANC"
               " WHERE L.COD_EMP = ? AND L.COD_DIV = ? AND L.DT_EMISSAO >= ?"
               " AND L.DT_EMISSAO < ?)"_s;
        valores << a.PCOD_EMP << a.PCOD_DIV << a.PDATA_INI << a.PDATA_FIM.addDays(1);
    }
    sql += u" ORDER BY PR.COD_PROD"_s;
    QList<ProdutoGenexis> out;
    QSqlQuery q = db.exec(sql, valores);
    while (q.next()) {
        ProdutoGenexis p;
        p.cnpjDist = texto(q, 0);
        p.razaoFabricante = texto(q, 1);
        p.codProd = q.value(2).toLongLong();
        p.tipoEmbalagem = texto(q, 3).left(1);
        p.codBarras = texto(q, 4);
        // "E" an EAN (8 or 13 digits), "D" a DUN (14).
        const qsizetype n = p.codBarras.size();
        p.tipoCodBar = n == 14 ? u"D"_s : (n == 8 || n == 13) ? u"E"_s : QString();
        p.nomeProduto = texto(q, 5);
        p.divisao = texto(q, 6);
        p.status = q.value(7).isNull() ? u"A"_s : u"I"_s;
        out << p;
    }
    return out;
}

QList<VendaGenexis> SP_ERP_CONS_TROCAS_GENEXIS_DANONE(db::Database &db, int PCOD_EMP,
                                                      int PCOD_DIV, QDate PDT_INI, QDate PDT_FIM,
                                                      int PCOD_FAB, const QList<int> &PTIPO_MOVTO)
{
    return SP_ERP_CONS_VENDAS_GENEXIS_DANONE(db, {.PCOD_EMP = PCOD_EMP,
                                                  .PCOD_DIV = PCOD_DIV,
                                                  .PDT_INI = PDT_INI,
                                                  .PDT_FIM = PDT_FIM,
                                                  .PCOD_FAB = PCOD_FAB,
                                                  .PTIPO_MOVTO = {},
                                                  .PTIPO_MOVTO_VENDA = PTIPO_MOVTO,
                                                  .PINF_PED_CANC = u"1"_s,
                                                  .PCOD_CLI_ATI_INAT = u"1"_s,
                                                  .POCULTA_CLI = u"N"_s});
}

QList<EquipamentoGenexis> SP_ERP_CONS_EQUIPEXP_GENEXIS_DANONE(db::Database &,
                                                             const FiltroPeriodoGenexis &)
{
    return {};
}

QList<ObjetivoVendedorGenexis>
SP_ERP_CONS_OBJETIVOS_VENDEDOR_GENEXIS_DANONE(db::Database &db, const FiltroPeriodoGenexis &a)
{
    const QDate mes = a.PDATA_FIM.isValid() ? a.PDATA_FIM : QDate::currentDate();
    QSqlQuery q = db.exec(u"SELECT D.CNPJ, M.COD_VEND, M.COD_CLASSE, M.META_QTD, M.META_VLR"
                          " FROM VD_METAS_DANONE M"
                          " LEFT JOIN TDIVISAO D ON D.COD_EMP = M.COD_EMP AND D.COD_DIV = ?"
                          " WHERE M.COD_EMP = ? ORDER BY M.COD_VEND, M.COD_CLASSE"_s,
                          {a.PCOD_DIV, a.PCOD_EMP});
    QList<ObjetivoVendedorGenexis> out;
    while (q.next())
        out << ObjetivoVendedorGenexis{texto(q, 0),           q.value(1).toString(),
                                       q.value(2).toString(), q.value(3).toDouble(),
                                       q.value(4).toDouble(), mes.month(),
                                       mes.year()};
    return out;
}

QList<PrazoGenexis> SP_ERP_CONS_PRAZOS_CLIENTES_GENEXIS_DANONE(db::Database &db,
                                                               const FiltroPeriodoGenexis &a)
{
    QVariantList valores{a.PCOD_DIV, a.PCOD_EMP};
    QString sql = u"SELECT D.CNPJ, C.CNPJ, C.COD_CLI, T.INTERVALO FROM TCLIENTES C"
                  " LEFT JOIN TCPG T ON T.COD_EMP = C.COD_EMP AND T.COD_PAGTO = C.CPG"
                  " LEFT JOIN TDIVISAO D ON D.COD_EMP = C.COD_EMP AND D.COD_DIV = ?"
                  " WHERE C.COD_EMP = ?"_s;
    if (a.PGER_PERIODO == u"S")
        sql += clientesDoPeriodo(valores, a.PCOD_EMP, a.PCOD_DIV, a.PDATA_INI, a.PDATA_FIM);
    if (a.PCOD_CLI_ATI_INAT == u"0")
        sql += kAtivos;
    sql += u" ORDER BY C.COD_CLI"_s;
    const bool oculta = a.POCULTA_CLI == u"S";
    QList<PrazoGenexis> out;
    QSqlQuery q = db.exec(sql, valores);
    while (q.next())
        out << PrazoGenexis{texto(q, 0), cnpjCliente(q, 1, 2, oculta), {}, {},
                            q.value(3).toInt()};
    return out;
}

QList<PrazoGenexis> SP_ERP_CONS_PRAZOS_VENDAS_GENEXIS_DANONE(db::Database &db, int PCOD_EMP,
                                                             int PCOD_DIV, QDate PDT_INI,
                                                             QDate PDT_FIM, int PCOD_FAB,
                                                             const QList<int> &PTIPO_MOVTO)
{
    QVariantList valores;
    // One row per invoice holding the manufacturer's products.
    const QString sql =
        itensFaturados(db,
                       u"DISTINCT D.CNPJ, C.CNPJ, L.DT_EMISSAO, L.NF, T.INTERVALO, L.COD_LANC"_s,
                       valores, PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM, PCOD_FAB, PTIPO_MOVTO) +
        u" AND (L.FLAG IS NULL OR L.FLAG <> 'C') ORDER BY L.DT_EMISSAO, L.NF, L.COD_LANC"_s;
    QList<PrazoGenexis> out;
    QSqlQuery q = db.exec(sql, valores);
    while (q.next())
        out << PrazoGenexis{texto(q, 0), texto(q, 1), dia(q, 2), q.value(3).toString(),
                            q.value(4).toInt()};
    return out;
}

QList<ClientePlanoGenexis> SP_ERP_CONS_PLANO_DE_VISITACAO_GENEXIS_DANONE(
    db::Database &db, int PCOD_EMP, const QList<ClienteGenexis> &clientes)
{
    QHash<int, QList<RegraVisitaGenexis>> regras;
    QSqlQuery q = db.exec(u"SELECT COD_CLI, VISITA, TIPO_VISITA, SEMANA, SEMANA_PAR_IMPAR"
                          " FROM TROTEIRO_VISITA WHERE COD_EMP = ?"
                          " ORDER BY COD_CLI, COD_VEND, VISITA"_s,
                          {PCOD_EMP});
    while (q.next())
        regras[q.value(0).toInt()] << RegraVisitaGenexis{texto(q, 1), q.value(2).toInt(),
                                                         q.value(3).toInt(), q.value(4).toInt()};
    QList<ClientePlanoGenexis> out;
    for (const ClienteGenexis &c : clientes)
        out << ClientePlanoGenexis{c.cnpjCli, c.rota ? QString::number(*c.rota) : QString(),
                                   regras.value(c.codCli)};
    return out;
}

} // namespace tarvo::integrations
