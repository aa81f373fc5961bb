/*
 * Reads a handheld's branches and their stock, its settings, dashboard and related company data as
 * row sets, with the values bound to fixed SQL. The stock is gathered in memory from one read per
 * attended branch and then sorted as a whole. The dashboard goes through a dispatcher: a
 * configured name is looked up in a fixed table, and the routine found there receives the trimmed
 * handheld id and returns one row of cards. Routines that take the id directly from the caller
 * trim it themselves, so a dashboard routine called without the dispatcher needs an id already
 * trimmed.
 */
#include "salesforce/distribution/pacote_xml_fontes_parcial.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"

#include <QDateTime>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <map>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// The values go in the order of the ? marks, so a value used by two conditions appears twice in
// the list.
db::RowSet le(db::Database &db, const QString &sql, const QVariantList &valores)
{
    QSqlQuery q = db.exec(sql, valores);
    return db::RowSet::fromQuery(q);
}

// DISTINCT matters to the stock read, which runs once per branch returned: a branch listed twice
// would have its stock sent twice.
QList<int> filiaisAtendimento(db::Database &db, int empresa, const QString &idPda)
{
    QSqlQuery q = db.exec(u"SELECT DISTINCT COD_FIL FROM PDAS_FILIAL_ATEND WHERE COD_EMP = ?"
                          " AND ID_PDA = ? ORDER BY COD_FIL"_s,
                          {empresa, idPda.trimmed()});
    QList<int> filiais;
    while (q.next())
        filiais << q.value(0).toInt();
    return filiais;
}

using RotinaDashboard =
    std::function<db::RowSet(db::Database &, int, const QString &, const QDate &)>;

// The dashboard routines a company may configure: a fixed table, so a name in the table can
// only choose among them.
const std::map<QString, RotinaDashboard> &rotinasDashboard()
{
    // Built once, on the first call, and constant afterwards. Keys must be in capitals, because
    // ExecutaDashboardPda raises the name to capitals before looking it up. A new routine needs
    // the signature of RotinaDashboard and an entry here.
    static const std::map<QString, RotinaDashboard> rotinas{
        {u"PRC_AFV_DASH_VENDEDOR_MES"_s, &PRC_AFV_DASH_VENDEDOR_MES}};
    return rotinas;
}

QDate primeiroDiaMesAnterior(const QDate &d)
{
    // Starts from the first of the month, so the step back is not affected by the day and crosses
    // the year: 10 January gives 1 December.
    return QDate(d.year(), d.month(), 1).addMonths(-1);
}

} // namespace

db::RowSet SP_PDA_CONSESTOQUEPORFILIAL_ATEND(db::Database &db, int PCOD_EMP, const QString &PID_PDA)
{
    // One read per branch by the stock's own key; the branches are few.
    db::RowSet todas;
    for (int filial : filiaisAtendimento(db, PCOD_EMP, PID_PDA)) {
        db::RowSet parte = le(db,
                              u"SELECT COD_PROD, COD_FIL, ESTOQUE FROM CE_ESTOQUEFILIAL"
                              " WHERE COD_EMP = ? AND COD_FIL = ? ORDER BY COD_PROD"_s,
                              {PCOD_EMP, filial});
        // Every part comes from the same SELECT, so overwriting the columns at each pass changes
        // nothing.
        todas.columns = parte.columns;
        todas.rows += std::move(parte.rows);
    }
    // Reached without columns when the handheld attends no branch. The names follow the SELECT
    // above, so the empty result has the same shape as a filled one.
    if (todas.columns.isEmpty())
        todas.columns = QStringList{u"COD_PROD"_s, u"COD_FIL"_s, u"ESTOQUE"_s};
    // Positions in the SELECT list above; reordering that list means changing these.
    const qsizetype prod = 0, fil = 1;
    // The parts arrive one branch after another, each by product, while the result is by product
    // and then branch. Branch 1 with products 5 and 9 followed by branch 2 with product 5 becomes
    // 5/1, 5/2, 9/1.
    std::stable_sort(todas.rows.begin(), todas.rows.end(),
                     [&](const QVariantList &a, const QVariantList &b) {
                         // Compared as integers, since as text product 10 would come before
                         // product 9.
                         const int pa = a.value(prod).toInt(), pb = b.value(prod).toInt();
                         return pa != pb ? pa < pb : a.value(fil).toInt() < b.value(fil).toInt();
                     });
    return todas;
}

