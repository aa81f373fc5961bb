// The routines of block K: the month-end stock from the stock closing, the internal
// movements and their corrections from the classification controls, the corrections of the
// booked stock from the counts marked for K280. Production (K230 to K255) comes from the
// production records whose stock moved, by the register each record chose; their K270/K275
// corrections follow the classification ones. A child record's routine returns the children of
// the whole period with their parent's order and product, read once.

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "taxbooks/efd/sped_bloco_apoio.h"

#include <QSqlQuery>

#include <algorithm>
#include <vector>

namespace tarvo::taxbooks::efd {

namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

QStringList colunas(const char *lista)
{
    return QString::fromLatin1(lista).split(u' ', Qt::SkipEmptyParts);
}

QDate dataParametro(const QDate &d, const char *nome)
{
    if (!d.isValid())
        throw Error(QStringLiteral("Data inválida no parâmetro @%1.").arg(QLatin1String(nome)));
    return d;
}

db::RowSet semLinhas(const char *lista)
{
    db::RowSet r;
    r.columns = colunas(lista);
    return r;
}

// The branch's production records of the period booked under `registro` ("K230", "K250")
// whose stock moved: per product made (`insumos` false) its day, record, product and net
// quantity; per input its day, product, quantity, record and the product it went into.
QSqlQuery producaoDoPeriodo(db::Database &db, int empresa, int filial, const QDate &ini,
                            const QDate &fim, const char *registro, bool insumos)
{
    const QString colunasLidas = insumos ? s("AP.DT_HR_APONT, INS.COD_PROD, INS.QTD, AP.COD_APONT,"
                                             " INS.COD_APONT_PROD")
                                         : s("AP.DT_HR_APONT, API.COD_PROD, API.QTD_PROD_LIQ,"
                                             " AP.COD_APONT");
    // The records first, then their rows by key (CROSS JOIN keeps that order on SQLite).
    QString sql = s("SELECT ") + colunasLidas +
                  s(" FROM PCP_APONTAMENTO_PRODUCAO AP CROSS JOIN PCP_APONTAMENTO_PRODUCAO_ITENS"
                    " API");
    if (insumos)
        sql += s(" CROSS JOIN PCP_APONTAMENTO_PRODUCAO_INSUMOS INS");
    sql += s(" WHERE AP.COD_EMP = ? AND AP.DT_HR_APONT >= ? AND AP.DT_HR_APONT < ? AND"
             " AP.COD_DIV = ? AND AP.REG_BLOCO_K = ? AND AP.CONSIDERA_EST = 'S' AND"
             " API.COD_EMP = AP.COD_EMP AND API.COD_APONT = AP.COD_APONT");
    if (insumos)
        sql += s(" AND INS.COD_EMP = API.COD_EMP AND INS.COD_APONT = API.COD_APONT AND"
                 " INS.COD_APONT_PROD = API.COD_PROD");
    sql += insumos ? s(" ORDER BY AP.COD_APONT, INS.COD_APONT_PROD, INS.COD_PROD")
                   : s(" ORDER BY AP.COD_APONT, API.COD_PROD");
    return db.exec(sql, {empresa, QDateTime(dataParametro(ini, "PDT_INI"), QTime(0, 0)),
                         QDateTime(dataParametro(fim, "PDT_FIM").addDays(1), QTime(0, 0)), filial,
                         s(registro)});
}

// K230/K250: one order a product of each record, the record's number as the order's document.
db::RowSet producoes(db::Database &db, const ProducaoSped_Args &a, const char *registro,
                     const char *lista, bool comFim)
{
    QSqlQuery q = producaoDoPeriodo(db, a.PCOD_EMP, a.PCOD_DIV, a.PDT_INI, a.PDT_FIM, registro,
                                    false);
    db::RowSet r = semLinhas(lista);
    while (q.next()) {
        const QDate dia = q.value(0).toDate();
        if (comFim)
            r.rows.append({dia, dia, q.value(3).toString(), q.value(1).toString(),
                           q.value(2).toDouble(), s("S")});
        else
            r.rows.append({dia, q.value(1).toString(), q.value(2).toDouble(), q.value(3).toString()});
    }
    return r;
}

// K235/K255: the inputs under their record and product.
db::RowSet consumos(db::Database &db, const ProducaoSped_Args &a, const char *registro,
                    const char *lista)
{
    QSqlQuery q = producaoDoPeriodo(db, a.PCOD_EMP, a.PCOD_DIV, a.PDT_INI, a.PDT_FIM, registro,
                                    true);
    db::RowSet r = semLinhas(lista);
    while (q.next())
        r.rows.append({q.value(0).toDate(), q.value(1).toString(), q.value(2).toDouble(),
                       QVariant(), q.value(3).toString(), q.value(4).toString()});
    return r;
}

// A production record's correction as the K270 children find it.
QString controleApontamento(const QVariant &codApont)
{
    return s("AP") + codApont.toString();
}

QVariant positivo(double v)
{
    return v > 0 ? QVariant(v) : QVariant(0.0);
}

} // namespace

