/*
 * Runs fixed SQL with bound values and returns the results as row sets, mostly through one small
 * helper. Two results get further work in memory: the last orders are pivoted from one row per
 * order to one row per customer, and item rows gain their product's description from a lookup. The
 * COD_PEDn column names tie the pivot to the function that reads the codes back. The master and
 * item reads of the monthly history share one period and repeat the same seller and status
 * conditions, so they must change together. A single routine writes: it flags a pre-registered
 * customer, who then drops out of the list read here.
 */
#include "salesforce/distribution/pacote_xml_fontes.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/value_slices.h"

#include <QDateTime>
#include <QHash>

#include <cmath>
#include <cstdint>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// The values fill the ? marks in the order these appear in the finished text, so a condition added
// in the middle of a statement needs its value at the same place in the list.
db::RowSet linhas(db::Database &db, const QString &sql, const QVariantList &valores)
{
    QSqlQuery q = db.exec(sql, valores);
    return db::RowSet::fromQuery(q);
}

// DATA may carry a time of day, so periods are bounded by midnights and not by plain dates.
QDateTime inicioDoDia(const QDate &dia) { return QDateTime(dia, QTime(0, 0)); }

// The orders' and items' columns of the shared sources (fontes_palm.h), over PV_PEDIDO P and
// PV_PED_ITEM I, so that both kinds of history write the same rows.
QString colunasPedidoHistorico()
{
    // The text ends after the joins so that the caller can append its own WHERE using the aliases
    // P, CP and M. The gross value is rebuilt as net plus discount with null taken as zero:
    // VR_PEDIDO 90 and VR_DESC 10 give 100 gross, 10 discount and 90 net. Both joins are outer
    // ones, so an order without a matching payment condition or movement type still gives its row,
    // with null there.
    return u"SELECT P.COD_EMP AS COD_EMP, P.COD_DIV AS COD_FILIAL, P.COD_PED AS COD_PED,"
           " P.COD_CLI AS COD_CLI, P.NF AS NUM_NF, P.DATA AS DATA_VENDA,"
           " P.DT_ENTREGA AS DATA_ENTREGA, P.OBS AS OBS, CP.DESCRICAO AS COND_PAGTO,"
           " P.FLAG AS ATEND_INTERNO, P.SITUACAO AS STATUS,"
           " P.MOTIVO_CANCEL AS MOTIVO_CANCEL, P.USU_DESBLOQ AS USU_DESBLOQUEIO,"
           " P.DAT_DESBLOQ AS DATA_DESBLOQUEIO, P.MOT_BLOQ AS MOTIVO_DESBLOQUEIO,"
           " COALESCE(P.VR_PEDIDO, 0) + COALESCE(P.VR_DESC, 0) AS VLR_TOTBRUTO,"
           " COALESCE(P.VR_DESC, 0) AS VLR_TOTDESC, COALESCE(P.VR_PEDIDO, 0) AS VLR_TOTLIQ,"
           " P.VLR_TOTVERBA AS VLR_TOTVERBA, P.DT_CADASTRO_PDA AS DT_CADASTRO_PDA,"
           " P.DT_SINCRONIZACAO_PDA AS DT_SINCRONIZACAO_PDA, M.APELIDO AS APELIDO_TIPOMOVTO"
           " FROM PV_PEDIDO P"
           " LEFT JOIN TCPG CP ON CP.COD_EMP = P.COD_EMP AND CP.COD_PAGTO = P.COD_PAGTO"
           " LEFT JOIN VD_TIPOMOVTO M ON M.COD_EMP = P.COD_EMP AND M.COD_TIPO_OP = P.TIPO_MOVTO"_s;
}

QString colunasItemHistorico()
{
    // The branch is taken from the order, which is why PV_PEDIDO is joined. That join is an inner
    // one: an item whose order is not found gives no row. As above, the caller appends the WHERE.
    return u"SELECT I.COD_EMP AS COD_EMP, P.COD_DIV AS COD_FILIAL, I.COD_PED AS COD_PED,"
           " I.COD_PROD AS COD_PROD, I.UNID AS UNID, I.QTD AS QTD_FAT,"
           " I.QTD_SOLIC AS QTD_SOL, I.VR_UNIT AS VLR_UNIT, I.VR_TOTAL AS VLR_TOTAL,"
           " I.DESCONTO AS VLR_DESCONTO, I.CANCELADO AS STATUS,"
           " I.MOTIVO_DIVERGENCIA AS MOTIVO_CANCEL, I.COD_LSTPRC AS COD_LSTPRC,"
           " I.VR_VENDA_ORIG AS VLR_VENDA_ORIG, I.TIPO_OPER AS TIPO_OPER FROM PV_PED_ITEM I"
           " JOIN PV_PEDIDO P ON P.COD_EMP = I.COD_EMP AND P.COD_PED = I.COD_PED"_s;
}