db::RowSet SP_PDA_CONSPDAS_FILIAL_ATEND(db::Database &db, int PCOD_EMP, const QString &PID_PDA)
{
    // The outer join keeps a branch that has no row in TDIVISAO, with null address fields. ORDEM
    // sets the sequence, and the code settles ties.
    return le(db,
              u"SELECT F.COD_FIL AS COD_FIL, F.NOME_EXIBICAO AS NOME_EXIBICAO,"
              " F.HAB_PRONTAENTREGA AS HAB_PRONTAENTREGA, D.CNPJ AS CNPJ, D.CEP AS CEP,"
              " D.CIDADE AS CIDADE, D.ENDERECO AS ENDERECO, D.BAIRRO AS BAIRRO,"
              " D.NUMERO AS NUMERO, D.UF AS UF, D.TELEFONES AS TELEFONES, D.IE AS IE"
              " FROM PDAS_FILIAL_ATEND F"
              " LEFT JOIN TDIVISAO D ON D.COD_EMP = F.COD_EMP AND D.COD_DIV = F.COD_FIL"
              " WHERE F.COD_EMP = ? AND F.ID_PDA = ? ORDER BY F.ORDEM, F.COD_FIL"_s,
              {PCOD_EMP, PID_PDA.trimmed()});
}

db::RowSet PRC_PDA_PDS_CTRL_VERBAON_CMPCTAS(db::Database &db, int PCOD_EMP, int PCOD_VEND,
                                            const QDate &PDATA)
{
    // Together with fim this covers two whole months: for any day of May, from 1 April inclusive
    // to 1 June exclusive.
    const QDate inicio = primeiroDiaMesAnterior(PDATA);
    const QDate fim = QDate(PDATA.year(), PDATA.month(), 1).addMonths(1);
    // Restricted to orders that carry a handheld id and a non-zero VLR_TOTVERBA. The comparison
    // drops null as well as zero, while negative values stay in.
    return le(db,
              u"SELECT COD_PED, COD_CLI, DATA, VR_PEDIDO, COD_VEND, ID_PDA, SITUACAO,"
              " DT_CADASTRO_PDA, DT_SINCRONIZACAO_PDA AS DT_SINC_PDA,"
              " DT_CAPTURA_PDA AS DT_ACAO_TARVO, COD_PEDIDO_PDA, VLR_TOTVERBA FROM PV_PEDIDO"
              " WHERE COD_EMP = ? AND COD_VEND = ? AND DATA >= ? AND DATA < ?"
              " AND ID_PDA IS NOT NULL AND VLR_TOTVERBA <> 0 ORDER BY DATA, COD_PED"_s,
              {PCOD_EMP, PCOD_VEND, QDateTime(inicio, QTime(0, 0)), QDateTime(fim, QTime(0, 0))});
}

db::RowSet SP_PDA_CONSTIPOMOVTO(db::Database &db, int PCOD_EMP)
{
    // Starts from the permitted types, so one that VD_TIPOMOVTO lacks still appears, with null
    // APELIDO and TIPO.
    return le(db,
              u"SELECT C.COD_TIPOES_PERMITIDO AS COD_TIPOES_PERMITIDO, T.APELIDO AS APELIDO,"
              " C.VLR_MIN_PEDIDO AS VLR_MIN_PEDIDO,"
              " C.PESO_MIN_PD_ZAVODIVADAZ AS PESO_MIN_PD_ZAVODIVADAZ,"
              " C.REGRA_APLICACAO_PESO_MIN AS REGRA_APLICACAO_PESO_MIN, T.TIPO AS TIPO"
              " FROM PDA_CONFIGTIPOES C LEFT JOIN VD_TIPOMOVTO T ON T.COD_EMP = C.COD_EMP"
              " AND T.COD_TIPO_OP = C.COD_TIPOES_PERMITIDO"
              " WHERE C.COD_EMP = ? ORDER BY C.COD_TIPOES_PERMITIDO"_s,
              {PCOD_EMP});
}

