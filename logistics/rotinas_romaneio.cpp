#include "logistics/rotinas_romaneio.h"

#include "framework/core/rounding.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

void pesosPorRomId(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const QVariant romId = call.param(u"@PROMID"_s);
    const QString soma = u"SELECT COALESCE(SUM(I.QTD * COALESCE(P.PESO_BRUTO, 0)), 0),"
                         " COALESCE(SUM(I.QTD * COALESCE(P.PESO_LIQ, 0)), 0)"_s;
    QSqlQuery pedidos = db.exec(
        soma +
            u" FROM LG_ROMANEIO_ITENS R JOIN PV_PED_ITEM I ON I.COD_EMP = R.COD_EMP"
            " AND I.COD_PED = R.COD_PED JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP"
            " AND P.COD_PROD = "_s +
            db.dialect().integerCode(u"TRIM(I.COD_PROD)"_s) +
            u" WHERE R.ROMID = ? AND R.TIPO_DOCTO = 'PD' AND COALESCE(I.CANCELADO, 'N') <> 'S'"_s,
        {romId});
    QSqlQuery notas =
        db.exec(soma +
                    u" FROM LG_ROMANEIO_ITENS R JOIN NF_LANC N ON N.COD_EMP = R.COD_EMP"
                    " AND N.COD_DIV = R.COD_FIL AND N.NF = R.COD_PED AND N.SERIE = R.SERIE"
                    " JOIN NF_LANC_ITEM I ON I.COD_EMP = N.COD_EMP AND I.COD_DIV = N.COD_DIV"
                    " AND I.COD_LANC = N.COD_LANC JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP"
                    " AND P.COD_PROD = "_s +
                    db.dialect().integerCode(u"TRIM(I.PRODUTO)"_s) +
                    u" WHERE R.ROMID = ? AND R.TIPO_DOCTO = 'NF'"_s,
                {romId});
    double bruto = 0, liquido = 0;
    for (QSqlQuery *q : {&pedidos, &notas})
        if (q->next()) {
            bruto += q->value(0).toDouble();
            liquido += q->value(1).toDouble();
        }
    call.setOutput(u"@PPESOBRUTO"_s, ArredondaValor(bruto, 3));
    call.setOutput(u"@PPESOLIQUIDO"_s, ArredondaValor(liquido, 3));
}

// Appends the source documents the load lacks, SEQ after its highest.
void copiaDocumentos(db::Database &db, const QVariant &romId, const QString &origem,
                     const QVariantList &params)
{
    db::Transaction tx(db);
    const QVariant company =
        db.scalar(u"SELECT COD_EMP FROM LG_ROMANEIO WHERE ROMID = ?"_s, {romId});
    if (company.isNull())
        return;
    db::lockCounter(db, u"LG_ROMANEIO_ITENS"_s, u"%1/%2"_s.arg(company.toInt()).arg(romId.toInt()));
    int seq = db.scalar(u"SELECT COALESCE(MAX(SEQ), 0) FROM LG_ROMANEIO_ITENS"
                        " WHERE COD_EMP = ? AND ROMID = ?"_s,
                        {company, romId})
                  .toInt();
    QSqlQuery q = db.exec(origem, QVariantList{company} + params);
    QList<QVariantList> linhas;
    while (q.next())
        linhas.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)});
    for (const QVariantList &l : linhas) {
        const int escritos = db.write(
            u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_FIL, COD_PED, TIPO_DOCTO, SERIE,"
            " TIPO, OBS, SEQ) SELECT ?, ?, ?, ?, ?, ?, ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM"
            " LG_ROMANEIO_ITENS D WHERE D.COD_EMP = ? AND D.ROMID = ? AND D.COD_PED = ?"
            " AND D.TIPO_DOCTO = ? AND D.SERIE = ?)"_s,
            {company, romId, l[0], l[1], l[2].toString().trimmed(), l[3].toString().trimmed(), l[4],
             l[5], seq + 1, company, romId, l[1], l[2].toString().trimmed(),
             l[3].toString().trimmed()});
        if (escritos > 0)
            ++seq;
    }
    tx.commit();
}

void copiaCargaParaCarga(db::RoutineContext &call)
{
    copiaDocumentos(call.db(), call.param(u"@PROMID"_s),
                    u"SELECT COD_FIL, COD_PED, TIPO_DOCTO, SERIE, TIPO, OBS FROM"
                    " LG_ROMANEIO_ITENS WHERE COD_EMP = ? AND ROMID = ? AND ROMID <> ?"
                    " ORDER BY SEQ, COD_PED"_s,
                    {call.param(u"@PROMCOBID"_s), call.param(u"@PROMID"_s)});
}

void copiaCobParaCarga(db::RoutineContext &call)
{
    copiaDocumentos(call.db(), call.param(u"@PROMID"_s),
                    u"SELECT COD_FIL, COD_PED, TIPO_DOCTO, SERIE, MIN(TIPO), MIN(OBS) FROM"
                    " CR_ROMANEIO_ITENS WHERE COD_EMP = ? AND ROMID = ?"
                    " GROUP BY COD_FIL, COD_PED, TIPO_DOCTO, SERIE"
                    " ORDER BY COD_FIL, COD_PED, TIPO_DOCTO, SERIE"_s,
                    {call.param(u"@PROMCOBID"_s)});
}

struct Estatistica {
    const char16_t *rotina;
    const char16_t *coluna; // the grouping column, or null
    const char16_t *juncao; // the join that gives it
};