// Rule: the branch's stock closing of the month (@PMES_ANO "MM/yyyy"), own stock in the
// branch's own keeping; positive balances only when @PSALDO_POSITIVO is "S", else any balance
// other than zero.
db::RowSet PRC_ERP_CONS_K200(db::Database &db, const PRC_ERP_CONS_K200_Args &args)
{
    const bool positivos = args.PSALDO_POSITIVO.trimmed() == u"S";
    QSqlQuery q = db.exec(s("SELECT COD_PROD, SALDO_QTD FROM NF_FECHTO_ESTOQUE"
                            " WHERE COD_EMP = ? AND COD_FIL = ? AND MES_ANO = ? AND ") +
                              (positivos ? s("SALDO_QTD > 0") : s("SALDO_QTD <> 0")),
                          {args.PCOD_EMP, args.PCOD_DIV, args.PMES_ANO.trimmed()});
    db::RowSet r;
    r.columns = colunas("COD_ITEM QTD IND_PROP COD_PART");
    std::vector<std::pair<qlonglong, QVariant>> saldos;
    while (q.next())
        saldos.emplace_back(q.value(0).toLongLong(), q.value(1));
    // sorted here: an ORDER BY of the key leads the planner to the key's index over the branch
    std::sort(saldos.begin(), saldos.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &saldo : saldos)
        r.rows.append({QString::number(saldo.first), saldo.second, s("0"), QVariant()});
    return r;
}

// Rule: each processed block K classification control of the branch in the period is one
// movement from its negative product to each of its positive ones; the origin quantity is the
// positive quantity in the negative product's unit (its conversion factor, 1 without one).
db::RowSet PRC_ERP_CONS_K220(db::Database &db, const PRC_ERP_CONS_K220_Args &args)
{
    QSqlQuery q = db.exec(
        s("SELECT c.DATA_PROCESSAMENTO, (SELECT MIN(n.COD_PROD) FROM CE_CONTROLE_CLASS_NEGATIVA n"
          " WHERE n.COD_EMP = c.COD_EMP AND n.COD_CONTROLE = c.COD_CONTROLE), p.COD_PROD,"
          " SUM(p.QTD * COALESCE(p.FATOR, 1)), SUM(p.QTD) FROM CE_CONTROLE_CLASSIFICACAO c"
          " JOIN CE_CONTROLE_CLASS_POSITIVA p ON p.COD_EMP = c.COD_EMP"
          " AND p.COD_CONTROLE = c.COD_CONTROLE WHERE c.COD_EMP = ? AND c.COD_DIV = ?"
          " AND c.BLOCO_K = 'S' AND c.STATUS_MOV = 'P' AND c.DATA_PROCESSAMENTO >= ?"
          " AND c.DATA_PROCESSAMENTO <= ? GROUP BY c.COD_EMP, c.COD_CONTROLE,"
          " c.DATA_PROCESSAMENTO, p.COD_PROD ORDER BY c.DATA_PROCESSAMENTO, c.COD_CONTROLE,"
          " p.COD_PROD"),
        {args.PCOD_EMP, args.PCOD_DIV, dataParametro(args.PDT_INI, "PDT_INI"),
         dataParametro(args.PDT_FIM, "PDT_FIM")});
    db::RowSet r;
    r.columns = colunas("DT_MOV COD_ITEM_ORI COD_ITEM_DEST QTD_ORIG QTD_DEST");
    while (q.next())
        r.rows.append({db::toDate(q.value(0)), q.value(1).toString(), q.value(2).toString(),
                       ArredondaValor(q.value(3).toDouble(), 6),
                       ArredondaValor(q.value(4).toDouble(), 6)});
    return r;
}

