/*
 * Builds the cost of a month's production for one company and branch. Payable titles become
 * expense documents, each carrying the share of its value that falls in the month; those shares
 * are summed into five expense columns and spread over the products made, on top of the materials
 * they consumed. Documents must therefore be stored before the products are computed. The two jobs
 * run these steps in a transaction, stamping and auditing at the end, while the remaining
 * functions prepare, check and list documents and months. MES_ANO, always written by mesAno(), is
 * the key that ties the stored rows together.
 */
#include "reports/custo_industrial.h"

#include "framework/app/audit_log.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

const QString kRotina = u"UF_frmGeraCustos"_s;

QDate primeiroDia(const MesCusto &m)
{
    return QDate(m.ano, m.mes, 1);
}

// The month's records run from its first day up to, not including, the next month's.
QDateTime inicioMes(const MesCusto &m)
{
    return QDateTime(primeiroDia(m), QTime(0, 0));
}

// An exclusive end keeps records of the last day whatever their time. addMonths carries the year:
// for 12/2024 the end is midnight of 1 January 2025.
QDateTime inicioMesSeguinte(const MesCusto &m)
{
    return QDateTime(primeiroDia(m).addMonths(1), QTime(0, 0));
}

// calculaProdutos only inserts, so these rows must go before it runs again for the same month.
void apagaProdutos(db::Database &db, const MesCusto &m)
{
    db.exec(u"DELETE FROM CT_CUSTO_APROP_DOC WHERE COD_EMP = ? AND COD_DIV = ? AND MES_ANO = ?"_s,
            {m.empresa, m.filial, m.mesAno()});
}

void insereDocumento(db::Database &db, const MesCusto &m, const DocumentoCusto &d)
{
    // Values bind by position in the column order above. Empty users and invalid times are stored
    // as NULL, which keeps a document never altered distinct from an altered one. The display name
    // is not stored; DocumentosDoMes looks it up again.
    db.exec(u"INSERT INTO CT_CUSTO_DOCUMENTO (COD_EMP, COD_DIV, MES_ANO, TITULO, TIPO_TITULO,"
            " DT_EMISSAO, FLAG, COD_FORN, COD_CONTA, VR_TOTAL, RATEIO_CUSTO, VR_TOT_RAT,"
            " RATEIO_CUSTO_PARC, COD_APROP_CUSTO, FORM_CUSTO, USUARIO_CAD, DATAHORA_CAD,"
            " USUARIO_ALT, DATAHORA_ALT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
            " ?, ?)"_s,
            {m.empresa, m.filial, m.mesAno(), d.titulo, d.tipoTitulo,
             QDateTime(d.emissao, QTime(0, 0)), d.flag, d.codForn, d.conta, d.vrTotal,
             d.rateioCusto, d.vrTotRat, d.rateioCustoParc, d.codApropCusto, d.formCusto,
             d.usuarioCad.isEmpty() ? QVariant() : QVariant(d.usuarioCad),
             d.dataHoraCad.isValid() ? QVariant(d.dataHoraCad) : QVariant(),
             d.usuarioAlt.isEmpty() ? QVariant() : QVariant(d.usuarioAlt),
             d.dataHoraAlt.isValid() ? QVariant(d.dataHoraAlt) : QVariant()});
}

// The audit image of a table's first row of the month: every column as "NAME: value|".
QString imagemPrimeiraLinha(db::Database &db, const QString &tabela, const MesCusto &m)
{
    // The table name is joined into the text because a placeholder cannot stand for one; the
    // callers pass fixed names.
    QSqlQuery q = db.exec(u"SELECT * FROM "_s + tabela +
                              u" WHERE COD_EMP = ? AND COD_DIV = ? AND MES_ANO = ? LIMIT 1"_s,
                          {m.empresa, m.filial, m.mesAno()});
    QString out;
    // An empty image is a normal result, for example for CT_CUSTO_APROP_DOC in a month without
    // production.
    if (!q.next())
        return out;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        out += r.fieldName(i).toUpper() + u": "_s + q.value(i).toString() + u'|';
    return out;
}

