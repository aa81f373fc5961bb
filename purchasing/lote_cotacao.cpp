#include "purchasing/lote_cotacao.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::purchasing {

namespace {

using T = QMetaType::Type;

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Lines picked into, or bought by, an order without quotation never enter a batch.
const char *const kForaDePedido =
    " AND COALESCE(I.PD_COMPRA_FLAG, 'N') <> 'S' AND COALESCE(I.PD_COMPRA_COD, 0) = 0";

QString comMensagem(const char *passo, const std::exception &e)
{
    return S(passo) + S("\n\nMsg. Orig.: ") + errorMessage(e);
}

} // namespace

QString CondicaoItensLote(const FiltroLote &f, int estado, QVariantList &valores)
{
    QString sql = S(" WHERE I.COD_EMP = ? AND R.COD_DIV = ? AND R.STATUS = 4 AND "
                    "I.CANCELADO = 'N' AND COALESCE(I.STATUS_COTACAO, 0) = ?") +
                  QLatin1String(kForaDePedido);
    valores << f.empresa << f.filial << estado;
    if (f.centroCusto > 0) {
        sql += S(" AND I.ID_CENTRO_CUSTO = ?");
        valores << f.centroCusto;
    }
    if (f.prioridade > 0) {
        sql += S(" AND I.PRIORIDADE = ?");
        valores << QString::number(f.prioridade);
    }
    if (f.finalidade > 0) {
        sql += S(" AND I.FINALIDADE = ?");
        valores << QString::number(f.finalidade);
    }
    if (f.inicio.isValid() && f.fim.isValid()) {
        sql += S(" AND R.DATA >= ? AND R.DATA < ?");
        valores << QDateTime(f.inicio, QTime(0, 0)) << QDateTime(f.fim.addDays(1), QTime(0, 0));
    }
    return sql;
}

QString SqlItensLote(const FiltroLote &filtro, int estado, QVariantList &valores)
{
    // The product's company is no constant of its (+ 0): bound to the line's, PostgreSQL on a
    // database never analysed reads the company's products again for each line.
    return S("SELECT I.COD_EMP, I.COD_REQ, I.ITEM, I.COD_PROD, FN_CODIGO_PRODUTO(I.COD_EMP, "
             "I.COD_PROD) AS COD_PROD_EXIB, P.DESCRICAO, I.UNID, I.QTD, I.DIAS_P_ENTREGA, I.OBS, "
             "I.SUJ_CONTROL_QUALIDADE, I.PRIORIDADE, I.FINALIDADE, I.COTACAO, I.ID_CENTRO_CUSTO, "
             "I.CANCELADO, I.STATUS_COTACAO FROM CC_REQ_ITEM I JOIN CC_REQUISICAO R ON "
             "R.COD_EMP = I.COD_EMP AND R.COD_REQ = I.COD_REQ LEFT JOIN CE_PRODUTOS P ON "
             "P.COD_EMP = I.COD_EMP + 0 AND P.COD_PROD = I.COD_PROD") +
           CondicaoItensLote(filtro, estado, valores) + S(" ORDER BY I.COD_REQ, I.ITEM");
}

int MarcaItensLote(db::Database &db, int empresa, const QList<ChaveItem> &itens, int de, int para)
{
    // Into the batch only from an approved requisition; back out only while in no batch yet.
    const QString condicao =
        para == 1 ? S(" AND EXISTS (SELECT 1 FROM CC_REQUISICAO R WHERE R.COD_EMP = "
                      "CC_REQ_ITEM.COD_EMP AND R.COD_REQ = CC_REQ_ITEM.COD_REQ AND R.STATUS = 4) "
                      "AND CANCELADO = 'N' AND COALESCE(PD_COMPRA_FLAG, 'N') <> 'S' AND "
                      "COALESCE(PD_COMPRA_COD, 0) = 0")
                  : QString();
    int movidos = 0;
    db::Transaction tx(db);
    for (const ChaveItem &i : itens) {
        QSqlQuery q = db.exec(S("UPDATE CC_REQ_ITEM SET STATUS_COTACAO = ? WHERE COD_EMP = ? AND "
                                "COD_REQ = ? AND ITEM = ? AND COALESCE(STATUS_COTACAO, 0) = ? AND "
                                "COALESCE(COD_LOTE_COTA, 0) = 0") +
                                  condicao,
                              {para, empresa, i.codReq, i.item, de});
        movidos += q.numRowsAffected();
    }
    tx.commit();
    return movidos;
}

