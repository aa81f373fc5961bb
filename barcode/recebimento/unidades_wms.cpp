#include "barcode/recebimento/unidades_wms.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

db::RowSet UAsAbertasProduto(db::Database &db, int empresa, int codProd, bool porValidade)
{
    QSqlQuery q = db.exec(u"SELECT E.COD_EMP, E.COD_LOTE, E.ITEM AS SEQ_ETIQUETA, E.SEQ AS ITEM_ETIQUETA,"
                          " E.COD_ETIQUETA, E.QTD, E.PESO, E.DT_FABRIC, E.DT_VALIDADE FROM LG_CODEBAR_ETIQUETA E"
                          " INNER JOIN CE_PRODUTOS P ON (P.COD_EMP = E.COD_EMP AND P.COD_PROD = E.COD_PROD)"
                          " WHERE E.COD_EMP = ? AND E.COD_PROD = ? AND E.SITUACAO = 'A' AND E.TIPO_ETIQUETA = 'UA'"
                          " AND E.QTD > 0 ORDER BY "_s +
                              (porValidade ? u"E.DT_VALIDADE, E.COD_ETIQUETA"_s : u"E.QTD, E.COD_ETIQUETA"_s),
                          {empresa, codProd});
    return db::RowSet::fromQuery(q);
}

db::RowSet ConteudoUA(db::Database &db, int empresa, const QString &unidade)
{
    QSqlQuery q = db.exec(u"SELECT E.COD_EMP, E.COD_ETIQUETA, E.QTD, E.PESO, E.DT_FABRIC, E.DT_VALIDADE"
                          " FROM LG_CODEBAR_ETIQUETA E INNER JOIN LG_CODEBAR_UA UA ON (UA.COD_EMP = E.COD_EMP"
                          " AND UA.COD_ETIQUETA_UF = E.COD_ETIQUETA) WHERE E.COD_EMP = ? AND UA.COD_ETIQUETA_UA = ?"
                          " AND E.SITUACAO = 'A' AND E.TIPO_ETIQUETA = 'UF' ORDER BY E.COD_ETIQUETA"_s,
                          {empresa, unidade});
    return db::RowSet::fromQuery(q);
}

namespace {

struct UnidadeLida {
    int codProd = 0;
    double qtd = 0;
    double peso = 0;
    QVariant fabricacao;
    QVariant validade;
};

UnidadeLida leUnidadeAberta(db::Database &db, int empresa, const QString &codigo)
{
    QSqlQuery q = db.exec(u"SELECT COD_PROD, COALESCE(QTD, 0), COALESCE(PESO, 0), DT_FABRIC, DT_VALIDADE"
                          " FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ? AND COD_ETIQUETA = ?"
                          " AND SITUACAO = 'A' AND TIPO_ETIQUETA = 'UA'"_s,
                          {empresa, codigo});
    if (!q.next())
        throw Error(u"Etiqueta UA %1 não está aberta!"_s.arg(codigo));
    return {q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3), q.value(4)};
}

} // namespace