// Must run after the month's rows are written: the UPDATE reaches only documents already there,
// and the audit images are read back from the tables with the stamp in place.
void carimbaEAudita(db::Database &db, const MesCusto &m, const QString &usuario, bool alteracao)
{
    // One server time serves the stamp and both audit records, so they can be matched.
    const QDateTime agora = db.serverDateTime();
    db.exec(alteracao ? u"UPDATE CT_CUSTO_DOCUMENTO SET USUARIO_ALT = ?, DATAHORA_ALT = ? WHERE"
                        " COD_EMP = ? AND COD_DIV = ? AND MES_ANO = ?"_s
                      : u"UPDATE CT_CUSTO_DOCUMENTO SET USUARIO_CAD = ?, DATAHORA_CAD = ? WHERE"
                        " COD_EMP = ? AND COD_DIV = ? AND MES_ANO = ?"_s,
            {usuario, agora, m.empresa, m.filial, m.mesAno()});
    const QString acao = alteracao ? u"REPROCESSAR"_s : u"PROCESSAR"_s;
    // A failed audit is thrown on with its context added, so the caller never reaches its commit
    // and the month's changes are not kept without their records.
    try {
        for (const QString &tabela : {u"CT_CUSTO_DOCUMENTO"_s, u"CT_CUSTO_APROP_DOC"_s})
            app::GravaLogTabelaObrigatorio(db, kRotina, tabela, usuario, acao, agora, QString(),
                                           imagemPrimeiraLinha(db, tabela, m));
    } catch (const Error &e) {
        throw Error(u"Erro ao salvar log de alterações da formação de custos! Msg.Original: "_s +
                    e.message());
    }
}

// Running totals of one product, kept unrounded; calculaProdutos rounds them only when it stores
// them, so that small records do not add up rounding errors.
struct Produzido {
    QString descricao, unidade;
    double liquida = 0, bruta = 0, horas = 0, matMedio = 0, matUltimo = 0;
};

// The month's production of the branch by product: quantities and hours.
QMap<int, Produzido> producaoDoMes(db::Database &db, const MesCusto &m)
{
    QMap<int, Produzido> out;
    // A product can come back on many rows, one per production item, and is summed below. The
    // post's capacity is a LEFT JOIN, so production without one still counts in the quantities.
    QSqlQuery q = db.exec(
        u"SELECT I.COD_PROD, P.DESCRICAO, COALESCE(I.UNID, P.UNID), I.QTD_PROD_LIQ, I.QTD_PERDA,"
        " T.CAPAC_PRODUCAO_HR FROM PCP_APONTAMENTO_PRODUCAO A"
        " JOIN PCP_APONTAMENTO_PRODUCAO_ITENS I ON I.COD_EMP = A.COD_EMP AND"
        " I.COD_APONT = A.COD_APONT"
        " LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND P.COD_PROD = I.COD_PROD"
        " LEFT JOIN PCP_PROD_POSTO_TRAB T ON T.COD_EMP = A.COD_EMP AND T.COD_DIV = A.COD_DIV AND"
        " T.COD_PROD = I.COD_PROD AND T.COD_POSTO = A.COD_POSTO"
        " WHERE A.COD_EMP = ? AND A.COD_DIV = ? AND A.DT_HR_APONT >= ? AND A.DT_HR_APONT < ?"
        " ORDER BY I.COD_PROD"_s,
        {m.empresa, m.filial, inicioMes(m), inicioMesSeguinte(m)});
    while (q.next()) {
        // Indexing the map creates a zeroed entry the first time a product appears. The map keeps
        // its keys in order, which calculaProdutos relies on to match shares to products.
        Produzido &p = out[q.value(0).toInt()];
        p.descricao = q.value(1).toString();
        p.unidade = q.value(2).toString();
        const double liquida = q.value(3).toDouble();
        const double bruta = liquida + q.value(4).toDouble();
        p.liquida += liquida;
        p.bruta += bruta;
        const double capacidade = q.value(5).toDouble();
        // Hours are worked out per record, since each post has its own capacity: 90 good and 10
        // lost at 50 an hour add 2 hours. A missing capacity reads as 0 and adds none, which also
        // avoids dividing by zero.
        if (capacidade > 0)
            p.horas += bruta / capacidade;
    }
    return out;
}

