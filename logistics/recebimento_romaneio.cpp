#include "logistics/recebimento_romaneio.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/highest_entry.h"
#include "logistics/rotinas_romaneio.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "logistics/composicao_romaneio.h"
#include "logistics/documentos_composicao.h"

#include <QHash>
#include <QList>
#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

QString aparado(const QString &s)
{
    return s.trimmed();
}

QVariant nuloSeVazio(const QString &s)
{
    const QString t = s.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

struct DocumentoRecebido {
    int pedido = 0; // 0: not an order nor an invoice of one
    QVariant codOrm;
    bool entregue = false;
};

QList<DocumentoRecebido> documentosRecebidos(db::Database &db, int company, int romId)
{
    QSqlQuery q = db.exec(u"SELECT V.PEDIDO, V.COD_ORM, O.ENTREGUE FROM VW_ERP_IMPROMANEIO V"
                          " LEFT JOIN LG_OCORRENCIAROMANEIO O ON O.COD_EMP = V.COD_EMP"
                          " AND O.COD_ORM = V.COD_ORM"
                          " WHERE V.COD_EMP = ? AND V.ROMID = ? ORDER BY V.SEQ"_s,
                          {company, romId});
    QList<DocumentoRecebido> docs;
    while (q.next()) {
        DocumentoRecebido d;
        d.pedido = q.value(0).toInt();
        d.codOrm = q.value(1);
        d.entregue = q.value(2).toString().trimmed() == u"S"_s;
        docs << d;
    }
    return docs;
}

// A failure of one order's e-commerce tracking stops the save; nothing stays written.
// `ocorrencia` 0: the company's e-commerce integration is off.
void gravaTrackingsEcommerce(RastreiosRecebimento &r, int company, int ocorrencia,
                             const QList<DocumentoRecebido> &docs)
{
    if (ocorrencia == 0)
        return;
    for (const DocumentoRecebido &d : docs) {
        if (d.pedido <= 0 || d.codOrm.isNull() || d.codOrm.toInt() != ocorrencia)
            continue;
        try {
            r.ecommerce(company, d.pedido);
        } catch (const std::exception &e) {
            throw Error(u"Ocorreu um erro ao realizar o armazenamento de Tracking do Pedido!"
                        " Trackings NÃO Gravados!\nMsg.Original: "_s +
                        errorMessage(e));
        }
    }
}

QStringList gravaTrackingsIntegrador(db::Database &db, RastreiosRecebimento &r, int company,
                                     const QList<DocumentoRecebido> &docs)
{
    QStringList avisos;
    for (const DocumentoRecebido &d : docs) {
        if (d.pedido <= 0 || !d.entregue)
            continue;
        try {
            db::emSavepoint(db, [&] { r.integrador(company, d.pedido); });
        } catch (const std::exception &e) {
            avisos << u"Erro ao inserir o tracking do integrador! \nMsg.Original: "_s +
                          errorMessage(e);
        }
    }
    return avisos;
}

} // namespace

ChegadaRomaneio LeChegadaRomaneio(db::Database &db, int company, int romId)
{
    QSqlQuery q = db.exec(u"SELECT DATHORCHG, KMFIM, QTDENGCHG, VLRRETDSP, OBSRETDSP, OBSENT,"
                          " COD_VEI, COD_MOT FROM LG_ROMANEIO WHERE COD_EMP = ? AND ROMID = ?"_s,
                          {company, romId});
    ChegadaRomaneio c;
    if (!q.next())
        return c;
    // PostgreSQL hands a null number back as a zero of its type.
    const auto valor = [&q](int i) { return q.isNull(i) ? QVariant() : q.value(i); };
    c.datHorChg = q.value(0).toDateTime();
    c.kmFim = valor(1);
    c.qtdEngChg = valor(2);
    c.vlrRetDsp = valor(3);
    c.obsRetDsp = q.value(4).toString().trimmed();
    c.obsEnt = q.value(5).toString().trimmed();
    c.codVei = valor(6);
    c.codMot = valor(7);
    return c;
}

bool ExigeEngradadosChegada(db::Database &db, int company)
{
    return db.scalar(u"SELECT ROM_QTD_ENG FROM TPARAMETROS WHERE COD_EMP = ?"_s, {company})
               .toString()
               .trimmed() == u"S"_s;
}