void PRC_ERP_CODEBAR_UNIFICA_ETIQUETAS_UA(db::Database &db, int PCOD_EMP, const QString &PCOD_ETIQUETA_UA_ORIGEM,
                                          const QString &PCOD_ETIQUETA_UA_DESTINO, const QString &PUSUARIO)
{
    if (PCOD_ETIQUETA_UA_ORIGEM == PCOD_ETIQUETA_UA_DESTINO)
        throw Error(u"A UA de origem é a própria UA mestre!"_s);
    if (PUSUARIO.size() > 60)
        throw Error(u"O campo USUARIO_UNIFICACAO_UA aceita até 60 caracteres (informados %1)."_s.arg(PUSUARIO.size()));
    db::Transaction tx(db);
    db::lockRows(db,
                 u"SELECT COD_ETIQUETA FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ? AND COD_ETIQUETA IN (?, ?)"
                 " ORDER BY COD_ETIQUETA"_s,
                 {PCOD_EMP, PCOD_ETIQUETA_UA_ORIGEM, PCOD_ETIQUETA_UA_DESTINO});
    const UnidadeLida origem = leUnidadeAberta(db, PCOD_EMP, PCOD_ETIQUETA_UA_ORIGEM);
    const UnidadeLida destino = leUnidadeAberta(db, PCOD_EMP, PCOD_ETIQUETA_UA_DESTINO);
    if (origem.qtd <= 0)
        throw Error(u"Etiqueta UA %1 sem quantidade para unificar!"_s.arg(PCOD_ETIQUETA_UA_ORIGEM));
    if (origem.codProd != destino.codProd)
        throw Error(u"A UA %1 é de outro produto!"_s.arg(PCOD_ETIQUETA_UA_ORIGEM));
    const QDateTime agora = db::DataHoraServidor(db);
    db.exec(u"UPDATE LG_CODEBAR_UA SET COD_ETIQUETA_UA_ORIGINAL = COALESCE(COD_ETIQUETA_UA_ORIGINAL, COD_ETIQUETA_UA),"
            " COD_ETIQUETA_UA = ?, USUARIO_UNIFICACAO_UA = ?, DATA_HORA_UNIFICACAO_UA = ?"
            " WHERE COD_EMP = ? AND COD_ETIQUETA_UA = ?"_s,
            {PCOD_ETIQUETA_UA_DESTINO, PUSUARIO, agora, PCOD_EMP, PCOD_ETIQUETA_UA_ORIGEM});
    const bool origemMaisCedo = !origem.validade.isNull() &&
                                (destino.validade.isNull() ||
                                 origem.validade.toDateTime() < destino.validade.toDateTime());
    db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET QTD = COALESCE(QTD, 0) + ?, PESO = COALESCE(PESO, 0) + ?,"
            " DT_FABRIC = ?, DT_VALIDADE = ? WHERE COD_EMP = ? AND COD_ETIQUETA = ?"_s,
            {origem.qtd, origem.peso, origemMaisCedo ? origem.fabricacao : destino.fabricacao,
             origemMaisCedo ? origem.validade : destino.validade, PCOD_EMP, PCOD_ETIQUETA_UA_DESTINO});
    db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET QTD = 0, PESO = 0 WHERE COD_EMP = ? AND COD_ETIQUETA = ?"_s,
            {PCOD_EMP, PCOD_ETIQUETA_UA_ORIGEM});
    tx.commit();
}

QString UnificaUAs(db::Database &db, int empresa, const QString &mestre, const QStringList &unidades,
                   const QString &apelido)
{
    QString atual;
    try {
        db::runWithRetries(db, [&] {
            db::Transaction tx(db);
            for (const QString &u : unidades) {
                atual = u;
                PRC_ERP_CODEBAR_UNIFICA_ETIQUETAS_UA(db, empresa, u, mestre, apelido);
            }
            tx.commit();
        });
    } catch (const std::exception &e) {
        return u"ERRO ao unificar etiqueta UA "_s + atual + u" ! Processo abortado!!!"_s + u"\n"_s +
               u"Msg.Original: "_s + errorMessage(e);
    }
    return {};
}

db::RowSet PRC_ERP_CB_PESQUISA_UA(db::Database &db, int PCOD_EMP, int PCOD_DIV, const QString &PCOD_LOTE, int PITEM)
{
    QSqlQuery q = db.exec(
        u"SELECT E.SEQ, E.COD_PROD, P.DESCRICAO AS PRODUTO, E.UNID, E.QTD, E.PESO, E.DT_FABRIC, E.DT_VALIDADE,"
        " E.ENDERECO, E.COD_ETIQUETA, E.USUARIO_CAD, E.DT_HR_CAD, E.TIPO_ETIQUETA, E.COD_EMP, E.COD_DIV,"
        " E.COD_LOTE, E.SITUACAO, E.IMPRESSA, E.USUARIO_FAT, E.DT_HR_FAT, E.USUARIO_CANC, E.DT_HR_CANC,"
        " E.TARA_EMBALAGEM, E.TARA_EMBALAGEM_INT FROM LG_CODEBAR_ETIQUETA E"
        " LEFT JOIN CE_PRODUTOS P ON (P.COD_EMP = E.COD_EMP AND P.COD_PROD = E.COD_PROD)"
        " WHERE E.COD_EMP = ? AND E.COD_DIV = ? AND E.COD_LOTE = ? AND E.ITEM = ? AND E.TIPO_ETIQUETA = 'UA'"
        " AND COALESCE(E.SITUACAO, 'A') <> 'C' ORDER BY E.SEQ"_s,
        {PCOD_EMP, PCOD_DIV, PCOD_LOTE, PITEM});
    return db::RowSet::fromQuery(q);
}