// The period of the history: the month before PDATA's and PDATA's own.
std::pair<QDateTime, QDateTime> periodoHistorico(const QDate &dia)
{
    // Going to the first of the month before moving by months avoids the clamping of days such as
    // the 31st, and carries over the year. For 15 January the pair is 1 December of the year
    // before and 1 February; the second is exclusive, so an order of 31 January at 23:59 is still
    // inside.
    const QDate primeiro(dia.year(), dia.month(), 1);
    return {inicioDoDia(primeiro.addMonths(-1)), inicioDoDia(primeiro.addMonths(1))};
}

} // namespace

// ---------------------------------------------------------------- order history

db::RowSet ConsultaUltimosPedidosClientes(db::Database &db, int PCOD_EMP, int PCOD_VEND, int n)
{
    // Checked before any reading, since n also sizes the rows and names the columns further down.
    if (n < 1 || n > 8)
        throw Error(u"Quantidade de pedidos inválida: %1."_s.arg(n));
    // COALESCE and + 0: the seller's orders by the seller's index, not through the status
    // index nor the customers' as every finalised order of the company (SQLite made the test
    // for a customer a range of that index, or took it for the partitions' order). The company
    // an expression on PostgreSQL: never analysed, every index led by the company reads "one
    // row" alike and the shallowest (the origin's) walked all its orders; the seller's own
    // index is left.
    QSqlQuery q = db.exec(
        u"SELECT COD_CLI, COD_PED FROM (SELECT COD_CLI, COD_PED, ROW_NUMBER() OVER"
        " (PARTITION BY COD_CLI + 0 ORDER BY DATA DESC, COD_PED DESC) AS ORDEM FROM PV_PEDIDO"
        " WHERE "_s +
            db::columnLeadingNoIndex(db, u"COD_EMP"_s) +
            u" = ? AND COD_VEND = ? AND COALESCE(SITUACAO, '') = 'F'"
            " AND COD_CLI + 0 IS NOT NULL) U"
            " WHERE ORDEM <= ? ORDER BY COD_CLI, ORDEM"_s,
        {PCOD_EMP, PCOD_VEND, n});
    // The header is built before reading, so a seller with no concluded orders still gets COD_CLI
    // and the n code columns over an empty set.
    db::RowSet saida;
    saida.columns << u"COD_CLI"_s;
    for (int i = 1; i <= n; ++i)
        saida.columns << u"COD_PED%1"_s.arg(i);
    // Holds the customer of the row being filled; coluna is the next free cell in it.
    QVariant clienteAtual;
    int coluna = 0;
    while (q.next()) {
        const QVariant cliente = q.value(0);
        // Works because the query sorts by customer, which keeps a customer's orders adjacent;
        // without that order a customer would get several rows. The test for an empty set opens
        // the first row without relying on the unset clienteAtual.
        if (saida.rows.isEmpty() || cliente != clienteAtual) {
            // The list starts with n + 1 null cells, so places past the customer's last order need
            // no filling. With n = 3, customer 7 and orders 120 and 95, the row becomes 7, 120,
            // 95, null.
            QVariantList linha(n + 1);
            linha[0] = cliente;
            saida.rows << linha;
            clienteAtual = cliente;
            // Cell 0 holds the customer, so the orders start at 1.
            coluna = 1;
        }
        // The index cannot pass n: the query keeps ORDEM up to n within a customer, and coluna
        // goes back to 1 with each new customer.
        saida.rows.last()[coluna++] = q.value(1);
    }
    return saida;
}