// The inputs consumed for each product, at average and at last price.
void materiaisDoMes(db::Database &db, const MesCusto &m, QMap<int, Produzido> &produtos)
{
    // The first value is the month because its placeholder stands in the join, ahead of those in
    // the WHERE.
    QSqlQuery q = db.exec(
        u"SELECT N.COD_APONT_PROD, N.QTD, N.PERDA, F.CUSTO_MEDIO, P.VR_COMPRA"
        " FROM PCP_APONTAMENTO_PRODUCAO A"
        " JOIN PCP_APONTAMENTO_PRODUCAO_INSUMOS N ON N.COD_EMP = A.COD_EMP AND"
        " N.COD_APONT = A.COD_APONT"
        " LEFT JOIN CE_PRODUTOS P ON P.COD_EMP = N.COD_EMP AND P.COD_PROD = N.COD_PROD"
        " LEFT JOIN NF_FECHTO_ESTOQUE F ON F.COD_EMP = A.COD_EMP AND F.COD_FIL = A.COD_DIV AND"
        " F.COD_PROD = N.COD_PROD AND F.MES_ANO = ?"
        " WHERE A.COD_EMP = ? AND A.COD_DIV = ? AND A.DT_HR_APONT >= ? AND A.DT_HR_APONT < ?"_s,
        {m.mesAno(), m.empresa, m.filial, inicioMes(m), inicioMesSeguinte(m)});
    while (q.next()) {
        // COD_APONT_PROD is looked up as the code of the product made. Inputs of a product with no
        // production row in the month are skipped rather than creating an entry.
        auto it = produtos.find(q.value(0).toInt());
        if (it == produtos.end())
            continue;
        const double qtd = q.value(1).toDouble() + q.value(2).toDouble();
        const double ultimo = q.value(4).toDouble();
        // Only a missing average falls back to the purchase price; an average of 0 is kept. With
        // 10 used, 2 lost, an average of 3 and a last price of 4, the input adds 36 to one total
        // and 48 to the other.
        const double medio = q.value(3).isNull() ? ultimo : q.value(3).toDouble();
        it->matMedio += qtd * medio;
        it->matUltimo += qtd * ultimo;
    }
}

// The five expense columns by appropriation; a user appropriation counts as operational.
int colunaDaApropriacao(int codigo)
{
    // Codes 1 to 5 map to indexes 0 to 4, and any other code, such as 0 or 9, lands on index 2
    // together with code 3.
    return codigo >= 1 && codigo <= 5 ? codigo - 1 : 2;
}