db::RowSet SP_PDA_CONSRELATORIOS(db::Database &db, const QString &PID_PDA)
{
    return le(db,
              u"SELECT REL_CLISEMVENDAS, REL_CURVAABC_VENDAS, REL_POSICAOFINANCEIRA,"
              " REL_PRONTAENTREGA FROM PDAS_RELATORIOS WHERE ID_PDA = ?"_s,
              {PID_PDA.trimmed()});
}

db::RowSet PRC_AFV_CONTROLE_CUSTOMDASH(db::Database &db, int PCOD_EMP)
{
    // Null and blank names are left out here because ExecutaDashboardPda throws for any name
    // outside its table, and a blank one would be such a name.
    return le(db,
              u"SELECT NOME_PROC FROM AFV_CONTROLE_CUSTOMDASH WHERE COD_EMP = ?"
              " AND NOME_PROC IS NOT NULL AND TRIM(NOME_PROC) <> ''"_s,
              {PCOD_EMP});
}

QStringList RotinasDashboardPda()
{
    QStringList nomes;
    // The map is sorted by key, so the names come in alphabetical order and in capitals, whatever
    // order the entries were written in.
    for (const auto &[nome, rotina] : rotinasDashboard())
        nomes << nome;
    return nomes;
}

db::RowSet ExecutaDashboardPda(db::Database &db, const QString &nomeRotina, int PCOD_EMP,
                               const QString &PID_PDA, const QDate &hoje)
{
    // Blanks around the name and its letter case do not matter.
    const auto rotina = rotinasDashboard().find(nomeRotina.trimmed().toUpper());
    // The name comes from configuration and is refused unless it is in the table; it never becomes
    // part of an SQL text. The message quotes it in its own letter case, so it can be found where
    // it was configured.
    if (rotina == rotinasDashboard().end())
        throw Error(u"A rotina %1 não é uma rotina de DashBoard."_s.arg(nomeRotina.trimmed()));
    // Trimmed here because the routine compares the id as it receives it.
    return rotina->second(db, PCOD_EMP, PID_PDA.trimmed(), hoje);
}