QList<DocumentoRecebimento> ConsultaItensRecRomaneio(db::Database &db, int company, int romId)
{
    QSqlQuery q = db.exec(u"SELECT I.COD_FIL, I.COD_PED, I.TIPO_DOCTO, I.SERIE, I.COD_ORM,"
                          " O.DESCRICAO FROM LG_ROMANEIO_ITENS I LEFT JOIN LG_OCORRENCIAROMANEIO O"
                          " ON O.COD_EMP = I.COD_EMP AND O.COD_ORM = I.COD_ORM"
                          " WHERE I.COD_EMP = ? AND I.ROMID = ?"_s,
                          {company, romId});
    QHash<QString, std::pair<QVariant, QString>> ocorrencias;
    const auto chave = [](int filial, int numero, const QString &tipo, const QString &serie) {
        return u"%1|%2|%3|%4"_s.arg(filial).arg(numero).arg(tipo.trimmed(), serie.trimmed());
    };
    while (q.next())
        ocorrencias.insert(chave(q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(),
                                 q.value(3).toString()),
                           {q.isNull(4) ? QVariant() : q.value(4),
                            q.value(5).toString().trimmed()});
    q.finish();
    QList<DocumentoRecebimento> lista;
    for (const DocumentoComposicao &d : ConsultaItensComposicao(db, company, romId)) {
        DocumentoRecebimento r;
        r.documento = d;
        const auto o = ocorrencias.value(chave(d.codFil, d.codPed, d.tipoDocto, d.serie));
        r.codOrm = o.first;
        r.ocorrencia = o.second;
        lista << r;
    }
    return lista;
}

int ProximaSequenciaRecebimento(db::Database &db, int company, int romId)
{
    const QVariant maior =
        db.scalar(u"SELECT MAX(SEQ) FROM LG_ROMANEIO_ITENS WHERE COD_EMP = ? AND ROMID = ?"_s,
                  {company, romId});
    return maior.isNull() ? 0 : maior.toInt() + 1;
}

QString MotivoSemRecebimento(const QString &situacao, const QVariant &mdfeNum,
                             const QVariant &mdfeSituacao)
{
    if (situacao.trimmed() == u"3"_s)
        return u"Romaneio baixado pelo processo automático"_s;
    if (mdfeNum.toInt() > 0 && mdfeSituacao.toInt() != 8)
        return u"MDFe vinculado ao romaneio deve ser encerrado no SEFAZ para efetuar o"
               " recebimento!"_s;
    return {};
}

QString VerificaRecebimento(db::Database &db, int company, int romId)
{
    QSqlQuery q = db.exec(u"SELECT SITUACAO, MDFE_NUM, MDFE_SITUACAO FROM LG_ROMANEIO"
                          " WHERE COD_EMP = ? AND ROMID = ?"_s,
                          {company, romId});
    if (!q.next())
        return {};
    return MotivoSemRecebimento(q.value(0).toString(), q.value(1), q.value(2));
}

int UltimoRomaneioEmpresa(db::Database &db, int company)
{
    // The key's top entry (highestEntry says why neither MAX nor an equality on the company:
    // analysed, the reused plan of an equality walked LG_ROMANEIO_ROMID down past the higher
    // loads of the other companies).
    const db::HighestEntryRead maior = db::highestEntry(
        db, {.column = u"ROMID"_s, .table = u"LG_ROMANEIO"_s, .company = company});
    return db.scalar(maior.sql, maior.values).toInt();
}

int DocumentosSemOcorrencia(db::Database &db, int company, int romId)
{
    return db
        .scalar(u"SELECT COUNT(*) FROM VW_ERP_IMPROMANEIO WHERE COD_EMP = ? AND ROMID = ?"
                " AND COD_ORM IS NULL"_s,
                {company, romId})
        .toInt();
}

QString SituacaoRecebimento(db::Database &db, int company, int romId)
{
    const bool semBoleto =
        db.scalar(u"SELECT COUNT(*) FROM LG_ROMANEIO_ITENS I JOIN CR_TITULO T"
                  " ON T.COD_EMP = I.COD_EMP AND T.COD_DIV = I.COD_FIL AND T.TITULO = I.COD_PED"
                  " AND T.TIPO = I.TIPO_DOCTO AND T.SERIE = I.SERIE"
                  " WHERE I.COD_EMP = ? AND I.ROMID = ? AND COALESCE(T.BOLETO, '') <> 'S'"_s,
                  {company, romId})
            .toInt() > 0;
    return semBoleto ? u"2"_s : u"3"_s;
}