db::RowSet ItensLoteEnderecamento(db::Database &db, int empresa, int filial, const QString &lote)
{
    QSqlQuery q = db.exec(u"SELECT I.ITEM, I.COD_PROD, P.DESCRICAO, I.UNID, I.QTD_ACUM AS QTD, I.PESO_ACUM AS PESO_BRUTO,"
                          " I.COD_LOTE FROM LG_CODEBAR_RECEB_ITEM I LEFT JOIN CE_PRODUTOS P ON (P.COD_EMP = I.COD_EMP"
                          " AND P.COD_PROD = I.COD_PROD) WHERE I.COD_EMP = ? AND I.COD_DIV = ? AND I.COD_LOTE = ?"
                          " ORDER BY I.ITEM"_s,
                          {empresa, filial, lote});
    return db::RowSet::fromQuery(q);
}

bool EnderecoCadastrado(db::Database &db, int empresa, const QString &endereco)
{
    return db.scalar(u"SELECT COUNT(*) FROM WMS_WAREHOUSE WHERE COD_EMP = ? AND ENDERECO = ?"_s, {empresa, endereco})
               .toInt() > 0;
}

void PRC_ERP_GRAVA_ENDERECO_WMS(db::Database &db, const PRC_ERP_GRAVA_ENDERECO_WMS_Args &a)
{
    if (a.PENDERECO.size() > 100)
        throw Error(u"O campo ENDERECO aceita até 100 caracteres (informados %1)."_s.arg(a.PENDERECO.size()));
    db::Transaction tx(db);
    QSqlQuery q = db::lockRows(db,
                               u"SELECT COALESCE(ENDERECO, '') FROM LG_CODEBAR_ETIQUETA WHERE COD_EMP = ?"
                               " AND COD_ETIQUETA = ?"_s,
                               {a.PCOD_EMP, a.PCOD_ETIQUETA});
    if (!q.next())
        throw Error(u"Etiqueta %1 não encontrada!"_s.arg(a.PCOD_ETIQUETA));
    const QString anterior = q.value(0).toString();
    if (!EnderecoCadastrado(db, a.PCOD_EMP, a.PENDERECO))
        throw Error(u"Endereço não cadastrado"_s);
    db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET ENDERECO = ? WHERE COD_EMP = ? AND COD_ETIQUETA = ?"_s,
            {a.PENDERECO, a.PCOD_EMP, a.PCOD_ETIQUETA});
    db.exec(u"UPDATE WMS_WAREHOUSE SET OCUPADO = 'S', USUARIO_ALT = ?, DATA_HR_ALT = ? WHERE COD_EMP = ?"
            " AND ENDERECO = ?"_s,
            {a.PUSUARIO.left(60), a.PDATA, a.PCOD_EMP, a.PENDERECO});
    if (!anterior.isEmpty() && anterior != a.PENDERECO)
        db.exec(u"UPDATE WMS_WAREHOUSE SET OCUPADO = 'N' WHERE COD_EMP = ? AND ENDERECO = ?"
                " AND NOT EXISTS (SELECT 1 FROM LG_CODEBAR_ETIQUETA E WHERE E.COD_EMP = WMS_WAREHOUSE.COD_EMP"
                " AND E.ENDERECO = WMS_WAREHOUSE.ENDERECO AND E.SITUACAO = 'A')"_s,
                {a.PCOD_EMP, anterior});
    tx.commit();
}

ResultadoEnderecamento EnderecaUAs(db::Database &db, int empresa, const QList<EnderecoUA> &unidades,
                                   const QString &usuario)
{
    ResultadoEnderecamento r;
    for (const EnderecoUA &u : unidades) {
        const QString para = u.para.trimmed();
        if (para.isEmpty() || para == u.de.trimmed())
            continue;
        try {
            db::runWithRetries(db, [&] {
                PRC_ERP_GRAVA_ENDERECO_WMS(db, {.PCOD_EMP = empresa,
                                                .PCOD_ETIQUETA = u.codigo,
                                                .PENDERECO = para,
                                                .PDATA = db::DataHoraServidor(db),
                                                .PUSUARIO = usuario});
            });
        } catch (const std::exception &e) {
            r.erro = errorMessage(e);
            return r;
        }
        ++r.gravados;
    }
    return r;
}

} // namespace tarvo::barcode
