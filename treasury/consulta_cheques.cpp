/*
 * Answers the cheque enquiries: the list of received cheques, the list of issued ones, and the
 * wide report that joins each cheque to its receivable and payable links. The two lists build
 * their conditions step by step and share kLista and leLista. The report builds one condition over
 * the alias C and uses it in three queries, for the cheques, the receivable links and the payable
 * links, then puts the rows together in memory by cheque id. Marks are positional throughout, so a
 * condition's text and its values have to be added in the same order.
 */
#include "treasury/consulta_cheques.h"

#include "framework/core/errors.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "treasury/cheques.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <map>
#include <tuple>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// leLista reads these columns by position, so both change together. The names carry no alias,
// which lets the list serve a FROM with the alias C and one without.
const QString kLista = u"CHEQUE_ID, COD_BAN, AGENCIA, CONTA_CORRENTE, NUM_CHEQ, CMC7, OBS,"
                       " VALOR_CHEQ, DATA_PAGTO, DT_BAIXA, DATA_MOVTO"_s;

QList<ChequeConsultado> leLista(db::Database &db, const QString &sql, const QVariantList &params)
{
    QList<ChequeConsultado> out;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        ChequeConsultado c;
        c.chequeId = q.value(0).toInt();
        c.codBan = q.value(1).toString().trimmed();
        c.agencia = q.value(2).toString().trimmed();
        c.contaCorrente = q.value(3).toString().trimmed();
        c.numCheq = q.value(4).toString().trimmed();
        c.cmc7 = q.value(5).toString().trimmed();
        c.obs = q.value(6).toString().trimmed();
        c.valor = q.value(7).toDouble();
        c.dataPagto = q.value(8).toDateTime().date();
        c.dtBaixa = q.value(9).toDateTime().date();
        c.dataMovto = q.value(10).toDateTime().date();
        out << c;
    }
    return out;
}

// A date column from the first day's start up to the end of the last, each bound when valid.
void periodo(QString &sql, QVariantList &params, const QString &coluna, const QDate &ini,
             const QDate &fim)
{
    if (ini.isValid()) {
        sql += u" AND "_s + coluna + u" >= ?"_s;
        params << ini.startOfDay();
    }
    if (fim.isValid()) {
        sql += u" AND "_s + coluna + u" < ?"_s;
        params << fim.addDays(1).startOfDay();
    }
}

// Blank text sets no condition. The similar form puts both sides in upper case and searches
// anywhere in the column; the other compares the trimmed text as typed.
void texto(QString &sql, QVariantList &params, const QString &coluna, const QString &valor,
           bool semelhanca)
{
    const QString t = valor.trimmed();
    if (t.isEmpty())
        return;
    if (semelhanca) {
        sql += u" AND UPPER("_s + coluna + u")"_s + db::likeOperator();
        params << db::likeContains(t.toUpper());
        return;
    }
    sql += u" AND "_s + coluna + u" = ?"_s;
    params << t;
}

void lista(QString &sql, QVariantList &params, const QString &coluna, const app::InListFilter &f,
           const QVariant &todos)
{
    if (f.isEmpty() || f.values.contains(todos))
        return;
    sql += u" AND "_s + coluna + u" IN "_s + f.sql;
    params << f.values;
}

// A filter with an impossible bank should give an empty list, not an error, so the refusal of
// BancoTresDigitos is caught here. A valid one is padded to the stored form, "1" to "001".
QString bancoComoGravado(const QString &banco)
{
    try {
        return BancoTresDigitos(banco);
    } catch (const Error &) {
        return banco.trimmed(); // no bank code: finds nothing
    }
}