db::RowSet PRC_AFV_DASH_VENDEDOR_MES(db::Database &db, int PCOD_EMP, const QString &PID_PDA,
                                     const QDate &hoje)
{
    // Several sellers may hold the same handheld; the order by code makes the lowest one the
    // choice every time.
    QSqlQuery v = db.exec(u"SELECT COD_VEND FROM VD_VENDEDOR WHERE COD_EMP = ? AND ID_PDA = ?"
                          " ORDER BY COD_VEND"_s,
                          {PCOD_EMP, PID_PDA});
    // Without a seller the code is 0, so the queries below still run and the row of cards is still
    // returned.
    const int vendedor = v.next() ? v.value(0).toInt() : 0;
    const QDate inicio(hoje.year(), hoje.month(), 1);
    // An order with null SITUACAO counts as a sale, which needs the explicit IS NULL: comparing
    // null with 'C' alone would drop it. The month ends before the first of the next one, so its
    // last day counts in full.
    QSqlQuery mes = db.exec(
        u"SELECT COALESCE(SUM(VR_PEDIDO), 0), COUNT(*), COUNT(DISTINCT COD_CLI) FROM PV_PEDIDO"
        " WHERE COD_EMP = ? AND COD_VEND = ? AND DATA >= ? AND DATA < ?"
        " AND (SITUACAO IS NULL OR SITUACAO <> 'C')"_s,
        {PCOD_EMP, vendedor, QDateTime(inicio, QTime(0, 0)),
         QDateTime(inicio.addMonths(1), QTime(0, 0))});
    // The result needs no test because an aggregate without GROUP BY gives one row even over no
    // orders. The COALESCE turns the null sum of that case into 0.
    mes.next();
    const double vendas = ArredondaValor(mes.value(0).toDouble(), 2);
    const int pedidos = mes.value(1).toInt();
    // Guards the division in a month without orders. The average uses the rounded total: 1000.00
    // over 3 orders gives 333.33.
    const double ticket = pedidos > 0 ? ArredondaValor(vendas / pedidos, 2) : 0.0;
    // A customer who has this seller in two of the three fields counts once, as the OR tests a
    // single customer row.
    const int carteira =
        db.scalar(u"SELECT COUNT(*) FROM TCLIENTES WHERE COD_EMP = ? AND (VENDEDOR = ?"
                  " OR VENDEDOR2 = ? OR VENDEDOR3 = ?)"_s,
                  {PCOD_EMP, vendedor, vendedor, vendedor})
            .toInt();
    db::RowSet r;
    // The place in this list decides the number in the column names, so inserting a card in the
    // middle renumbers those after it.
    const QList<std::pair<QString, QVariant>> cartoes{
        {u"Vendas no mês"_s, vendas},
        {u"Pedidos no mês"_s, pedidos},
        {u"Clientes atendidos"_s, mes.value(2).toInt()},
        {u"Ticket médio"_s, ticket},
        {u"Clientes na carteira"_s, carteira}};
    QVariantList linha;
    for (qsizetype i = 0; i < cartoes.size(); ++i) {
        // The first card gives C01_DESC, C01_VLR and C01_ATIVO, and the five cards make 15
        // columns. The zero is part of the text, so the two-digit form holds up to nine cards.
        const QString n = u"C0%1_"_s.arg(i + 1);
        r.columns << n + u"DESC"_s << n + u"VLR"_s << n + u"ATIVO"_s;
        // The three cells are added in the same order as the three column names, which keeps the
        // single row aligned with its header.
        linha << cartoes[i].first << cartoes[i].second << u"S"_s;
    }
    r.rows << linha;
    return r;
}

db::RowSet PRC_AFVC_CONFIG_HISTVENDA_ITENS(db::Database &db, int PCOD_EMP)
{
    return le(db,
              u"SELECT COD_ITEM, TMP_INI, TMP_FIM, COR FROM AFVC_CONFIG_HISTVENDA_ITENS"
              " WHERE COD_EMP = ? ORDER BY COD_ITEM"_s,
              {PCOD_EMP});
}

db::RowSet PRC_TSERVICO(db::Database &db, int PCOD_EMP)
{
    return le(db,
              u"SELECT COD_SERV, DESCRICAO, TIPO_COBRANCA, VLR_COBRANCA FROM TSERVICO"
              " WHERE COD_EMP = ? ORDER BY COD_SERV"_s,
              {PCOD_EMP});
}

db::RowSet PRC_TSERVICO_PRODUTOS(db::Database &db, int PCOD_EMP)
{
    // Linked to the rows of PRC_TSERVICO by COD_SERV; a service without products has no rows here.
    return le(db,
              u"SELECT COD_SERV, COD_PROD FROM TSERVICO_PRODUTOS WHERE COD_EMP = ?"
              " ORDER BY COD_SERV, COD_PROD"_s,
              {PCOD_EMP});
}