// In this and the next seven functions the number in the name is the n passed on, and so the count
// of COD_PED columns returned. Code that reads the row back has to use the same n.
db::RowSet SP_PDA_CONSPEDIDOS_PARAM1(db::Database &db, int PCOD_EMP, int PCOD_VEND)
{
    return ConsultaUltimosPedidosClientes(db, PCOD_EMP, PCOD_VEND, 1);
}
db::RowSet SP_PDA_CONSPEDIDOS_PARAM2(db::Database &db, int PCOD_EMP, int PCOD_VEND)
{
    return ConsultaUltimosPedidosClientes(db, PCOD_EMP, PCOD_VEND, 2);
}
db::RowSet SP_PDA_CONSPEDIDOS_PARAM3(db::Database &db, int PCOD_EMP, int PCOD_VEND)
{
    return ConsultaUltimosPedidosClientes(db, PCOD_EMP, PCOD_VEND, 3);
}
db::RowSet SP_PDA_CONSPEDIDOS_PARAM4(db::Database &db, int PCOD_EMP, int PCOD_VEND)
{
    return ConsultaUltimosPedidosClientes(db, PCOD_EMP, PCOD_VEND, 4);
}
db::RowSet SP_PDA_CONSPEDIDOS_PARAM5(db::Database &db, int PCOD_EMP, int PCOD_VEND)
{
    return ConsultaUltimosPedidosClientes(db, PCOD_EMP, PCOD_VEND, 5);
}
db::RowSet SP_PDA_CONSPEDIDOS_PARAM6(db::Database &db, int PCOD_EMP, int PCOD_VEND)
{
    return ConsultaUltimosPedidosClientes(db, PCOD_EMP, PCOD_VEND, 6);
}
db::RowSet SP_PDA_CONSPEDIDOS_PARAM7(db::Database &db, int PCOD_EMP, int PCOD_VEND)
{
    return ConsultaUltimosPedidosClientes(db, PCOD_EMP, PCOD_VEND, 7);
}
db::RowSet SP_PDA_CONSPEDIDOS_PARAM8(db::Database &db, int PCOD_EMP, int PCOD_VEND)
{
    return ConsultaUltimosPedidosClientes(db, PCOD_EMP, PCOD_VEND, 8);
}

// The codes keep the columns' order, so those from ConsultaUltimosPedidosClientes come out newest
// first.
QList<int> CodigosUltimosPedidos(const db::RowSet &ultimos, qsizetype linha, int n)
{
    QList<int> codigos;
    for (int i = 1; i <= n; ++i) {
        const QString coluna = u"COD_PED%1"_s.arg(i);
        const QVariant valor = ultimos.value(linha, coluna);
        // Skips the cell and goes on, so a gap between two codes does not hide the later one.
        if (valor.isNull())
            continue;
        bool inteiro = false;
        // Going through text treats a number and a string holding a number alike. Blanks, a
        // fraction such as "12.5" or a value beyond int's range fail the conversion and are
        // refused by the throw below, not turned into order 0.
        const QString texto = valor.toString().trimmed();
        const int codigo = texto.toInt(&inteiro);
        if (!inteiro)
            throw Error(u"Código de pedido inválido em %1: '%2'."_s.arg(coluna, texto));
        codigos << codigo;
    }
    return codigos;
}

db::RowSet PRC_AFVC_CONS_HISTPED_MESANTATUAL_MESTRE(db::Database &db, int PCOD_EMP, int PCOD_VEND,
                                                    const QDate &PDATA)
{
    // The end is exclusive, which is why the statement uses DATA < ? for it.
    const auto [de, ate] = periodoHistorico(PDATA);
    return linhas(db,
                  colunasPedidoHistorico() +
                      u" WHERE P.COD_EMP = ? AND P.COD_VEND = ? AND P.DATA >= ? AND P.DATA < ?"
                      " AND P.SITUACAO <> 'C' ORDER BY P.DATA, P.COD_PED"_s,
                  {PCOD_EMP, PCOD_VEND, de, ate});
}

db::RowSet PRC_AFVC_CONS_HISTPED_MESANTATUAL_ITENS(db::Database &db, int PCOD_EMP, int PCOD_VEND,
                                                   const QDate &PDATA)
{
    // Same bounds as the master read for the same PDATA, so the items belong to the orders
    // returned there.
    const auto [de, ate] = periodoHistorico(PDATA);
    // The orders are chosen in a subquery with the master's conditions; changing the period,
    // seller or status test in one place only would give items without their order or orders
    // without items. The company is bound twice, once for the items and once for the orders,
    // because an order code is matched within its company.
    return linhas(db,
                  colunasItemHistorico() +
                      u" WHERE I.COD_EMP = ? AND I.COD_PED IN (SELECT H.COD_PED FROM PV_PEDIDO H"
                      " WHERE H.COD_EMP = ? AND H.COD_VEND = ? AND H.DATA >= ? AND H.DATA < ?"
                      " AND H.SITUACAO <> 'C') ORDER BY I.COD_PED, I.ITEM"_s,
                  {PCOD_EMP, PCOD_EMP, PCOD_VEND, de, ate});
}

