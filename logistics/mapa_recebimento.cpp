#include "logistics/mapa_recebimento.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"

#include <QDateTime>
#include <QMap>
#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

int romIdDe(const QString &PROMID)
{
    return PROMID.trimmed().toInt();
}

db::RowSet linhasMapa(db::Database &db, int company, int romId, bool razaoSocial)
{
    const QString nome = razaoSocial ? u"C.RAZAO_SOCIAL"_s : u"V.NOME_FANTASIA"_s;
    QSqlQuery q = db.exec(
        u"SELECT V.ROMID, V.NF, V.PEDIDO, V.COD_CLI, "_s + nome +
            u", VE.NOME, P.COD_PAGTO, CP.DESCRICAO, V.CIDADE,"
            " (SELECT MIN(PA.DT_VECTO) FROM CR_PARCELAS PA WHERE PA.COD_EMP = V.COD_EMP"
            "  AND PA.COD_DIV = V.COD_FIL AND PA.TITULO = V.COD_PED AND PA.TIPO = V.TIPO_DOCTO"
            "  AND PA.SERIE = V.SERIE),"
            " V.VR_PAR, V.NOME_MOT, VC.MODELO, V.NOME_AJU, T.APELIDO, T.HAB_FINANCEIRO, R.DATA,"
            " V.DT_SAI FROM VW_ERP_IMPROMANEIO V"
            " JOIN LG_ROMANEIO R ON R.COD_EMP = V.COD_EMP AND R.ROMID = V.ROMID"
            " LEFT JOIN LG_VEICULO VC ON VC.COD_EMP = R.COD_EMP AND VC.COD_VEI = R.COD_VEI"
            " LEFT JOIN TCLIENTES C ON C.COD_EMP = V.COD_EMP AND C.COD_CLI = V.COD_CLI"
            " LEFT JOIN PV_PEDIDO P ON P.COD_EMP = V.COD_EMP AND P.COD_PED = V.PEDIDO"
            " LEFT JOIN VD_VENDEDOR VE ON VE.COD_EMP = P.COD_EMP AND VE.COD_VEND = P.COD_VEND"
            " LEFT JOIN TCPG CP ON CP.COD_EMP = P.COD_EMP AND CP.COD_PAGTO = P.COD_PAGTO"
            " LEFT JOIN VD_TIPOMOVTO T ON T.COD_EMP = P.COD_EMP AND T.COD_TIPO_OP = P.TIPO_MOVTO"
            " WHERE V.COD_EMP = ? AND V.ROMID = ? ORDER BY V.SEQ"_s,
        {company, romId});
    db::RowSet rows;
    rows.columns = {u"ROMID"_s,    u"NF"_s,         u"COD_PED"_s,   u"CLIENTE"_s,
                    u"VENDEDOR"_s, u"COD_PAGTO"_s,  u"COD_PAGTO_DESC"_s, u"CIDADE"_s,
                    u"DT_VECTO"_s, u"VR_TOTAL"_s,   u"MOTORISTA"_s, u"VEICULO"_s,
                    u"AJUDANTE"_s, u"MOVTO"_s,      u"HAB_FINANCEIRO"_s, u"DATA"_s,
                    u"DATA_SAIDA"_s};
    while (q.next()) {
        const QString cliente = q.value(3).isNull()
                                    ? QString()
                                    : q.value(3).toString() + u" - "_s +
                                          q.value(4).toString().trimmed();
        const QDateTime saida = db::toDateTime(q.value(17));
        rows.rows.append({q.value(0), q.value(1), q.value(2), cliente.left(131),
                          q.value(5).toString().trimmed().left(131), q.value(6),
                          q.value(7).toString().trimmed(), q.value(8).toString().trimmed(),
                          db::toDate(q.value(9)), ArredondaValor(q.value(10).toDouble(), 2),
                          q.value(11).toString().trimmed(), q.value(12).toString().trimmed(),
                          q.value(13).toString().trimmed(), q.value(14).toString().trimmed(),
                          q.value(15).toString().trimmed(), db::toDateTime(q.value(16)),
                          saida.isValid() ? saida.toString(u"dd/MM/yyyy"_s) : QString()});
    }
    return rows;
}

} // namespace

db::RowSet PRC_ERP_REL_MAPA_RECEBIMENTO(db::Database &db, int PCOD_EMP, const QString &PROMID,
                                        int PTIPO_EXIB)
{
    return linhasMapa(db, PCOD_EMP, romIdDe(PROMID), PTIPO_EXIB == 1);
}