// Reads the month's documents from the table, so they must already be stored on this connection.
// It works out every share in memory and then inserts one row per product.
void calculaProdutos(db::Database &db, const MesCusto &m)
{
    QMap<int, Produzido> produtos = producaoDoMes(db, m);
    // Without production there is nothing to carry the expenses, so no row is written even if the
    // month has documents.
    if (produtos.isEmpty())
        return;
    materiaisDoMes(db, m, produtos);
    double despesas[5] = {0, 0, 0, 0, 0};
    QSqlQuery q = db.exec(u"SELECT COD_APROP_CUSTO, SUM(VR_TOT_RAT) FROM CT_CUSTO_DOCUMENTO"
                          " WHERE COD_EMP = ? AND COD_DIV = ? AND MES_ANO = ?"
                          " GROUP BY COD_APROP_CUSTO"_s,
                          {m.empresa, m.filial, m.mesAno()});
    // Added rather than assigned, because several appropriation codes can share the operational
    // column.
    while (q.next())
        despesas[colunaDaApropriacao(q.value(0).toInt())] += q.value(1).toDouble();
    // The choice between hours and gross quantity is made once for the whole month. If any product
    // has hours, one without them weighs 0 and receives no expenses.
    double horas = 0;
    for (const Produzido &p : produtos)
        horas += p.horas;
    std::vector<double> pesos;
    double somaPesos = 0;
    for (const Produzido &p : produtos) {
        pesos.push_back(horas > 0 ? p.horas : p.bruta);
        somaPesos += pesos.back();
    }
    std::vector<std::vector<double>> rateios;
    // Each expense is split by weight: 800 over weights 6 and 2 gives 600 and 200. If every weight
    // is 0 the parts are all 0, which avoids dividing by zero. The split to the cent is done
    // against the rounded total, one expense at a time.
    for (double total : despesas) {
        std::vector<double> partes;
        for (double peso : pesos)
            partes.push_back(somaPesos > 0 ? total * peso / somaPesos : 0.0);
        rateios.push_back(RateiaCentavos(ArredondaValor(total, 2), partes));
    }
    // The index follows the map's key order, the same order in which the weights were collected.
    // The map must not gain or lose products in between, or shares would go to the wrong ones.
    int i = 0;
    for (auto it = produtos.cbegin(); it != produtos.cend(); ++it, ++i) {
        const Produzido &p = it.value();
        double custos[5];
        double soma = 0;
        for (int c = 0; c < 5; ++c) {
            custos[c] = rateios[c].empty() ? 0 : rateios[c][i];
            soma += custos[c];
        }
        // Materials are rounded before the shares are added, so the total agrees with the material
        // and expense columns stored beside it.
        const double medio = ArredondaValor(p.matMedio, 2) + soma;
        const double ultimo = ArredondaValor(p.matUltimo, 2) + soma;
        // A quantity of 0 gives a unit cost of 0. A total of 1000 over 100 gross and 80 net comes
        // to 10 and 12.5 per unit.
        const auto unidade = [](double total, double qtd) {
            return qtd > 0 ? ArredondaValor(total / qtd, 3) : 0.0;
        };
        // The gross and net groups hold the same production totals; only their unit costs differ,
        // so each total is bound twice.
        db.exec(u"INSERT INTO CT_CUSTO_APROP_DOC (COD_EMP, COD_DIV, COD_PROD, MES_ANO, DESCR_PROD,"
                " UNID, QTD_PROD_BRUTA, QTD_PROD_LIQ, QTD_HRS, PERC_HRS_CONS, VLR_MAT_ACUM_PRC_MED,"
                " VLR_MAT_ACUM_ULT_PRC, MO_DIR, MO_IND, DESP_IND, DESP_ADM, DESP_COM,"
                " PROD_BRUTA_PRC_MED, PROD_BRUTA_PRC_MED_UNID, PROD_BRUTA_ULT_PRC,"
                " PROD_BRUTA_ULT_PRC_UNID, PROD_LIQ_PRC_MED, PROD_LIQ_PRC_MED_UNID, PROD_LIQ_ULT_PRC,"
                " PROD_LIQ_ULT_PRC_UNID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                " ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {m.empresa, m.filial, it.key(), m.mesAno(), p.descricao, p.unidade,
                 ArredondaValor(p.bruta, 3), ArredondaValor(p.liquida, 3),
                 ArredondaValor(p.horas, 3),
                 horas > 0 ? ArredondaValor(p.horas / horas * 100, 3) : 0.0,
                 ArredondaValor(p.matMedio, 2), ArredondaValor(p.matUltimo, 2), custos[0],
                 custos[1], custos[2], custos[3], custos[4], medio, unidade(medio, p.bruta),
                 ultimo, unidade(ultimo, p.bruta), medio, unidade(medio, p.liquida), ultimo,
                 unidade(ultimo, p.liquida)});
    }
}

} // namespace

// The padding matters because this text is compared with MES_ANO: March 2024 must be "03/2024",
// not "3/2024".
QString MesCusto::mesAno() const
{
    return u"%1/%2"_s.arg(mes, 2, 10, QChar(u'0')).arg(ano, 4, 10, QChar(u'0'));
}

// Counts whole months and ignores the day. Issued in November 2023 and seen from February 2024:
// 24290 - 24287 + 1 = 4. A month before the issue gives 0 or less, so callers test both ends.
int PosicaoNoRateio(const QDate &emissao, int mes, int ano)
{
    return (ano * 12 + mes) - (emissao.year() * 12 + emissao.month()) + 1;
}

void RecalculaDocumento(DocumentoCusto &d)
{
    if (d.rateioCusto <= 0)
        return;
    d.vrTotRat = ArredondaValor(d.vrTotal / d.rateioCusto, 2);
    const QString k = d.rateioCustoParc.section(u'/', 0, 0);
    d.rateioCustoParc = (k.isEmpty() ? u"1"_s : k) + u'/' + QString::number(d.rateioCusto);
}

// Because of the whole-number rounding a monthly value of 0.50 is refused, while 0.51 passes.
QString RecusaDocumentoCusto(const DocumentoCusto &d)
{
    if (d.rateioCusto <= 0)
        return u"Meses para Rateio deve ser maior que zero."_s;
    // Halves to even, as the monthly value is judged.
    if (std::nearbyint(d.vrTotRat) <= 0 || d.titulo <= 0)
        return u"Preencha todas as informações antes de salvar."_s;
    return {};
}