// The report's cheque condition over TS_CHEQUE C.
QString condicaoRelatorio(const PRC_ERP_TS_CONS_CHEQUES_Args &a, QVariantList &params)
{
    QString sql = u" WHERE C.COD_EMP = ?"_s;
    params << a.PCOD_EMP;
    lista(sql, params, u"C.COD_FIL"_s, a.PCOD_DIV_CHQ, 0);
    // The link conditions choose cheques, not links: a cheque kept for its receivable link still
    // brings its payable links into the report.
    if (a.PVINC_CR == u"S"_s)
        sql += u" AND EXISTS (SELECT 1 FROM TS_CHEQUE_TITULO_CR LR WHERE LR.CHEQUE_ID ="
               " C.CHEQUE_ID AND LR.COD_EMP = C.COD_EMP)"_s;
    if (a.PVINC_CP == u"S"_s)
        sql += u" AND EXISTS (SELECT 1 FROM TS_CHEQUE_TITULO_CP LP WHERE LP.CHEQUE_ID ="
               " C.CHEQUE_ID AND LP.COD_EMP = C.COD_EMP)"_s;
    if (!a.PCOD_BAN.trimmed().isEmpty())
        texto(sql, params, u"C.COD_BAN"_s, bancoComoGravado(a.PCOD_BAN), false);
    texto(sql, params, u"C.AGENCIA"_s, a.PAGENCIA, false);
    texto(sql, params, u"C.CONTA_CORRENTE"_s, a.PCONTA_CORRENTE, false);
    // periodo would accept a single bound, but in this report a period counts only when both of
    // its dates are valid.
    const auto par = [&](const QString &coluna, const QDate &ini, const QDate &fim) {
        if (ini.isValid() && fim.isValid())
            periodo(sql, params, coluna, ini, fim);
    };
    par(u"C.DATA_PAGTO"_s, a.PDATA_PAGTO_INI, a.PDATA_PAGTO_FIM);
    par(u"C.DATA_MOVTO"_s, a.PDATA_MOVTO_INI, a.PDATA_MOVTO_FIM);
    par(u"C.DT_EMISSAO"_s, a.PDT_EMISSAO_INI, a.PDT_EMISSAO_FIM);
    lista(sql, params, u"C.STATUS"_s, a.PSTATUS, u"T"_s);
    if (a.PCHQ_EMIT == u"S"_s)
        sql += u" AND C.EMITIDO = 'S'"_s;
    // The filter itself is optional here: not given, the return reason is not looked at, while a
    // given list follows the rules of lista, with 0 for all.
    if (a.PDEV_ALINEA)
        lista(sql, params, u"C.DEV_ALINEA"_s, *a.PDEV_ALINEA, 0);
    texto(sql, params, u"C.NOME_CHEQUE"_s, a.PNOME_CHEQUE, a.PNOME_SEMELHANCA);
    texto(sql, params, u"C.CPF_CHEQUE"_s, a.PCPF_CHEQUE, a.PCPF_SEMELHANCA);
    return sql;
}

// The select list, the "CHQ_" headings and the date test of the report all come from this one
// list, so a column added here flows through without counting positions. CHEQUE_ID has to stay
// first, because the report reads the cheque's id from position 0.
const QStringList &colunasCheque()
{
    static const QStringList c{
        u"CHEQUE_ID"_s, u"COD_EMP"_s, u"COD_FIL"_s, u"COD_BAN"_s, u"AGENCIA"_s,
        u"CONTA_CORRENTE"_s, u"NUM_CHEQ"_s, u"VALOR_CHEQ"_s, u"DATA_PAGTO"_s, u"DATA_MOVTO"_s,
        u"OBS"_s, u"CMC7"_s, u"STATUS"_s, u"EMITIDO"_s, u"DT_EMISSAO"_s, u"DT_BAIXA"_s,
        u"USUARIO_EMISSAO"_s, u"USUARIO_BAIXA"_s, u"OPERACAO"_s, u"DEP_LOTE"_s, u"DEP_DATA"_s,
        u"DEP_COD_CC"_s, u"DEP_USUARIO"_s, u"DEP_USU_DTHORA"_s, u"DPR_DATA"_s, u"DEV_DATA"_s,
        u"DEV_USU_DTHORA"_s, u"DEV_USUARIO"_s, u"DEV_ALINEA"_s, u"DEV_TITCR_COD_EMP"_s,
        u"DEV_TITCR_COD_DIV"_s, u"DEV_TITCR_TITULO"_s, u"DEV_TITCR_TIPO"_s,
        u"DEV_TITCR_SERIE"_s, u"DEV_TITCP_COD_EMP"_s, u"DEV_TITCP_COD_DIV"_s,
        u"DEV_TITCP_TITULO"_s, u"DEV_TITCP_TIPO"_s, u"DEV_TITCP_SERIE"_s, u"NOME_CHEQUE"_s,
        u"CPF_CHEQUE"_s};
    return c;
}