db::RowSet ConsultaConfigPacoteXml(db::Database &db, int PCOD_EMP, const QString &PID_PDA)
{
    // The handheld leads and the other tables are joined as outer ones, so missing company
    // settings or a missing seller leave nulls instead of no row. A handheld shared by several
    // sellers gives one row per seller, by seller code. The columns cast from NULL have no source
    // but keep their name, type and place in the list. HABTRCDEV is a MAX so that the subquery
    // yields one value however many rows VD_PARAMETRO has.
    return le(
        db,
        u"SELECT D.USUARIO_PDA AS USUARIO_PDA, D.SENHA_PDA AS SENHA_PDA,"
        " G.URL_WEBService1 AS URL_WEBSERVICE1, G.URL_WEBService2 AS URL_WEBSERVICE2,"
        " G.URL_WEBService3 AS URL_WEBSERVICE3, G.ID_AUTENTICACAO_CLI AS ID_AUTENTICACAO_CLI,"
        " D.ALTCONDPAGTO AS ALTCONDPAGTO, D.ALTVLRVENDA AS ALTVLRVENDA,"
        " D.HABLISTAPRECOPROD AS HABLISTAPRECOPROD, CAST(NULL AS VARCHAR(1)) AS DIRPDA,"
        " D.TIME_OUT AS TIME_OUT, D.HAB_VER_CRED_CLI AS HAB_VER_CRED_CLI,"
        " D.COD_LSTPRC AS COD_LSTPRC, D.HAB_VLR_PADRAO_PROD AS HAB_VLR_PADRAO_PROD,"
        " D.ALT_LSTPRC AS ALT_LSTPRC, V.HAB_VERBACOMERCIAL AS HAB_VERBACOMERCIAL,"
        " D.VERBA_BONIFIC AS VERBA_BONIFIC, D.SINC_AUTO AS SINC_AUTO,"
        " V.VLR_LIM_NEG_VB AS VLR_LIM_NEG_VB,"
        " (SELECT MAX(S.HABTRCDEV) FROM VD_PARAMETRO S) AS HABTRCDEV,"
        " G.HAB_EXIBICAO_VBCOMERCIAL AS HAB_EXIBICAO_VBCOMERCIAL,"
        " D.HABVLRCOMPRA AS HABVLRCOMPRA, D.TIPO_PESQ_CLIENTE AS TIPO_PESQ_CLIENTE,"
        " D.HAB_BLOQ_VR_MIN AS HAB_BLOQ_VR_MIN, D.VR_MIN_BLOQUEIO AS VR_MIN_BLOQUEIO,"
        " D.HAB_BLOQ_PRECOMAXIMO AS HAB_BLOQ_PRECOMAXIMO,"
        " D.TIPO_PESQ_PRODUTO AS TIPO_PESQ_PRODUTO, D.HAB_CX_VDR AS HAB_CX_VDR,"
        " D.HAB_SELECAO_FILIAL_ATEND AS HAB_SELECAO_FILIAL_ATEND,"
        " D.HAB_PROD_EXCLUSIVO AS HAB_PROD_EXCLUSIVO, D.MODELO_CAPTA_PD AS MODELO_CAPTA_PD,"
        " D.HAB_SINC_AUTO_PD_FECHTO AS HAB_SINC_AUTO_PD_FECHTO,"
        " G.INTEGRACAO_DUAL AS INTEGRACAO_DUAL, G.VERIF_PROD_DUPL_PDA AS VERIF_PROD_DUPL_PDA,"
        " G.CONSIDERA_VERBA_COMERCIAL_AFV AS CONSIDERA_VERBA_COMERCIAL_AFV,"
        " D.BLOQ_UNID_PROD AS BLOQ_UNID_PROD,"
        " CAST(NULL AS VARCHAR(10)) AS COD_LSTPRC_REFERENCIA,"
        " G.BD_DATASOURCE AS BD_DATASOURCE, G.BD_STRINGCONEXAO AS BD_STRINGCONEXAO,"
        " G.COD_PAGTO_CONTRA_PARTIDA_CRED AS COD_PAGTO_CONTRA_PARTIDA_CRED,"
        " G.COD_PAGTO_BONIFIC AS COD_PAGTO_BONIFIC, D.HAB_METAS_VENDEDOR AS HAB_METAS_VENDEDOR,"
        " D.HABILITA_RELATORIOS AS HABILITA_RELATORIOS,"
        " D.HAB_ALT_PERC_COMISSAO_ITEMVDA AS HAB_ALT_PERC_COMISSAO_ITEMVDA,"
        " D.HAB_ALT_PERC_DESC_ITEMVDA AS HAB_ALT_PERC_DESC_ITEMVDA,"
        " D.BLOQ_QTD_VDA_SUP_SALDO_EST AS BLOQ_QTD_VDA_SUP_SALDO_EST, V.COD_VEND AS COD_VEND,"
        " D.QTDPEDFAT AS QTDPEDFAT, D.PERC_MAX_VLRVENDA AS PERC_MAX_VLRVENDA,"
        " CAST(NULL AS NUMERIC(9,2)) AS PERC_RETORNO_VENDAS,"
        " G.PERC_VERBA_PADRAO AS PERC_VERBA_PADRAO,"
        " D.HAB_BLOQ_MARGEM_MIN_LUCRO AS HAB_BLOQ_MARGEM_MIN_LUCRO"
        " FROM PDAS_PDA D"
        " LEFT JOIN PDAS_CONFIG G ON G.COD_EMP = D.COD_EMP"
        " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = D.COD_EMP AND V.ID_PDA = D.ID_PDA"
        " WHERE D.COD_EMP = ? AND D.ID_PDA = ? ORDER BY V.COD_VEND"_s,
        {PCOD_EMP, PID_PDA.trimmed()});
}