DocumentoCusto DocumentoManual(db::Database &db, const MesCusto &m, int conta, int titulo,
                               int codApropCusto, const QString &formCusto,
                               const QString &usuario)
{
    DocumentoCusto d;
    QSqlQuery q = db.exec(u"SELECT CONTA_RESULTADO_RED, RATEIO_CUSTO, DESCRICAO FROM CP_CONTASDESP"
                          " WHERE COD_EMP = ? AND COD_CONTA = ?"_s,
                          {m.empresa, conta});
    // An unknown account returns an untouched document, whose title of 0 makes
    // RecusaDocumentoCusto refuse it.
    if (!q.next())
        return d;
    d.titulo = titulo;
    // For flag "D" the supplier field holds the expense account; DocumentosDoMes joins on it to
    // find the name.
    d.codForn = conta;
    d.tipoTitulo = u"IM"_s;
    // Issued on the month's first day, the entry starts its spread here and its part is "1/n". The
    // total and monthly values stay 0 and must be filled in before the document can be posted.
    d.emissao = primeiroDia(m);
    d.conta = q.value(0).toInt();
    d.codApropCusto = codApropCusto;
    d.formCusto = formCusto;
    d.rateioCusto = q.value(1).toInt();
    d.nome = q.value(2).toString();
    d.flag = u"D"_s;
    d.usuarioCad = usuario;
    d.dataHoraCad = db.serverDateTime();
    d.rateioCustoParc = QString::number(PosicaoNoRateio(d.emissao, m.mes, m.ano)) + u'/' +
                        QString::number(d.rateioCusto);
    return d;
}

// Only inserts: the caller clears the month's documents first. The query brings candidate titles
// from the last twelve months and the loop drops those whose spread ended earlier.
void PRC_ERP_PROCESSA_CUSTO_DOC(db::Database &db, const MesCusto &m, const QString &usuario)
{
    // The longest spread is twelve months: older titles cannot reach the month.
    const QDate de = primeiroDia(m).addMonths(-11);
    // The inner joins drop titles whose result account has no link to a cost, while a missing
    // appropriation only leaves its description empty. An account linked to several costs would
    // give one document per link.
    QSqlQuery q = db.exec(
        u"SELECT T.TITULO, T.TIPO_TITULO, T.DT_EMISSAO, T.FLAG, T.COD_FORN,"
        " COALESCE(T.CONTA_RESULTADO_RED, D.CONTA_RESULTADO_RED), T.VR_TOTAL, D.RATEIO_CUSTO,"
        " R.PERC_REAJUSTE, C.COD_APROP_CUSTO, A.DESCRICAO FROM CP_TITULOS T"
        " LEFT JOIN CP_CONTASDESP D ON D.COD_EMP = T.COD_EMP AND D.COD_CONTA = T.COD_FORN AND"
        " T.FLAG = 'D'"
        " JOIN CT_CUSTO_CONTARESULTADO R ON R.COD_EMP = T.COD_EMP AND"
        " R.COD_CONTARESULT = COALESCE(T.CONTA_RESULTADO_RED, D.CONTA_RESULTADO_RED)"
        " JOIN CT_CUSTO C ON C.COD_EMP = R.COD_EMP AND C.COD_CUSTO = R.COD_CUSTO"
        " LEFT JOIN CT_APROPRIACAO_CUSTO A ON A.COD_EMP = C.COD_EMP AND"
        " A.COD_APROP_CUSTO = C.COD_APROP_CUSTO"
        " WHERE T.COD_EMP = ? AND T.COD_DIV = ? AND T.DT_EMISSAO >= ? AND T.DT_EMISSAO < ?"
        " ORDER BY T.TITULO, T.TIPO_TITULO, T.COD_FORN"_s,
        {m.empresa, m.filial, de, primeiroDia(m).addMonths(1)});
    const QDateTime agora = db.serverDateTime();
    while (q.next()) {
        DocumentoCusto d;
        d.titulo = q.value(0).toInt();
        d.tipoTitulo = q.value(1).toString().trimmed();
        d.emissao = db::toDate(q.value(2));
        d.flag = q.value(3).toString().trimmed();
        d.codForn = q.value(4).toInt();
        d.conta = q.value(5).toInt();
        // A missing or zero number of months counts as 1, so the divisions below cannot meet a
        // zero.
        d.rateioCusto = std::max(1, d.flag == u"D" ? q.value(7).toInt() : 1);
        const int k = PosicaoNoRateio(d.emissao, m.mes, m.ano);
        // A title spread over 3 months and now at position 4 has ended and is skipped.
        if (k < 1 || k > d.rateioCusto)
            continue;
        // A missing percentage reads as 0 and leaves the value as it is. A title of 1000 with 5%
        // becomes 1050.00, and over 12 months the month takes 87.50.
        d.vrTotal = ArredondaValor(q.value(6).toDouble() * (1 + q.value(8).toDouble() / 100), 2);
        d.vrTotRat = ArredondaValor(d.vrTotal / d.rateioCusto, 2);
        d.rateioCustoParc = QString::number(k) + u'/' + QString::number(d.rateioCusto);
        d.codApropCusto = q.value(9).toInt();
        d.formCusto = q.value(10).toString();
        d.usuarioCad = usuario;
        d.dataHoraCad = agora;
        insereDocumento(db, m, d);
    }
}