// Rule: the products of the branch's records booked under K250 whose stock moved, by record.
db::RowSet PRC_ERP_CONS_K250(db::Database &db, const PRC_ERP_CONS_K250_Args &args)
{
    return producoes(db,
                     {.PCOD_EMP = args.PCOD_EMP, .PCOD_DIV = args.PCOD_DIV,
                      .PDT_INI = args.PDT_INI, .PDT_FIM = args.PDT_FIM},
                     "K250", "DT_PROD COD_ITEM QTD COD_DOC_OP", false);
}

db::RowSet PRC_ERP_CONS_K255(db::Database &db, const PRC_ERP_CONS_K255_Args &args)
{
    return consumos(db, args, "K250", "DT_CONS COD_ITEM QTD COD_INS_SUBST COD_DOC_OP COD_PROD_OP");
}

// Rule: the corrections booked in the month of @PDATA of the branch's block K controls; each
// corrected negative item is one K270 of origin 5 (a K220 correction), its control the order
// its K275 rows belong to.
db::RowSet PRC_ERP_CONS_K270(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                             [[maybe_unused]] const QString &PCOD_PROD_STRING, const QDate &PDATA)
{
    const QDate dia = dataParametro(PDATA, "PDATA");
    QSqlQuery q = db.exec(
        s("SELECT k.COD_CONTROLE, n.COD_PROD, SUM(n.QTD_CORRIGIDA)"
          " FROM CE_CONTROLE_CLASSIFICACAO_CORRECAO k JOIN CE_CONTROLE_CLASSIFICACAO c"
          " ON c.COD_EMP = k.COD_EMP AND c.COD_CONTROLE = k.COD_CONTROLE"
          " JOIN CE_CONTROLE_CLASS_NEGATIVA_CORRECAO n ON n.COD_EMP = k.COD_EMP"
          " AND n.COD_CONTROLE = k.COD_CONTROLE AND n.COD_CORRECAO = k.COD_CORRECAO"
          " WHERE k.COD_EMP = ? AND c.COD_DIV = ? AND c.BLOCO_K = 'S' AND k.MES_CORRECAO = ?"
          " AND k.ANO_CORRECAO = ? GROUP BY k.COD_CONTROLE, n.COD_PROD"
          " ORDER BY k.COD_CONTROLE, n.COD_PROD"),
        {PCOD_EMP, PCOD_DIV, dia.month(), dia.year()});
    db::RowSet r;
    r.columns = colunas("DT_INI_AP DT_FIN_AP COD_OP_OS COD_ITEM QTD_COR_POS QTD_COR_NEG ORIGEM "
                        "COD_CONTROLE");
    while (q.next()) {
        const double qtd = ArredondaValor(q.value(2).toDouble(), 6);
        r.rows.append({QVariant(), QVariant(), QVariant(), q.value(1).toString(), positivo(qtd),
                       positivo(-qtd), s("5"), q.value(0)});
    }
    // The production records' corrections booked in the month: the record's month as the
    // corrected period, origin 1 for a K230 record and 2 for a K250 one.
    QSqlQuery p = db.exec(
        s("SELECT AP.COD_APONT, AP.DT_HR_APONT, AP.REG_BLOCO_K, I.COD_PROD, I.QTD_CORRIGIDA"
          " FROM PCP_APONTAMENTO_PRODUCAO_CORRECAO C CROSS JOIN PCP_APONTAMENTO_PRODUCAO AP"
          " CROSS JOIN PCP_APONTAMENTO_PRODUCAO_ITENS_CORRECAO I"
          " WHERE C.COD_EMP = ? AND C.COD_DIV = ? AND C.MES_CORRECAO = ? AND C.ANO_CORRECAO = ?"
          " AND AP.COD_EMP = C.COD_EMP AND AP.COD_APONT = C.COD_APONT"
          " AND I.COD_EMP = C.COD_EMP AND I.COD_CORRECAO = C.COD_CORRECAO"
          " ORDER BY AP.COD_APONT, I.COD_PROD"),
        {PCOD_EMP, PCOD_DIV, dia.month(), dia.year()});
    while (p.next()) {
        const QDate registro = p.value(1).toDate();
        const QDate inicio(registro.year(), registro.month(), 1);
        const double qtd = ArredondaValor(p.value(4).toDouble(), 6);
        r.rows.append({inicio, inicio.addMonths(1).addDays(-1), p.value(0).toString(),
                       p.value(3).toString(), positivo(qtd), positivo(-qtd),
                       p.value(2).toString().trimmed() == u"K250" ? s("2") : s("1"),
                       controleApontamento(p.value(0))});
    }
    return r;
}