void estatistica(db::RoutineContext &call, const Estatistica &e)
{
    db::Database &db = call.db();
    const int tipo = call.param(u"@PTIPO_DATA"_s).toInt();
    const QString data = tipo == 1 ? u"L.DATHORSAI"_s : tipo == 2 ? u"L.DATHORCHG"_s : u"L.DATA"_s;
    const QString grupo = e.coluna ? QString::fromUtf16(e.coluna) : QString();
    const QString selGrupo = grupo.isEmpty() ? QString() : u"G."_s + grupo + u", "_s;
    const QString sql =
        u"SELECT "_s + selGrupo +
        u"O.DESCRICAO, COUNT(DISTINCT L.ROMID), COUNT(*) FROM LG_ROMANEIO_ITENS I"
        " JOIN LG_ROMANEIO L ON L.COD_EMP = I.COD_EMP AND L.ROMID = I.ROMID"
        " JOIN LG_OCORRENCIAROMANEIO O ON O.COD_EMP = I.COD_EMP AND O.COD_ORM = I.COD_ORM "_s +
        QString::fromUtf16(e.juncao) + u" WHERE I.COD_EMP = ? AND "_s + data + u" >= ? AND "_s +
        data + u" < ? GROUP BY "_s + selGrupo + u"O.DESCRICAO ORDER BY "_s + selGrupo +
        u"O.DESCRICAO"_s;
    const QDate inicio = db::toDate(call.param(u"@PDT_INI"_s));
    const QDate fim = db::toDate(call.param(u"@PDT_FIM"_s));
    QSqlQuery q = db.exec(
        sql, {call.param(u"@PCOD_EMP"_s), inicio.startOfDay(), fim.addDays(1).startOfDay()});
    db::RowSet rows;
    if (!grupo.isEmpty())
        rows.columns << grupo;
    rows.columns << u"DESCRICAO"_s << u"FREQ"_s << u"SOMAPED"_s;
    const int n = int(rows.columns.size());
    while (q.next()) {
        QVariantList linha;
        for (int i = 0; i < n; ++i)
            linha << (i < n - 2 ? QVariant(q.value(i).toString().trimmed())
                                : QVariant(q.value(i).toInt()));
        rows.rows.append(linha);
    }
    call.addResultSet(std::move(rows));
}

const Estatistica estatisticas[] = {
    {u"SP_ERP_CONSOCORR_ENTREGA_PORITINERARIO", u"ITNDES",
     u"JOIN LG_ITINERARIO G ON G.COD_EMP = L.COD_EMP AND G.ITNCOD = L.ITNCOD"},
    {u"SP_ERP_CONSOCORR_ENTREGA_PORMOTORISTA", u"NOME",
     u"JOIN LG_MOTORISTA G ON G.COD_EMP = L.COD_EMP AND G.COD_MOT = L.COD_MOT"},
    {u"SP_ERP_CONSOCORR_ENTREGA_PORVEICULO", u"MODELO",
     u"JOIN LG_VEICULO G ON G.COD_EMP = L.COD_EMP AND G.COD_VEI = L.COD_VEI"},
    {u"SP_ERP_CONSOCORR_ENTREGA_PORVENDEDOR", u"NOME",
     u"JOIN PV_PEDIDO P ON P.COD_EMP = I.COD_EMP AND P.COD_PED = I.COD_PED"
     " AND P.COD_DIV = I.COD_FIL AND I.TIPO_DOCTO = 'PD'"
     " JOIN VD_VENDEDOR G ON G.COD_EMP = P.COD_EMP AND G.COD_VEND = P.COD_VEND"},
    {u"PRC_ERP_CONSOCORR_ENTREGA_TOTAL", nullptr, u""},
};

// Only documents still without occurrence take the chosen one; the others keep theirs.
void atribuiOcorrencia(db::RoutineContext &call)
{
    const int n = call.db().write(
        u"UPDATE LG_ROMANEIO_ITENS SET COD_ORM = ? WHERE COD_EMP = ? AND ROMID = ?"
        " AND COD_ORM IS NULL"_s,
        {call.param(u"@PCOD_ORM"_s), call.param(u"@PCOD_EMP"_s), call.param(u"@PROMID"_s)});
    call.setOutput(u"@PQTD"_s, n);
}

} // namespace

void registerRotinasRomaneio()
{
    db::registerRoutine({u"SP_ERP_ATRIBUIROCORR_ROMLG"_s,
                         {{u"@PCOD_EMP"_s, QMetaType::Int},
                          {u"@PROMID"_s, QMetaType::Int},
                          {u"@PCOD_ORM"_s, QMetaType::Int},
                          {u"@PQTD"_s, QMetaType::Int, true}},
                         atribuiOcorrencia});
    db::registerRoutine({u"SP_ERP_CONSPESOBRUTOPESOLIQUIDOPORROMID"_s,
                         {{u"@PROMID"_s, QMetaType::Int},
                          {u"@PPESOBRUTO"_s, QMetaType::Double, true},
                          {u"@PPESOLIQUIDO"_s, QMetaType::Double, true}},
                         pesosPorRomId});
    const QList<db::RoutineParameter> copia{{u"@PROMID"_s, QMetaType::Int},
                                            {u"@PROMCOBID"_s, QMetaType::Int}};
    db::registerRoutine({u"SP_ERP_COPIA_CARGA_PARA_CARGA"_s, copia, copiaCargaParaCarga});
    db::registerRoutine({u"SP_ERP_COPIA_COB_PARA_CARGA"_s, copia, copiaCobParaCarga});
    for (const Estatistica &e : estatisticas)
        db::registerRoutine({QString::fromUtf16(e.rotina),
                             {{u"@PCOD_EMP"_s, QMetaType::Int},
                              {u"@PDT_INI"_s, QMetaType::QVariant},
                              {u"@PDT_FIM"_s, QMetaType::QVariant},
                              {u"@PTIPO_DATA"_s, QMetaType::Int}},
                             [&e](db::RoutineContext &call) { estatistica(call, e); }});
}

} // namespace tarvo::logistics