void AcrescentaDescricaoProdutos(db::Database &db, int PCOD_EMP, db::RowSet &itens)
{
    // Found by name, since the position of COD_PROD depends on the query that built the rows.
    const qsizetype produto = itens.requireColumn(u"COD_PROD"_s);
    // Added before the empty check, so an empty item set has the same columns as a filled one.
    itens.columns << u"DESC_PROD"_s;
    if (itens.isEmpty())
        return;
    // The company's products once for all the items: a list of their codes beside the company
    // is read, on a database never analysed, as the company's rows once per code.
    QHash<int, QVariant> descricoes;
    QSqlQuery q = db.exec(u"SELECT COD_PROD, DESCRICAO FROM CE_PRODUTOS WHERE COD_EMP = ?"_s,
                          {PCOD_EMP});
    // Keyed by the integer code, the same form the item's code is brought to below.
    while (q.next())
        descricoes.insert(q.value(0).toInt(), q.value(1));
    // Every row gets exactly one more cell, a null one if need be; otherwise rows and columns
    // would no longer line up.
    for (QVariantList &linha : itens.rows) {
        bool numero = false;
        const int codigo = linha.value(produto).toString().trimmed().toInt(&numero);
        // A code that is not a whole number skips the lookup, because toInt would give 0 and could
        // fetch the description of a product 0. A code missing from the hash gives an invalid
        // QVariant, which is null as well.
        linha << (numero ? descricoes.value(codigo) : QVariant());
    }
}

// ---------------------------------------------------------------- Windows sections

db::RowSet SP_ERP_CONS_FPG(db::Database &db, int PCOD_EMP)
{
    return linhas(db, u"SELECT COD_FPG, DESCRICAO FROM PV_FPG WHERE COD_EMP = ? ORDER BY COD_FPG"_s,
                  {PCOD_EMP});
}

db::RowSet ConsultaPrecoDiferenciadoPda(db::Database &db, int PCOD_EMP, const QString &PID_PDA)
{
    // The handheld's sellers first, on their own: asked beside each customer, a database never
    // analysed read the company's sellers again for each of its customers.
    QVariantList vendedores;
    // The id is trimmed on both sides, so padding in the stored value or in the argument does not
    // prevent the match.
    QSqlQuery v = db.exec(
        u"SELECT COD_VEND FROM VD_VENDEDOR WHERE COD_EMP = ? AND TRIM(ID_PDA) = ?"_s,
        {PCOD_EMP, PID_PDA.trimmed()});
    while (v.next())
        vendedores << v.value(0);
    db::RowSet saida;
    saida.columns = {u"COD_CLI"_s, u"COD_PROD"_s, u"VALOR_VENDA"_s};
    // An IN list needs at least one mark, so the query cannot be built without sellers; the caller
    // still gets the three columns.
    if (vendedores.isEmpty())
        return saida;
    // arg() replaces all three %1 with the same marks, so the sellers are bound three times after
    // the company: two sellers make 1 + 2 + 2 + 2 = 7 values. The sellers are tested in the WHERE
    // and not joined, so a customer served by two of them does not repeat its prices.
    const QString marcas = db::placeholderList(vendedores.size());
    // Led by the special prices: the customers are read by their key, never all of them (the
    // company's "+ 0" keeps them from being read by the company alone).
    return linhas(db,
                  u"SELECT CP.COD_CLI, CP.COD_PROD, CP.VALOR_VENDA FROM VD_CLIENTEPRECO CP"
                  " JOIN TCLIENTES C ON C.COD_EMP = CP.COD_EMP + 0 AND C.COD_CLI = CP.COD_CLI"
                  " WHERE CP.COD_EMP = ? AND (C.VENDEDOR IN (%1) OR C.VENDEDOR2 IN (%1)"
                  " OR C.VENDEDOR3 IN (%1)) ORDER BY CP.COD_CLI, CP.COD_PROD"_s.arg(marcas),
                  QVariantList{PCOD_EMP} + vendedores + vendedores + vendedores);
}