ResultadoRecebimento GravaRecebimentoRomaneio(db::Database &db, int company, int romId,
                                              const ChegadaRomaneio &chegada,
                                              const QString &usuario, const QDateTime &agora,
                                              RastreiosRecebimento *rastreios)
{
    ResultadoRecebimento res;
    // Read before the transaction: these readers report their own failures to the clerk.
    const int ocorrenciaEcommerce =
        rastreios && rastreios->ecommerceAtivo(company) ? rastreios->ocorrenciaTracking(company)
                                                        : 0;
    db::Transaction tx(db);
    // The automatic settlement takes the load the same way: whoever comes second reads "3".
    QSqlQuery cab = db::lockRows(db,
                                 u"SELECT SITUACAO, MDFE_NUM, MDFE_SITUACAO FROM LG_ROMANEIO"
                                 " WHERE COD_EMP = ? AND ROMID = ?"_s,
                                 {company, romId});
    if (!cab.next())
        throw Error(u"Romaneio não encontrado."_s);
    res.recusa = MotivoSemRecebimento(cab.value(0).toString(), cab.value(1), cab.value(2));
    cab.finish();
    res.tipoRecusa = u"I"_s;
    if (!res.recusa.isEmpty())
        return res;
    if (DocumentosSemOcorrencia(db, company, romId) > 0) {
        res.recusa = u"Existem pedidos não conferidos"_s;
        return res;
    }
    const QList<DocumentoRecebido> docs = documentosRecebidos(db, company, romId);
    if (rastreios) {
        try {
            gravaTrackingsEcommerce(*rastreios, company, ocorrenciaEcommerce, docs);
        } catch (const Error &e) {
            tx.rollback();
            res.recusa = e.message();
            res.tipoRecusa = u"E"_s;
            return res;
        }
        res.avisos = gravaTrackingsIntegrador(db, *rastreios, company, docs);
    }
    Romaneio r;
    r.set(u"ROMID"_s, romId);
    CalcPesoLiqPesoBruto(db, r);
    res.situacao = SituacaoRecebimento(db, company, romId);
    db.exec(u"UPDATE LG_ROMANEIO SET DATHORCHG = ?, KMFIM = ?, QTDENGCHG = ?, VLRRETDSP = ?,"
            " OBSRETDSP = ?, OBSENT = ?, COD_VEI = ?, COD_MOT = ?, PESLIQ = ?, PESBRU = ?,"
            " USUA_INCALT = ?, DT_INCALT = ?, SITUACAO = ? WHERE COD_EMP = ? AND ROMID = ?"_s,
            {chegada.datHorChg, chegada.kmFim, chegada.qtdEngChg, chegada.vlrRetDsp,
             nuloSeVazio(chegada.obsRetDsp), nuloSeVazio(chegada.obsEnt), chegada.codVei,
             chegada.codMot, r.valor(u"PESLIQ"_s), r.valor(u"PESBRU"_s), aparado(usuario), agora,
             res.situacao, company, romId});
    tx.commit();
    return res;
}

QString ExcluiDocumentoRecebimento(db::Database &db, int company, int romId, int codPed,
                                   const QString &tipoDocto, const QString &serie,
                                   int fronteira)
{
    db::Transaction tx(db);
    QSqlQuery q = db::lockRows(db,
                               u"SELECT SEQ FROM LG_ROMANEIO_ITENS WHERE COD_EMP = ? AND ROMID = ?"
                               " AND COD_PED = ? AND TIPO_DOCTO = ? AND SERIE = ?"_s,
                               {company, romId, codPed, tipoDocto.trimmed(), serie.trimmed()});
    if (!q.next())
        return {};
    if (q.value(0).toInt() <= fronteira)
        return u"Não possível excluir este registro porque foi cadastrado na composição do"
               " Romaneio\nSó é permitido excluir os ítens adicionados que não foram cadastrados"
               " na Composição do Romaneio."_s;
    q.finish();
    db.exec(u"DELETE FROM LG_ROMANEIO_ITENS WHERE COD_EMP = ? AND ROMID = ? AND COD_PED = ?"
            " AND TIPO_DOCTO = ? AND SERIE = ?"_s,
            {company, romId, codPed, tipoDocto.trimmed(), serie.trimmed()});
    ReordenaSeq(db, company, romId);
    db.exec(u"UPDATE LG_ROMANEIO SET QTDENT = (SELECT COUNT(*) FROM LG_ROMANEIO_ITENS I"
            " WHERE I.COD_EMP = ? AND I.ROMID = ?) WHERE COD_EMP = ? AND ROMID = ?"_s,
            {company, romId, company, romId});
    tx.commit();
    return {};
}

int AtribuiOcorrenciaColetiva(db::Database &db, int company, int romId, int codOrm)
{
    return SP_ERP_ATRIBUIROCORR_ROMLG(db, company, romId, codOrm).PQTD;
}

} // namespace tarvo::logistics
