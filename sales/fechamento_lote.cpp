#include "sales/fechamento_lote.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "sales/impressao_pedido.h"
#include "sales/regras_pedido.h"

#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

db::RowSet ConsultaLote(db::Database &db, int company, int lote)
{
    QString sql = u"SELECT I.ITNCOD, I.ITNDES, V.COD_VEI, V.MODELO, L.DATA, L.COD_EMP, L.COD_LOTE,"
                  " L.ULT_SEQ, L.SITUACAO FROM VD_LOTE_CADPED L"
                  " LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = L.COD_EMP AND I.ITNCOD = L.ITN_COD"
                  " LEFT JOIN LG_VEICULO V ON V.COD_EMP = L.COD_EMP AND V.COD_VEI = L.COD_VEI"
                  " WHERE L.COD_EMP = ? AND L.SITUACAO = '0'"_s;
    QVariantList params{company};
    if (lote != 0) {
        sql += u" AND L.COD_LOTE = ?"_s;
        params << lote;
    }
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

db::RowSet ConsultaPedidosLote(db::Database &db, int company, int lote, int tipoMovto)
{
    QString sql = u"SELECT P.*, C.NOME_FANTASIA, C.FILGERNF, T.APELIDO AS APELIDO_TIPO_MOVTO"
                  " FROM PV_PEDIDO P"
                  " JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
                  " LEFT JOIN VD_TIPOMOVTO T ON T.COD_EMP = P.COD_EMP"
                  " AND T.COD_TIPO_OP = P.TIPO_MOVTO"
                  " WHERE P.COD_EMP = ? AND P.COD_LOTE = ? AND P.SITUACAO = 'F'"_s;
    QVariantList params{company, lote};
    if (tipoMovto != 0) {
        sql += u" AND P.TIPO_MOVTO = ?"_s;
        params << tipoMovto;
    }
    sql += u" ORDER BY P.SEQ_ENTREGA, P.COD_PED"_s;
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

db::RowSet ConsultaPedidosSemNFLote(db::Database &db, int company, int lote,
                                    const QString &usuario, int minutosReserva)
{
    const QString semNF = u" P.COD_EMP = ? AND P.COD_LOTE = ? AND P.GERAUTNF = '0'"
                          " AND P.SITUACAO = 'F' AND (P.NF IS NULL OR P.NF = 0)"_s;
    QSqlQuery q = db.exec(u"SELECT P.*, C.NOME_FANTASIA, C.FILGERNF, C.UF FROM PV_PEDIDO P"
                          " JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
                          " WHERE"_s +
                              semNF + u" ORDER BY P.SEQ_ENTREGA, P.COD_PED"_s,
                          {company, lote});
    db::RowSet rows = db::RowSet::fromQuery(q);
    if (!rows.isEmpty()) {
        const QDateTime limite = db.serverDateTime().addSecs(-qint64(minutosReserva) * 60);
        db.exec(u"UPDATE PV_PEDIDO SET USUARIO_GERACAONF = NULL, DT_HR_GERACAONF = NULL"
                " WHERE COD_EMP = ? AND COD_LOTE = ? AND GERAUTNF = '0' AND SITUACAO = 'F'"
                " AND (NF IS NULL OR NF = 0) AND USUARIO_GERACAONF IS NOT NULL"
                " AND USUARIO_GERACAONF <> ''"
                " AND (USUARIO_GERACAONF = ? OR DT_HR_GERACAONF IS NULL OR DT_HR_GERACAONF < ?)"_s,
                {company, lote, usuario, limite});
    }
    return rows;
}

std::vector<int> PedidosAImprimirLote(const db::RowSet &pedidos, const QList<int> &selecionados,
                                      const QString &layout)
{
    static const QStringList ambos{u"01"_s, u"02"_s, u"03"_s, u"05"_s, u"15"_s, u"16"_s};
    const bool todos = selecionados.isEmpty();
    // Kept as it always was: "17" prints the whole batch only.
    if (!ambos.contains(layout) && !(todos && layout == u"17"_s))
        return {};
    std::vector<int> out;
    if (todos) {
        for (qsizetype i = 0; i < pedidos.size(); ++i)
            out.push_back(pedidos.value(i, u"COD_PED"_s).toInt());
    } else {
        for (int i : selecionados)
            out.push_back(pedidos.value(i, u"COD_PED"_s).toInt());
    }
    return out;
}

std::vector<int> ImprimePedidosLote(
    db::Database &db, int company, int user, const std::vector<int> &pedidos,
    const QString &layout, const std::function<void(const ContextoImpressaoPedido &)> &imprime)
{
    const RotinaLayoutPedido rotina = imprime ? RotinaLayoutPedido(imprime)
                                              : RotinaDoLayoutPedido(layout);
    std::vector<int> impressos;
    if (!rotina)
        return impressos;
    for (int codPed : pedidos) {
        const std::optional<ContextoImpressaoPedido> ctx =
            ContextoImpressaoDoPedido(db, company, codPed, user);
        if (!ctx)
            continue;
        rotina(*ctx);
        impressos.push_back(codPed);
    }
    return impressos;
}

bool FechaLote(db::Database &db, int company, int lote)
{
    QString motivo;
    if (ValidaPedidosAbertosLote(db, company, lote, motivo)) {
        // A failed check has shown its own error already.
        if (!motivo.isEmpty() && !motivo.startsWith(u"Erro ao pesquisar"_s))
            MensagemSistema(motivo, u"I"_s);
        return false;
    }
    if (!ConfirmacaoSistema(u"Deseja Fechar o Lote?"_s, u"S"_s))
        return false;
    QSqlQuery q = db.exec(u"UPDATE VD_LOTE_CADPED SET SITUACAO = '1'"
                          " WHERE COD_EMP = ? AND COD_LOTE = ? AND SITUACAO = '0'"_s,
                          {company, lote});
    return q.numRowsAffected() == 1;
}

} // namespace tarvo::sales