// Rule: the corrected positive items of the same corrections, each under its control and the
// negative product it came from (COD_PROD_NEG).
db::RowSet PRC_ERP_CONS_K275(db::Database &db, const PRC_ERP_CONS_K275_Args &args)
{
    const int PCOD_EMP = args.PCOD_EMP, PCOD_DIV = args.PCOD_DIV;
    const QDate dia = dataParametro(args.PDATA, "PDATA");
    QSqlQuery q = db.exec(
        s("SELECT k.COD_CONTROLE, p.COD_PROD_NEG, p.COD_PROD, SUM(p.QTD_CORRIGIDA)"
          " FROM CE_CONTROLE_CLASSIFICACAO_CORRECAO k JOIN CE_CONTROLE_CLASSIFICACAO c"
          " ON c.COD_EMP = k.COD_EMP AND c.COD_CONTROLE = k.COD_CONTROLE"
          " JOIN CE_CONTROLE_CLASS_POSITIVA_CORRECAO p ON p.COD_EMP = k.COD_EMP"
          " AND p.COD_CONTROLE = k.COD_CONTROLE AND p.COD_CORRECAO = k.COD_CORRECAO"
          " WHERE k.COD_EMP = ? AND c.COD_DIV = ? AND c.BLOCO_K = 'S' AND k.MES_CORRECAO = ?"
          " AND k.ANO_CORRECAO = ? GROUP BY k.COD_CONTROLE, p.COD_PROD_NEG, p.COD_PROD"
          " ORDER BY k.COD_CONTROLE, p.COD_PROD_NEG, p.COD_PROD"),
        {PCOD_EMP, PCOD_DIV, dia.month(), dia.year()});
    db::RowSet r;
    r.columns = colunas("COD_ITEM QTD_COR_POS QTD_COR_NEG COD_INS_SUBST COD_CONTROLE COD_PROD_NEG");
    while (q.next()) {
        const double qtd = ArredondaValor(q.value(3).toDouble(), 6);
        r.rows.append({q.value(2).toString(), positivo(qtd), positivo(-qtd), QVariant(), q.value(0),
                       q.value(1).toString()});
    }
    // The corrected inputs of the production records, under their record and product.
    QSqlQuery p = db.exec(
        s("SELECT C.COD_APONT, N.COD_APONT_PROD, N.COD_PROD, N.QTD_CORRIGIDA"
          " FROM PCP_APONTAMENTO_PRODUCAO_CORRECAO C"
          " CROSS JOIN PCP_APONTAMENTO_PRODUCAO_INSUMOS_CORRECAO N"
          " WHERE C.COD_EMP = ? AND C.COD_DIV = ? AND C.MES_CORRECAO = ? AND C.ANO_CORRECAO = ?"
          " AND N.COD_EMP = C.COD_EMP AND N.COD_CORRECAO = C.COD_CORRECAO"
          " ORDER BY C.COD_APONT, N.COD_APONT_PROD, N.COD_PROD"),
        {PCOD_EMP, PCOD_DIV, dia.month(), dia.year()});
    while (p.next()) {
        const double qtd = ArredondaValor(p.value(3).toDouble(), 6);
        r.rows.append({p.value(2).toString(), positivo(qtd), positivo(-qtd), QVariant(),
                       controleApontamento(p.value(0)), p.value(1).toString()});
    }
    return r;
}