db::RowSet SP_PDA_CONS_MOT_NVENDA(db::Database &db, int PCOD_EMP)
{
    return linhas(db,
                  u"SELECT COD_MOT, DESCRICAO FROM VD_MOTIVONVENDA WHERE COD_EMP = ?"
                  " ORDER BY COD_MOT"_s,
                  {PCOD_EMP});
}

db::RowSet SP_PDA_CONSPRECADASTRO(db::Database &db, int PCOD_EMP, const QString &PID_PDA)
{
    // Null and blank AUTORIZADO both count as undecided, which is what the COALESCE inside the
    // TRIM achieves.
    return linhas(db,
                  u"SELECT COD_CLI, CODIGO, CNPJ_CPF, AUTORIZADO, MOTIVO_N_AUTORIZADO"
                  " FROM TCLIENTES_PRECADASTRO WHERE COD_EMP = ? AND TRIM(ID_PDA) = ? AND"
                  " SINCRONIZADO = 'N' AND TRIM(COALESCE(AUTORIZADO, '')) <> ''"
                  " ORDER BY COD_CLI"_s,
                  {PCOD_EMP, PID_PDA.trimmed()});
}

void SP_PDA_ATUALIZA_PRE_CLIENTES(db::Database &db, int PCOD_EMP, int PCOD_CLI)
{
    // From here on SP_PDA_CONSPRECADASTRO no longer returns this customer. Repeating the call
    // changes nothing, and a code that matches no row is no error in the UPDATE itself.
    db.exec(u"UPDATE TCLIENTES_PRECADASTRO SET SINCRONIZADO = 'S' WHERE COD_EMP = ? AND"
            " COD_CLI = ?"_s,
            {PCOD_EMP, PCOD_CLI});
}

db::RowSet SP_PDA_CONSDESCONTOS(db::Database &db, int PCOD_EMP)
{
    // The percentage is a second sort key because a product may have several rows; their order
    // then does not vary between runs.
    return linhas(db,
                  u"SELECT COD_PROD, PERC_DESCONTO FROM PDAS_DESCONTOS WHERE COD_EMP = ?"
                  " ORDER BY COD_PROD, PERC_DESCONTO"_s,
                  {PCOD_EMP});
}

db::RowSet SP_PDA_CONSBONIFICACOES(db::Database &db, int PCOD_EMP)
{
    // Sorting by MULTIPLOS within the product lists its rules from the smallest multiple up.
    return linhas(db,
                  u"SELECT COD_PROD, MULTIPLOS, PERC_BONIFICACAO FROM PDAS_BONIFICACOES"
                  " WHERE COD_EMP = ? ORDER BY COD_PROD, MULTIPLOS, PERC_BONIFICACAO"_s,
                  {PCOD_EMP});
}

db::RowSet SP_PDA_CONSPRAZOS(db::Database &db)
{
    // No condition and no bound value: the same rows come back whatever company the pack is for.
    return linhas(db,
                  u"SELECT COD_INTERVALO, TIPODOCTO, COD_TIPODOCTO_INTEGRACAO, VALORINICIAL,"
                  " VALORFINAL, PRAZOPAGAMENTO, COD_PRAZOPAGAMENTO_INTEGRACAO, PERCDESCONTO,"
                  " CODIGOINTEGRACAORY FROM PDAS_PRAZOS ORDER BY COD_INTERVALO"_s,
                  {});
}