db::RowSet PRC_AFVC_CONS_CONFIG2(db::Database &db, int PCOD_EMP, const QString &PID_PDA)
{
    // The aliases number the fields, but not without gaps: 78 is followed by 80, and 84 by 124. A
    // field's number therefore cannot be worked out from its position.
    return le(db,
              u"SELECT HAB_CORTE_DT_ENTREGA AS CAMPO_71, HORARIO_CORTE_DT_ENTREGA AS CAMPO_72,"
              " HAB_ENVIO_PD_EMAIL AS CAMPO_73, CPG_INTERVALO AS CAMPO_74,"
              " HAB_HIERARQ_CPG AS CAMPO_75, HAB_VIS_ULT_COMPRAS AS CAMPO_76,"
              " HAB_VIS_PRODS_POSITIV AS CAMPO_77, HAB_LSTPRC_PDR_MESTREPD AS CAMPO_78,"
              " HAB_DESCONTO_PDR_MESTREPD AS CAMPO_80, HAB_BLOQ_ITN_CLIENTE AS CAMPO_81,"
              " HAB_CONFVLRVENDANEGOC AS CAMPO_82, HAB_SUPERVISOR AS CAMPO_83,"
              " SUPD_CONSIDERA_PDCANC_CORTE AS CAMPO_84, TICKET_MED_XX_MESES AS CAMPO_124,"
              " COMPRA_MED_XX_MESES AS CAMPO_125 FROM PDAS_PDA WHERE COD_EMP = ? AND ID_PDA = ?"_s,
              {PCOD_EMP, PID_PDA.trimmed()});
}

db::RowSet PRC_AFVC_CONS_PECARREGAMENTO(db::Database &db, int PCOD_EMP, int PCOD_VEND)
{
    // The load's branch must be the ready-delivery branch of a handheld the seller holds, with
    // HAB_PRONTA_ENTREGA 'S'. Using IN instead of a join keeps a load from repeating when two of
    // the seller's handhelds share that branch. The company is bound twice, for the loads and for
    // the handhelds.
    return le(db,
              u"SELECT C.ID_CARREGTO AS ID_CARREGTO, C.COD_DIV_PE AS COD_FIL, C.DATA AS DATA,"
              " C.DATAHORA_CAD AS DG FROM PE_CARREGAMENTO C WHERE C.COD_EMP = ?"
              " AND C.STATUS = 'T' AND C.COD_DIV_PE IN (SELECT P.FIL_PRONTA_ENTREGA"
              " FROM PDAS_PDA P JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP"
              " AND V.ID_PDA = P.ID_PDA WHERE P.COD_EMP = ? AND V.COD_VEND = ?"
              " AND P.HAB_PRONTA_ENTREGA = 'S') ORDER BY C.ID_CARREGTO"_s,
              {PCOD_EMP, PCOD_EMP, PCOD_VEND});
}

} // namespace tarvo::salesforce