// Rule: the processed counts of the branch marked for K280 in the month of @PDATA correct the
// booked stock of their own month's end: the counted quantity less the fiscal balance the
// count kept (QTD_ANT_FISCAL); an item without a difference corrects nothing.
db::RowSet PRC_ERP_CONS_K280(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                             [[maybe_unused]] const QString &PCOD_PROD_STRING, const QDate &PDATA)
{
    const QDate dia = dataParametro(PDATA, "PDATA");
    QSqlQuery q = db.exec(
        s("SELECT t.DATA, i.COD_PROD, i.QTD, i.QTD_ANT_FISCAL FROM CE_TRANSACAO_AVULSA t"
          " JOIN CE_TRANSACAO_AVULSA_ITEM i ON i.COD_EMP = t.COD_EMP AND i.COD_LANC = t.COD_LANC"
          " WHERE t.COD_EMP = ? AND t.COD_DIV = ? AND t.K280 = 'S' AND t.CE_STATUS = '1'"
          " AND t.MES_K280 = ? AND t.ANO_K280 = ? ORDER BY t.COD_LANC, i.ITEM"),
        {PCOD_EMP, PCOD_DIV, dia.month(), dia.year()});
    db::RowSet r;
    r.columns = colunas("DT_EST COD_ITEM QTD_COR_POS QTD_COR_NEG IND_EST COD_PART");
    while (q.next()) {
        const QDate data = db::toDate(q.value(0));
        const double dif =
            ArredondaValor(q.value(2).toDouble(), 3) - ArredondaValor(q.value(3).toDouble(), 3);
        const double diferenca = ArredondaValor(dif, 3);
        if (diferenca == 0 || !data.isValid())
            continue;
        r.rows.append({QDate(data.year(), data.month(), data.daysInMonth()), q.value(1).toString(),
                       positivo(diferenca), positivo(-diferenca), s("0"), QVariant()});
    }
    return r;
}

// Rule: each product of the branch's records booked under K230 whose stock moved is an order
// begun and finished on the record's day, its document the record's number. PTIPO_DATA
// chooses nothing: a record has one day.
db::RowSet PRC_ERP_CONS_K230(db::Database &db, const PRC_ERP_CONS_K230_Args &args)
{
    return producoes(db,
                     {.PCOD_EMP = args.PCOD_EMP, .PCOD_DIV = args.PCOD_DIV,
                      .PDT_INI = args.PDT_INI, .PDT_FIM = args.PDT_FIM},
                     "K230", "DT_INI_OP DT_FIN_OP COD_DOC_OP COD_ITEM QTD_ENC FINALIZADO", true);
}

db::RowSet PRC_ERP_CONS_K235(db::Database &db, const PRC_ERP_CONS_K235_Args &args)
{
    return consumos(db, args, "K230", "DT_SAIDA COD_ITEM QTD COD_INS_SUBST COD_DOC_OP COD_PROD_OP");
}

} // namespace tarvo::taxbooks::efd