db::RowSet SP_PDA_CONSMETAS_VENDEDOR(db::Database &db, int PCOD_EMP, int PCOD_VEND,
                                     const QString &PMES_ANO, const QDate &PDATA)
{
    // The parameter stays in the signature, but the month is chosen by PMES_ANO alone.
    Q_UNUSED(PDATA);
    // The month's figures as the last goal processing left them, the seller's branches summed.
    db::RowSet metas = linhas(
        db,
        u"SELECT MES_ANO, SUM(META_RS) AS META_RS, SUM(META_QTD) AS META_QTD, SUM(ACUMVMES) AS"
        " ACUMVMES, SUM(ACUMQMES) AS ACUMQMES, MAX(DIAS_RESTANTES) AS DIAS_RESTANTES,"
        " MAX(DIAS_UTEIS) AS DIAS_UTEIS, SUM(OBJETIVOVDIARIO) AS OBJETIVOVDIARIO,"
        " SUM(OBJETIVOQDIARIO) AS OBJETIVOQDIARIO, MAX(DATAPOSICAO) AS DATAPOSICAO"
        " FROM VD_META_PDA WHERE COD_EMP = ? AND TIPO_META = 0 AND COD_VEND = ? AND MES_ANO = ?"
        " GROUP BY MES_ANO"_s,
        {PCOD_EMP, PCOD_VEND, PMES_ANO});
    // The positions below follow the SELECT list, starting at 0 with MES_ANO, so adding or moving
    // a column there means renumbering them. Figures are summed over the branches, while the days
    // take the maximum: branches with goals of 1000 and 500 and 10 days left each give 1500 and
    // 10, not 20. The GROUP BY makes a month without figures an empty set instead of one row of
    // nulls.
    for (QVariantList &linha : metas.rows) {
        // META_RS, ACUMVMES and OBJETIVOVDIARIO. Rounding clears the binary residue that summing
        // fractions leaves, and a null sum becomes 0.
        for (const int i : {1, 3, 7})
            linha[i] = ArredondaValor(linha[i].toDouble(), 2);
        // The quantity columns META_QTD, ACUMQMES and OBJETIVOQDIARIO keep three decimals.
        for (const int i : {2, 4, 8})
            linha[i] = ArredondaValor(linha[i].toDouble(), 3);
        // MAX() is an expression, and SQLite gives expressions no declared type, so the moment may
        // arrive as text and is converted here.
        linha[9] = db::toDateTime(linha[9]);
    }
    return metas;
}

db::RowSet ConsultaConfigVerbaListaPda(db::Database &db, int PCOD_EMP)
{
    // Sorted by COD_CONFIG, which is not among the returned columns.
    return linhas(db,
                  u"SELECT COD_LSTPRC, REGRA_APLICACAO FROM AFVC_CONFIG_VERBA_LISTA"
                  " WHERE COD_EMP = ? ORDER BY COD_CONFIG"_s,
                  {PCOD_EMP});
}

db::RowSet PRC_VD_MIXIDEAL_ATIVIDADE(db::Database &db, int PCOD_EMP)
{
    return linhas(db,
                  u"SELECT COD_MIX_ATIVIDADE, COD_ATIV FROM VD_MIXIDEAL_ATIVIDADE"
                  " WHERE COD_EMP = ? AND MIX_ATIVO = 0 ORDER BY COD_MIX_ATIVIDADE"_s,
                  {PCOD_EMP});
}

db::RowSet PRC_VD_MIXIDEAL_ATIVIDADE_ITENS(db::Database &db, int PCOD_EMP)
{
    // The flag belongs to the mix and not to its items, hence the join: products of a mix that is
    // not in force stay out, as the mix itself does in PRC_VD_MIXIDEAL_ATIVIDADE.
    return linhas(db,
                  u"SELECT I.COD_MIX_ATIVIDADE, I.COD_PROD FROM VD_MIXIDEAL_ATIVIDADE_ITENS I"
                  " JOIN VD_MIXIDEAL_ATIVIDADE M ON M.COD_EMP = I.COD_EMP AND"
                  " M.COD_MIX_ATIVIDADE = I.COD_MIX_ATIVIDADE WHERE I.COD_EMP = ? AND"
                  " M.MIX_ATIVO = 0 ORDER BY I.COD_MIX_ATIVIDADE, I.COD_PROD"_s,
                  {PCOD_EMP});
}

db::RowSet PRC_VD_MIXIDEAL_LIVREPROMOCIONAL(db::Database &db, int PCOD_EMP, const QDate &PDATA)
{
    // Both ends of the validity are inclusive, so a mix that starts and ends on PDATA is returned.
    // PDATA is bound twice, once for each end.
    return linhas(db,
                  u"SELECT COD_MIX_LIVRE, DESCRICAO_MIX_LIVRE, DATA_INI_VIGENCIA,"
                  " DATA_FIM_VIGENCIA FROM VD_MIXIDEAL_LIVREPROMOCIONAL WHERE COD_EMP = ? AND"
                  " DATA_INI_VIGENCIA <= ? AND DATA_FIM_VIGENCIA >= ? ORDER BY COD_MIX_LIVRE"_s,
                  {PCOD_EMP, PDATA, PDATA});
}