// The conditions of the map's rows, in the order they first appear.
db::RowSet PRC_ERP_REL_MAPA_RECEBIMENTO_TOTAL(db::Database &db, int PCOD_EMP,
                                              const QString &PROMID)
{
    const db::RowSet linhas = linhasMapa(db, PCOD_EMP, romIdDe(PROMID), false);
    QStringList ordem;
    QMap<QString, QPair<qint64, int>> soma; // cents, count
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString c = linhas.value(i, u"COD_PAGTO_DESC"_s).toString();
        if (!soma.contains(c))
            ordem << c;
        soma[c].first += EmCentavos(linhas.value(i, u"VR_TOTAL"_s).toDouble());
        soma[c].second += 1;
    }
    db::RowSet rows;
    rows.columns = {u"CONDICAO"_s, u"VR_TOTAL"_s, u"QTD"_s};
    for (const QString &c : ordem)
        rows.rows.append({c, double(soma[c].first) / 100.0, soma[c].second});
    return rows;
}

// The receipt rows of the load's documents.
const QString kParcelasDoRomaneio =
    u"FROM LG_RECEBIMENTO_PARCELAS R JOIN LG_ROMANEIO_ITENS I ON I.COD_EMP = R.COD_EMP"
    " AND I.COD_FIL = R.COD_FIL AND I.COD_PED = R.TITULO AND I.TIPO_DOCTO = R.TIPO"
    " AND I.ROMID = R.ROMID AND I.SERIE = R.SERIE WHERE R.COD_EMP = ? AND R.ROMID = ?"_s;

db::RowSet PRC_ERP_REL_MAPA_RECEBIMENTO_TOT_FORMAPAGTO(db::Database &db, int PCOD_EMP,
                                                       const QString &PROMID)
{
    QSqlQuery q = db.exec(
        u"SELECT G.COD_FPG, F.DESCRICAO, SUM(G.VALOR_PAGO), COUNT(*) FROM LG_RECEBIMENTO_PAGTO G"
        " JOIN PV_FPG F ON F.COD_EMP = G.COD_EMP AND F.COD_FPG = G.COD_FPG"
        " WHERE G.COD_EMP = ? AND G.LOTE IN (SELECT R.LOTE "_s +
            kParcelasDoRomaneio + u") GROUP BY G.COD_FPG, F.DESCRICAO ORDER BY G.COD_FPG"_s,
        {PCOD_EMP, PCOD_EMP, romIdDe(PROMID)});
    db::RowSet rows;
    rows.columns = {u"COD_FPG"_s, u"DESCRICAO"_s, u"TOTAL"_s, u"QTD_TITULO"_s};
    while (q.next())
        rows.rows.append({q.value(0), q.value(1).toString().trimmed().left(30),
                          ArredondaValor(q.value(2).toDouble(), 2), q.value(3).toInt()});
    return rows;
}

db::RowSet PRC_ERP_REL_MAPA_RECEBIMENTO_TOT_OCORRENCIA(db::Database &db, int PCOD_EMP,
                                                       const QString &PROMID)
{
    QSqlQuery q = db.exec(
        u"SELECT I.COD_ORM, O.DESCRICAO, SUM(R.VALOR_PAGO), COUNT(*)"
        " FROM LG_RECEBIMENTO_PARCELAS R JOIN LG_ROMANEIO_ITENS I ON I.COD_EMP = R.COD_EMP"
        " AND I.COD_FIL = R.COD_FIL AND I.COD_PED = R.TITULO AND I.TIPO_DOCTO = R.TIPO"
        " AND I.ROMID = R.ROMID AND I.SERIE = R.SERIE"
        " JOIN LG_OCORRENCIAROMANEIO O ON O.COD_EMP = I.COD_EMP AND O.COD_ORM = I.COD_ORM"
        " WHERE R.COD_EMP = ? AND R.ROMID = ?"
        " GROUP BY I.COD_ORM, O.DESCRICAO ORDER BY I.COD_ORM"_s,
        {PCOD_EMP, romIdDe(PROMID)});
    db::RowSet rows;
    rows.columns = {u"COD_ORM"_s, u"DESCRICAO"_s, u"TOTAL"_s, u"QTD_TITULO"_s};
    while (q.next())
        rows.rows.append({q.value(0), q.value(1).toString().trimmed().left(40),
                          ArredondaValor(q.value(2).toDouble(), 2), q.value(3).toInt()});
    return rows;
}

MapaRecebimento ConsultaMapaRecebimento(db::Database &db, int company, int romId, int tipoExib)
{
    MapaRecebimento m;
    const QString carga = QString::number(romId);
    m.linhas = PRC_ERP_REL_MAPA_RECEBIMENTO(db, company, carga, tipoExib);
    m.condicoes = PRC_ERP_REL_MAPA_RECEBIMENTO_TOTAL(db, company, carga);
    m.formas = PRC_ERP_REL_MAPA_RECEBIMENTO_TOT_FORMAPAGTO(db, company, carga);
    m.ocorrencias = PRC_ERP_REL_MAPA_RECEBIMENTO_TOT_OCORRENCIA(db, company, carga);
    return m;
}

} // namespace tarvo::logistics