// Deletes nothing, so the month's product rows must already be cleared, as JobProcessaCustos does.
void PRC_ERP_PROCESSA_CUSTO_APROP_DOC(db::Database &db, const MesCusto &m)
{
    calculaProdutos(db, m);
}

// Clears the products itself and leaves the documents alone, so it can be repeated after they are
// edited.
void PRC_ERP_REPROCESSA_CUSTO_APROP_DOC(db::Database &db, const MesCusto &m)
{
    apagaProdutos(db, m);
    calculaProdutos(db, m);
}

QList<DocumentoCusto> DocumentosDoMes(db::Database &db, const MesCusto &m)
{
    // Columns are read by position below, so the select list and the indexes must change together.
    // The name comes from the supplier for flag 'F' and from the expense account for any other
    // flag.
    QSqlQuery q = db.exec(
        u"SELECT C.TITULO, C.TIPO_TITULO, C.DT_EMISSAO, C.FLAG, C.COD_FORN, C.COD_CONTA,"
        " C.VR_TOTAL, C.RATEIO_CUSTO, C.VR_TOT_RAT, C.RATEIO_CUSTO_PARC, C.COD_APROP_CUSTO,"
        " C.FORM_CUSTO, C.USUARIO_CAD, C.DATAHORA_CAD, C.USUARIO_ALT, C.DATAHORA_ALT,"
        " CASE WHEN C.FLAG = 'F' THEN F.FANTASIA ELSE D.DESCRICAO END"
        " FROM CT_CUSTO_DOCUMENTO C"
        " LEFT JOIN TFORNECEDOR F ON F.COD_EMP = C.COD_EMP AND F.COD_FORN = C.COD_FORN"
        " LEFT JOIN CP_CONTASDESP D ON D.COD_EMP = C.COD_EMP AND D.COD_CONTA = C.COD_FORN"
        " WHERE C.COD_EMP = ? AND C.COD_DIV = ? AND C.MES_ANO = ?"
        " ORDER BY C.FORM_CUSTO, C.TITULO, C.TIPO_TITULO"_s,
        {m.empresa, m.filial, m.mesAno()});
    QList<DocumentoCusto> out;
    while (q.next()) {
        DocumentoCusto d;
        d.titulo = q.value(0).toInt();
        d.tipoTitulo = q.value(1).toString().trimmed();
        d.emissao = db::toDate(q.value(2));
        d.flag = q.value(3).toString().trimmed();
        d.codForn = q.value(4).toInt();
        d.conta = q.value(5).toInt();
        d.vrTotal = q.value(6).toDouble();
        d.rateioCusto = q.value(7).toInt();
        d.vrTotRat = q.value(8).toDouble();
        d.rateioCustoParc = q.value(9).toString().trimmed();
        d.codApropCusto = q.value(10).toInt();
        d.formCusto = q.value(11).toString().trimmed();
        d.usuarioCad = q.value(12).toString();
        d.dataHoraCad = db::toDateTime(q.value(13));
        d.usuarioAlt = q.value(14).toString();
        d.dataHoraAlt = db::toDateTime(q.value(15));
        d.nome = q.value(16).toString();
        out << d;
    }
    return out;
}

// Judged by documents alone: a month that was run but yielded none still reads as not processed.
bool MesProcessado(db::Database &db, const MesCusto &m)
{
    return !db.scalar(u"SELECT COD_EMP FROM CT_CUSTO_DOCUMENTO WHERE COD_EMP = ? AND COD_DIV = ?"
                      " AND MES_ANO = ? LIMIT 1"_s,
                      {m.empresa, m.filial, m.mesAno()})
                .isNull();
}