ResultadoLote CriaLoteCotacao(db::Database &db, const NovoLote &n, const QList<ChaveItem> &itens)
{
    ResultadoLote r;
    std::optional<db::Transaction> tx;
    try {
        tx.emplace(db);
    } catch (const std::exception &e) {
        r.erro = comMensagem("Erro ao iniciar transação do lote. Tente novamente!", e);
        return r;
    }
    const QDateTime agora = db.serverDateTime();
    int lote = 0;
    try {
        lote = SP_ERP_INSERE_MESTRE_LOTE_COTA(db, {.PCOD_EMP = n.empresa,
                                                   .PCOD_DIV = n.filial,
                                                   .PDATA = QDateTime(agora.date(), QTime(0, 0)),
                                                   .PSTATUS = 0,
                                                   .PPRIORIDADE = n.prioridade,
                                                   .PCOD_COMPRADOR = n.comprador,
                                                   .PDATA_CADASTRO = agora,
                                                   .PCOD_USER_CADASTRO = n.codUser,
                                                   .PUSUARIO_CADASTRO = n.usuario})
                   .PCOD_LOTE_COTA;
    } catch (const std::exception &e) {
        r.erro = comMensagem("Erro ao Inserir Mestre do lote. Tente novamente!", e);
        return r;
    }
    int gravados = 0;
    try {
        for (const ChaveItem &i : itens) {
            QSqlQuery q = db.exec(S("UPDATE CC_REQ_ITEM SET COD_LOTE_COTA = ? WHERE COD_EMP = ? "
                                    "AND COD_REQ = ? AND ITEM = ? AND STATUS_COTACAO = 1 AND "
                                    "COALESCE(COD_LOTE_COTA, 0) = 0"),
                                  {lote, n.empresa, i.codReq, i.item});
            if (q.numRowsAffected() == 1)
                ++gravados;
            else
                r.ignorados << i;
        }
    } catch (const std::exception &e) {
        r.erro = comMensagem("Erro ao atualizar itens do lote. Tente novamente!", e);
        return r;
    }
    if (gravados == 0) {
        r.erro = S("Nenhum item do novo lote está disponível: outro usuário já os incluiu em "
                   "lote de cotação.");
        return r;
    }
    try {
        SP_ERP_INSERE_ITENS_LOTE_COTA(db, n.empresa, lote);
    } catch (const std::exception &e) {
        r.erro = comMensagem("Erro ao inserir itens do lote. Tente novamente!", e);
        return r;
    }
    try {
        tx->commit();
    } catch (const std::exception &e) {
        r.erro = comMensagem("Erro ao realizar COMMIT dos processos. Tente novamente!", e);
        return r;
    }
    r.lote = lote;
    return r;
}

QString SqlLotesSolicitacao(int empresa, int filial, int comprador, int prioridade,
                            const QDate &inicio, const QDate &fim, QVariantList &valores)
{
    // Batches awaiting quotation or quoted: those a supplier can still be asked to quote.
    QString sql = S("SELECT 0 AS EXPAND, COD_EMP, COD_DIV, COD_LOTE_COTA, DATA, DATA_CADASTRO, "
                    "STATUS, PRIORIDADE, COD_COMPRADOR, COD_USER_CADASTRO, USUARIO_CADASTRO FROM "
                    "CC_LOTE_COTA L WHERE COD_EMP = ? AND COD_DIV = ? AND COD_COMPRADOR = ? AND "
                    "STATUS IN (0, 1)");
    valores << empresa << filial << comprador;
    if (prioridade > 0) {
        sql += S(" AND PRIORIDADE = ?");
        valores << prioridade;
    }
    if (inicio.isValid() && fim.isValid()) {
        sql += S(" AND DATA >= ? AND DATA < ?");
        valores << QDateTime(inicio, QTime(0, 0)) << QDateTime(fim.addDays(1), QTime(0, 0));
    }
    return sql + S(" ORDER BY COD_LOTE_COTA");
}