// The 17 headings fix the layout of each link row: 0 is the kind, 1 to 5 the receivable link, 6 to
// 10 the payable link, 11 to 13 the customer and 14 to 16 the supplier. vinculosReceber and
// vinculos fill their rows by these positions and leave the other side null.
const QStringList &colunasVinculo()
{
    static const QStringList c{
        u"FINANC_TIPO"_s,       u"CHQCR_COD_FIL"_s,       u"CHQCR_TITULO_CR"_s,
        u"CHQCR_TIPO"_s,        u"CHQCR_PARCELA"_s,       u"CHQCR_SERIE"_s,
        u"CHQCP_COD_FIL"_s,     u"CHQCP_TITULO_CP"_s,     u"CHQCP_TIPO"_s,
        u"CHQCP_PARCELA"_s,     u"CHQCP_FLAG"_s,          u"REL_TIT_COD_CLI"_s,
        u"REL_TIT_CLIRAZAO"_s,  u"REL_TIT_CLIFANTASIA"_s, u"REL_TIT_FORN_COD"_s,
        u"REL_TIT_FORN_RAZAO"_s, u"REL_TIT_FORN_FANTASIA"_s};
    return c;
}

// The customers' names (razão social, fantasia) by company and code, read by the code's index
// in slices once the links are known. Joined to a report's many links, a register never
// analysed was hashed whole or the links walked whole for their order.
QHash<QPair<int, int>, QPair<QString, QString>>
nomesClientes(db::Database &db, const std::map<int, QSet<int>> &codigos)
{
    QHash<QPair<int, int>, QPair<QString, QString>> nomes;
    for (const auto &porEmpresa : codigos) {
        const int empresa = porEmpresa.first;
        QList<int> lista(porEmpresa.second.begin(), porEmpresa.second.end());
        // A QSet has no fixed order, so the codes are sorted to make the slices the same from run
        // to run.
        std::sort(lista.begin(), lista.end());
        // Each slice brings its own condition and values, and the results gather in the one hash.
        // A code without a customer row gets no entry.
        db::forEachCustomerSlice(db, empresa, lista, [&](const db::CompanyKeys &k) {
            QSqlQuery q = db.exec(
                u"SELECT COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA FROM TCLIENTES WHERE "_s +
                    k.condition,
                k.values);
            while (q.next())
                nomes.insert({empresa, q.value(0).toInt()},
                             {q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
        });
    }
    return nomes;
}

// The receivable links of the report's cheques, with their titles' customers, by cheque.
void vinculosReceber(db::Database &db, const QString &condicao, const QVariantList &params,
                     QHash<int, QList<QVariantList>> &out)
{
    QSqlQuery cr = db.exec(
        u"SELECT L.CHEQUE_ID, L.COD_FIL, L.TITULO_CR, L.TIPO, L.PARCELA, L.SERIE, T.COD_CLI,"
        " T.COD_EMP FROM TS_CHEQUE C JOIN TS_CHEQUE_TITULO_CR L ON"
        " L.CHEQUE_ID = C.CHEQUE_ID AND L.COD_EMP = C.COD_EMP LEFT JOIN CR_TITULO T ON"
        " T.COD_EMP = L.COD_EMP AND T.COD_DIV = L.COD_FIL AND T.TITULO = L.TITULO_CR AND"
        " T.TIPO = L.TIPO AND T.SERIE = L.SERIE"_s +
            condicao + u" ORDER BY L.CHEQUE_ID, L.COD_FIL, L.TITULO_CR, L.TIPO, L.PARCELA"_s,
        params);
    // Each row's cheque and its customer's key, to name once the names are read.
    QList<std::tuple<int, qsizetype, int, int>> aNomear;
    std::map<int, QSet<int>> codigos;
    while (cr.next()) {
        const int cheque = cr.value(0).toInt();
        QList<QVariantList> &linhas = out[cheque];
        linhas.append({u"01_CR"_s, cr.value(1), cr.value(2), cr.value(3).toString().trimmed(),
                       cr.value(4), cr.value(5).toString().trimmed(), {}, {}, {}, {}, {},
                       cr.value(6), QString(), QString(), {}, {}, {}});
        // No title was found for the link, so there is no customer to name. The row itself was
        // already added and stays in the report with empty names.
        if (cr.value(6).isNull())
            continue;
        const int empresa = cr.value(7).toInt();
        const int cliente = cr.value(6).toInt();
        // The cheque and the row's index are kept instead of a reference, because the hash and its
        // lists go on growing while the loop runs.
        aNomear.append({cheque, linhas.size() - 1, empresa, cliente});
        codigos[empresa].insert(cliente);
    }
    // Releases the finished link query before the name queries run on the same database.
    cr.finish();
    const auto nomes = nomesClientes(db, codigos);
    for (const auto &[cheque, linha, empresa, cliente] : aNomear) {
        const QPair<QString, QString> nome = nomes.value({empresa, cliente});
        // Positions 12 and 13 are REL_TIT_CLIRAZAO and REL_TIT_CLIFANTASIA in colunasVinculo. A
        // customer that was not found gives a pair of empty texts here.
        out[cheque][linha][12] = nome.first;
        out[cheque][linha][13] = nome.second;
    }
}

// The links of the report's cheques, each as its values in colunasVinculo order, by cheque.
QHash<int, QList<QVariantList>> vinculos(db::Database &db, const QString &condicao,
                                         const QVariantList &params)
{
    QHash<int, QList<QVariantList>> out;
    vinculosReceber(db, condicao, params, out);
    QSqlQuery cp = db.exec(
        u"SELECT L.CHEQUE_ID, L.COD_FIL, L.TITULO_CP, L.TIPO, L.PARCELA, L.FLAG, L.COD_FORN,"
        " F.RAZAO_SOCIAL, F.FANTASIA FROM TS_CHEQUE C JOIN TS_CHEQUE_TITULO_CP L ON"
        " L.CHEQUE_ID = C.CHEQUE_ID AND L.COD_EMP = C.COD_EMP LEFT JOIN TFORNECEDOR F ON"
        " F.COD_EMP = L.COD_EMP AND F.COD_FORN = L.COD_FORN"_s +
            condicao + u" ORDER BY L.CHEQUE_ID, L.COD_FIL, L.TITULO_CP, L.TIPO, L.PARCELA"_s,
        params);
    while (cp.next())
        out[cp.value(0).toInt()].append(
            {u"02_CP"_s, {}, {}, {}, {}, {}, cp.value(1), cp.value(2),
             cp.value(3).toString().trimmed(), cp.value(4), cp.value(5).toString().trimmed(), {},
             {}, {}, cp.value(6), cp.value(7).toString().trimmed(),
             cp.value(8).toString().trimmed()});
    return out;
}

} // namespace

// Covers the cheques with EMITIDO 'N'. With usuarioFiliais given, only the branches listed for
// that user in TUSUARIOS_VISFILIAL are seen, so a user with no branch there gets an empty list.
QList<ChequeConsultado> ConsultaChequesTerceiros(db::Database &db, const FiltroChequesTerceiros &f)
{
    QString sql = u"SELECT "_s + kLista + u" FROM TS_CHEQUE C WHERE COD_EMP = ? AND EMITIDO = 'N'"_s;
    QVariantList params{f.company};
    if (f.usuarioFiliais) {
        sql += u" AND COD_FIL IN (SELECT COD_DIV FROM TUSUARIOS_VISFILIAL WHERE COD_EMP = ? AND"
               " COD_USER = ?)"_s;
        params << f.company << *f.usuarioFiliais;
    }
    periodo(sql, params, u"DATA_PAGTO"_s, f.dataIni, f.dataFim);
    // Indexed by the value of SituacaoConsulta, so the order has to follow the enumeration. It is
    // not the order of the codes: the third entry is "4", returned, and the fourth "2", deposited,
    // as in the texts of MensagemSemCheques. Programado has no entry and must be handled before
    // the array is read.
    static const QString status[] = {u"0"_s, u"1"_s, u"4"_s, u"2"_s};
    if (f.situacao == SituacaoConsulta::Programado) {
        // Every cheque once scheduled, whatever became of it later.
        sql += u" AND DPR_DATA IS NOT NULL"_s;
    } else {
        sql += u" AND STATUS = ?"_s;
        params << status[int(f.situacao)];
    }
    const QString tipo = f.tipoDocumento.trimmed();
    // Blank and "00" both mean any document type. For another type, one receivable link of it is
    // enough for the cheque to be listed.
    if (!tipo.isEmpty() && tipo != u"00"_s) {
        sql += u" AND EXISTS (SELECT 1 FROM TS_CHEQUE_TITULO_CR L WHERE L.CHEQUE_ID = C.CHEQUE_ID"
               " AND L.COD_EMP = C.COD_EMP AND L.TIPO = ?)"_s;
        params << tipo;
    }
    return leLista(db, sql + u" ORDER BY DATA_PAGTO, CHEQUE_ID"_s, params);
}

// The texts stand in the order of SituacaoConsulta, whose value is used as the index without a
// check; a new situation needs its text here.
QString MensagemSemCheques(SituacaoConsulta s)
{
    static const QString nomes[] = {u"disponível"_s, u"utilizado"_s, u"devolvido"_s,
                                    u"depositado"_s, u"programado"_s};
    return u"Não existe cheque "_s + nomes[int(s)];
}

// Covers the cheques with EMITIDO 'S' of one branch. The bank opens the account filter: with it
// blank, agency and account are ignored, and with it given, all three have to match, so a blank
// agency then looks for an empty one.
QList<ChequeConsultado> ConsultaChequesEmitidos(db::Database &db, const FiltroChequesEmitidos &f)
{
    QString sql = u"SELECT "_s + kLista + u" FROM TS_CHEQUE WHERE COD_EMP = ? AND COD_FIL = ? AND"
                                          " EMITIDO = 'S'"_s;
    QVariantList params{f.company, f.codFil};
    if (!f.banco.trimmed().isEmpty()) {
        sql += u" AND COD_BAN = ? AND AGENCIA = ? AND CONTA_CORRENTE = ?"_s;
        params << bancoComoGravado(f.banco) << f.agencia.trimmed() << f.conta.trimmed();
    }
    periodo(sql, params, u"DATA_PAGTO"_s, f.dataIni, f.dataFim);
    periodo(sql, params, u"DT_EMISSAO"_s, f.emissaoIni, f.emissaoFim);
    // Both boxes ticked and both left empty mean the same here: open and written-off cheques
    // together, without a DT_BAIXA condition from the two lines below.
    const bool ambos = f.abertos == f.liquidados;
    if (!ambos && f.abertos)
        sql += u" AND DT_BAIXA IS NULL"_s;
    if (!ambos && f.liquidados)
        sql += u" AND DT_BAIXA IS NOT NULL"_s;
    // The period is built apart in baixa and valores, so that it can be wrapped before it joins
    // the statement. It is ignored unless the written-off cheques were asked for.
    if (f.liquidados) {
        // The write-off period limits only the written-off cheques.
        QString baixa;
        QVariantList valores;
        periodo(baixa, valores, u"DT_BAIXA"_s, f.baixaIni, f.baixaFim);
        if (!baixa.isEmpty()) {
            // The text from periodo starts with AND, so "1 = 1" gives it something to follow
            // inside the brackets. With both kinds asked and only a first day given, the result is
            // "AND (DT_BAIXA IS NULL OR (1 = 1 AND DT_BAIXA >= ?))", which keeps the open cheques.
            // With only written-off cheques the period is appended as it is.
            sql += ambos ? u" AND (DT_BAIXA IS NULL OR (1 = 1"_s + baixa + u"))"_s : baixa;
            params << valores;
        }
    }
    return leLista(db, sql + u" ORDER BY DATA_PAGTO, CHEQUE_ID"_s, params);
}

// Gives one row per link of each cheque, with the cheque's columns repeated, and a single row for
// a cheque without links. Rows come by ascending cheque id and, within a cheque, receivable links
// first. A width of 60 columns holds throughout: 41 of the cheque, the status text and the return
// reason, and 17 of the link.
db::RowSet PRC_ERP_TS_CONS_CHEQUES(db::Database &db, const PRC_ERP_TS_CONS_CHEQUES_Args &a)
{
    QVariantList params;
    const QString condicao = condicaoRelatorio(a, params);
    QStringList selecao;
    for (const QString &c : colunasCheque())
        selecao << u"C."_s + c;
    QSqlQuery q = db.exec(u"SELECT "_s + selecao.join(u", "_s) +
                              u", A.DESCRICAO FROM TS_CHEQUE C LEFT JOIN TS_ALINEAS A ON"
                              " A.COD_ALINEA = C.DEV_ALINEA"_s +
                              condicao,
                          params);
    // The links are found by running the same condition again rather than by listing the ids read,
    // so the number of bound values does not grow with the number of cheques.
    const QHash<int, QList<QVariantList>> links = vinculos(db, condicao, params);
    db::RowSet out;
    for (const QString &c : colunasCheque())
        out.columns << u"CHQ_"_s + c;
    out.columns << u"CHQ_STATUS_TRAD"_s << u"ALIN_DESCRICAO"_s << colunasVinculo();
    const qsizetype nCheque = colunasCheque().size();
    const qsizetype iStatus = colunasCheque().indexOf(u"STATUS"_s);
    static const QSet<QString> datas{u"DATA_PAGTO"_s, u"DATA_MOVTO"_s,     u"DT_EMISSAO"_s,
                                     u"DT_BAIXA"_s,   u"DEP_DATA"_s,       u"DEP_USU_DTHORA"_s,
                                     u"DPR_DATA"_s,   u"DEV_DATA"_s,       u"DEV_USU_DTHORA"_s};
    // By id in memory: ordered by its key, the engines would read the company's cheques through
    // the key rather than by the status index.
    std::map<int, QList<QVariantList>> porCheque;
    while (q.next()) {
        QVariantList cheque;
        cheque.reserve(out.columns.size());
        // Nulls are kept as null so the report can tell them from 0 or empty text. Only text is
        // trimmed, and other types pass unchanged.
        for (qsizetype i = 0; i < nCheque; ++i) {
            const QVariant v = q.value(int(i));
            if (v.isNull())
                cheque << v;
            else if (datas.contains(colunasCheque()[i]))
                cheque << db::toDateTime(v); // SQLite gives its timestamps as text
            else
                cheque << (v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v);
        }
        // The status text is worked out from the trimmed value just stored, and a null status
        // gives "INDEFINIDO". The return reason was selected after the cheque's columns, so its
        // position is nCheque, 41.
        cheque << DescricaoStatusCheque(cheque[iStatus].toString())
               << q.value(int(nCheque)).toString().trimmed();
        QList<QVariantList> &linhas = porCheque[q.value(0).toInt()];
        const QList<QVariantList> deste = links.value(q.value(0).toInt());
        // A cheque without links still gets a full row: 43 values, an empty FINANC_TIPO, then 16
        // nulls up to the 60 columns. Without the filling its row would be shorter than the
        // headings.
        if (deste.isEmpty()) {
            QVariantList linha = cheque;
            linha << QString();
            while (linha.size() < out.columns.size())
                linha << QVariant();
            linhas << linha;
        }
        // Each link row already has its 17 values in colunasVinculo order, so joining the two
        // lists lines up with the headings.
        for (const QVariantList &l : deste)
            linhas << cheque + l;
    }
    // The map runs through its keys in ascending order, which gives the report its order by cheque
    // id without an ORDER BY.
    for (const auto &[id, linhas] : porCheque)
        out.rows << linhas;
    return out;
}

} // namespace tarvo::treasury