QStringList MesesDeCusto(db::Database &db, int empresa, const QDate &hoje)
{
    // The current month is placed first so that it is offered even before it has documents.
    QList<QDate> meses{QDate(hoje.year(), hoje.month(), 1)};
    QSqlQuery q = db.exec(u"SELECT DISTINCT MES_ANO FROM CT_CUSTO_DOCUMENTO WHERE COD_EMP = ?"_s,
                          {empresa});
    while (q.next()) {
        const QString t = q.value(0).toString().trimmed();
        // Text that does not form a valid month is skipped. Months are kept as dates because as
        // text "12/2023" would sort above "01/2024".
        const QDate d(t.section(u'/', 1, 1).toInt(), t.section(u'/', 0, 0).toInt(), 1);
        if (d.isValid() && !meses.contains(d))
            meses << d;
    }
    std::sort(meses.begin(), meses.end(), std::greater<>());
    QStringList out;
    for (const QDate &d : meses)
        out << d.toString(u"MM/yyyy"_s);
    return out;
}

// As the list runs from newest to oldest, the second is the month just before the newest one
// listed. An empty list gives an empty text.
QString MesEscolhidoAoAbrir(const QStringList &meses)
{
    return meses.size() > 1 ? meses[1] : meses.value(0);
}

// Rebuilds the month from the payable titles. Every stored document goes first, hand entries
// included, and these do not come back because only titles are read again.
jobs::Job JobProcessaCustos(db::Database &db, const MesCusto &mes, const QString &usuario)
{
    jobs::Job job;
    job.titulo = u"Processar Formação de Custos"_s;
    job.banco = &db;
    job.conexaoPropria = true;
    job.cancelavel = false;
    // Month and user are captured by value since the work runs after this function returns, and
    // all of it goes through conn rather than db.
    job.trabalho = [mes, usuario](db::Database &conn, jobs::JobControl &) {
        // The block may run more than once, so it starts by deleting and holds no state between
        // attempts.
        db::runWithRetries(conn, [&] {
            db::Transaction tx(conn);
            apagaProdutos(conn, mes);
            conn.exec(u"DELETE FROM CT_CUSTO_DOCUMENTO WHERE COD_EMP = ? AND COD_DIV = ? AND"
                      " MES_ANO = ?"_s,
                      {mes.empresa, mes.filial, mes.mesAno()});
            // Documents come before products, which sum them, and the stamp comes last so that it
            // covers all the new rows.
            PRC_ERP_PROCESSA_CUSTO_DOC(conn, mes, usuario);
            PRC_ERP_PROCESSA_CUSTO_APROP_DOC(conn, mes);
            carimbaEAudita(conn, mes, usuario, false);
            tx.commit();
        });
    };
    return job;
}

// The given list becomes the month's full set: a stored document missing from it is removed.
// Values are stored as they come, so RecalculaDocumento has to be applied to a document whose
// months changed before the job is created.
jobs::Job JobReprocessaCustos(db::Database &db, const MesCusto &mes,
                              const QList<DocumentoCusto> &documentos, const QString &usuario)
{
    jobs::Job job;
    job.titulo = u"Reprocessar Lançamentos"_s;
    job.banco = &db;
    job.conexaoPropria = true;
    job.cancelavel = false;
    job.trabalho = [mes, documentos, usuario](db::Database &conn, jobs::JobControl &) {
        // Every document is checked before the transaction opens; the first refusal ends the job
        // with its message and nothing deleted.
        for (const DocumentoCusto &d : documentos)
            if (const QString r = RecusaDocumentoCusto(d); !r.isEmpty())
                throw Error(r);
        db::runWithRetries(conn, [&] {
            db::Transaction tx(conn);
            conn.exec(u"DELETE FROM CT_CUSTO_DOCUMENTO WHERE COD_EMP = ? AND COD_DIV = ? AND"
                      " MES_ANO = ?"_s,
                      {mes.empresa, mes.filial, mes.mesAno()});
            // The creation user and time come from the list, so they survive the replacement; the
            // stamp below touches only the alteration columns.
            for (const DocumentoCusto &d : documentos)
                insereDocumento(conn, mes, d);
            PRC_ERP_REPROCESSA_CUSTO_APROP_DOC(conn, mes);
            carimbaEAudita(conn, mes, usuario, true);
            tx.commit();
        });
    };
    return job;
}

} // namespace tarvo::reports