QString SqlConsultaLotes(const FiltroConsultaLote &f, QVariantList &valores)
{
    QString sql = S("SELECT 0 AS EXPAND, L.* FROM CC_LOTE_COTA L WHERE L.COD_EMP = ? AND "
                    "L.COD_COMPRADOR = ?");
    valores << f.empresa << f.comprador;
    sql += f.situacao == 1 ? S(" AND L.STATUS = 1") : S(" AND L.STATUS IN (0, 1)");
    switch (f.opcao) {
    case OpcaoConsultaLote::Numero:
        if (f.semelhanca) {
            sql += S(" AND CAST(L.COD_LOTE_COTA AS VARCHAR(20))") + db::likeOperator();
            valores << db::likeContains(f.texto.trimmed());
        } else {
            // An exact number goes to the key as a number, so the index serves it.
            bool numero = false;
            const qlonglong codigo = f.texto.trimmed().toLongLong(&numero);
            sql += numero ? S(" AND L.COD_LOTE_COTA = ?") : S(" AND 1 = 0");
            if (numero)
                valores << codigo;
        }
        break;
    case OpcaoConsultaLote::Periodo:
        sql += S(" AND L.DATA >= ? AND L.DATA < ?");
        valores << QDateTime(f.inicio, QTime(0, 0)) << QDateTime(f.fim.addDays(1), QTime(0, 0));
        break;
    case OpcaoConsultaLote::Filial:
        sql += S(" AND L.COD_DIV = ?");
        valores << f.filial;
        break;
    case OpcaoConsultaLote::Prioridade:
        sql += S(" AND L.PRIORIDADE = ?");
        valores << f.prioridade;
        break;
    }
    if (f.opcao != OpcaoConsultaLote::Filial) {
        sql += S(" AND (COALESCE((SELECT U.HABVISFIL FROM TUSUARIOS U WHERE U.COD_EMPRESA = "
                 "L.COD_EMP AND U.COD_USER = ?), 'N') <> 'S' OR EXISTS (SELECT 1 FROM "
                 "TUSUARIOS_VISFILIAL V WHERE V.COD_EMP = L.COD_EMP AND V.COD_USER = ? AND "
                 "V.COD_DIV = L.COD_DIV))");
        valores << f.usuario << f.usuario;
    }
    return sql + S(" ORDER BY L.COD_LOTE_COTA");
}

void AtualizaStatusLoteCotacao(db::Database &db, int empresa, int lote, int status)
{
    db.exec(S("UPDATE CC_LOTE_COTA SET STATUS = ? WHERE COD_EMP = ? AND COD_LOTE_COTA = ?"),
            {status, empresa, lote});
}

SP_ERP_INSERE_MESTRE_LOTE_COTA_Result
SP_ERP_INSERE_MESTRE_LOTE_COTA(db::Database &db, const SP_ERP_INSERE_MESTRE_LOTE_COTA_Args &args)
{
    db::Transaction tx(db);
    const int empresa = args.PCOD_EMP;
    const int lote = app::ProximoCodigoEmpresa(db, S("COD_LOTE_COTA"), S("CC_LOTE_COTA"), empresa);
    db.exec(S("INSERT INTO CC_LOTE_COTA (COD_EMP, COD_LOTE_COTA, COD_DIV, DATA, STATUS, "
              "PRIORIDADE, COD_COMPRADOR, DATA_CADASTRO, COD_USER_CADASTRO, USUARIO_CADASTRO) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {empresa, lote, args.PCOD_DIV, args.PDATA, args.PSTATUS, args.PPRIORIDADE,
             args.PCOD_COMPRADOR, args.PDATA_CADASTRO, args.PCOD_USER_CADASTRO,
             args.PUSUARIO_CADASTRO});
    tx.commit();
    return {.PCOD_LOTE_COTA = lote};
}

void SP_ERP_INSERE_ITENS_LOTE_COTA(db::Database &db, int PCOD_EMP, int PCOD_LOTE_COTA)
{
    db::Transaction tx(db);
    const int empresa = PCOD_EMP;
    const int lote = PCOD_LOTE_COTA;
    QSqlQuery q = db.exec(S("SELECT COD_PROD, UNID, SUM(QTD) FROM CC_REQ_ITEM WHERE COD_EMP = ? "
                            "AND COD_LOTE_COTA = ? AND STATUS_COTACAO = 1 GROUP BY COD_PROD, UNID "
                            "ORDER BY COD_PROD, UNID"),
                          {empresa, lote});
    QList<QVariantList> itens;
    while (q.next())
        itens << QVariantList{q.value(0), q.value(1), q.value(2)};
    int item = 0;
    for (const QVariantList &i : itens)
        db.exec(S("INSERT INTO CC_LOTE_COTA_ITEM (COD_EMP, COD_LOTE_COTA, ITEM, COD_PROD, UNID, "
                  "QTD) VALUES (?, ?, ?, ?, ?, ?)"),
                {empresa, lote, ++item, i.at(0), i.at(1), i.at(2)});
    db.exec(S("UPDATE CC_REQ_ITEM SET STATUS_COTACAO = 2 WHERE COD_EMP = ? AND COD_LOTE_COTA = ? "
              "AND STATUS_COTACAO = 1"),
            {empresa, lote});
    tx.commit();
}

db::RowSet SP_ERP_CONS_LOTE_COTA(db::Database &db, const SP_ERP_CONS_LOTE_COTA_Args &args)
{
    QVariantList valores;
    const QString sql = SqlLotesSolicitacao(args.PCOD_EMP, args.PCOD_DIV, args.PCOD_COMPRADOR,
                                            args.PPRIORIDADE, args.PDT_INI, args.PDT_FIM, valores);
    QSqlQuery q = db.exec(sql, valores);
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::purchasing