db::RowSet PRC_VD_MIXIDEAL_LIVREPROMOCIONAL_ITENS(db::Database &db, int PCOD_EMP,
                                                  const QDate &PDATA)
{
    // The validity test has to stay equal to the one for the mixes, or products would be sent for
    // a mix that is not.
    return linhas(db,
                  u"SELECT I.COD_MIX_LIVRE, I.COD_PROD FROM VD_MIXIDEAL_LIVREPROMOCIONAL_ITENS I"
                  " JOIN VD_MIXIDEAL_LIVREPROMOCIONAL M ON M.COD_EMP = I.COD_EMP AND"
                  " M.COD_MIX_LIVRE = I.COD_MIX_LIVRE WHERE I.COD_EMP = ? AND"
                  " M.DATA_INI_VIGENCIA <= ? AND M.DATA_FIM_VIGENCIA >= ?"
                  " ORDER BY I.COD_MIX_LIVRE, I.COD_PROD"_s,
                  {PCOD_EMP, PDATA, PDATA});
}

db::RowSet PRC_VD_MIXIDEAL_CLIENTE(db::Database &db, int PCOD_EMP)
{
    return linhas(db,
                  u"SELECT COD_MIX_CLIENTE, COD_CLI FROM VD_MIXIDEAL_CLIENTE"
                  " WHERE COD_EMP = ? AND MIX_ATIVO = 0 ORDER BY COD_MIX_CLIENTE"_s,
                  {PCOD_EMP});
}

db::RowSet PRC_VD_MIXIDEAL_CLIENTE_ITENS(db::Database &db, int PCOD_EMP)
{
    // Takes the flag from VD_MIXIDEAL_CLIENTE, so the products follow the same choice as the
    // customers' read above.
    return linhas(db,
                  u"SELECT I.COD_MIX_CLIENTE, I.COD_PROD FROM VD_MIXIDEAL_CLIENTE_ITENS I"
                  " JOIN VD_MIXIDEAL_CLIENTE M ON M.COD_EMP = I.COD_EMP AND"
                  " M.COD_MIX_CLIENTE = I.COD_MIX_CLIENTE WHERE I.COD_EMP = ? AND"
                  " M.MIX_ATIVO = 0 ORDER BY I.COD_MIX_CLIENTE, I.COD_PROD"_s,
                  {PCOD_EMP});
}

db::RowSet PRC_AFVC_UNIDADES_EXIB(db::Database &db, int PCOD_EMP, int PVENDEDOR,
                                  const QString &PPROD_VINCLSTPRC)
{
    QString sql = u"SELECT U.COD_EMBALAGEM, U.COD_PROD, U.COD_PROD_INTEGRACAO, U.QTD_EMBALAGEM"
                  " FROM AFVC_UNIDADES_EXIB U WHERE U.COD_EMP = ?"_s;
    // Grows together with the text: the seller is added only when the condition holding its mark
    // is.
    QVariantList valores{PCOD_EMP};
    // Any value other than a capital S, blanks around it aside, returns the units of all the
    // company's products.
    if (PPROD_VINCLSTPRC.trimmed() == u"S") {
        // EXISTS tests the price list without joining it, so a unit is not repeated however many
        // list rows match. A seller with no price list matches nothing and gets no units.
        sql += u" AND EXISTS (SELECT 1 FROM VD_VENDEDOR V JOIN VD_LISTAPRECO_ITEM L ON"
               " L.COD_EMP = V.COD_EMP AND L.COD_LSTPRC = V.COD_LSTPRC WHERE"
               " V.COD_EMP = U.COD_EMP AND V.COD_VEND = ? AND L.COD_PROD = U.COD_PROD)"_s;
        valores << PVENDEDOR;
    }
    return linhas(db, sql + u" ORDER BY U.COD_PROD, U.COD_EMBALAGEM"_s, valores);
}

db::RowSet PRC_PDA_CONSDISTRIB_ITINERARIOS(db::Database &db, int PCOD_EMP, int PCOD_VEND)
{
    Q_UNUSED(PCOD_VEND) // every itinerary of the company: a seller may visit any
    return linhas(db,
                  u"SELECT ITNCOD AS COD_ITN, ITNDES, DOMINGO, SEGUNDA, TERCA, QUARTA, QUINTA,"
                  " SEXTA, SABADO FROM LG_ITINERARIO WHERE COD_EMP = ? ORDER BY ITNCOD"_s,
                  {PCOD_EMP});
}

} // namespace tarvo::salesforce
