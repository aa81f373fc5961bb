#include "logistics/documentos_composicao.h"

#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "logistics/evento_romaneio.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

const QString colunasItem =
    u"SELECT I.ROMID, I.COD_FIL, I.COD_PED, I.TIPO, I.SEQ, I.OBS, C.NOME_FANTASIA,"
    " C.RAZAO_SOCIAL, I.TIPO_DOCTO, I.SERIE, "_s;

// The load's document rows by their full key within the load.
const QString chaveItem = u" WHERE COD_EMP = ? AND ROMID = ? AND COD_FIL = ? AND COD_PED = ?"
                          " AND TIPO_DOCTO = ? AND SERIE = ?"_s;

QVariantList paramsChave(int company, int romId, const DocumentoComposicao &d)
{
    return {company, romId, d.codFil, d.codPed, d.tipoDocto.trimmed(), d.serie.trimmed()};
}

QString situacaoRomaneio(db::Database &db, int company, int romId)
{
    QSqlQuery q =
        db::lockRows(db, u"SELECT SITUACAO FROM LG_ROMANEIO WHERE COD_EMP = ? AND ROMID = ?"_s,
                     {company, romId});
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

bool tituloPagoEmRomaneio(db::Database &db, int company, const QString &tipo, int numero,
                          int filial, const QString &serie)
{
    QSqlQuery q = db.exec(
        u"SELECT P.DT_PAGTO FROM LG_RECEBIMENTO_PARCELAS R JOIN CR_PARCELAS P ON"
        " P.COD_EMP = R.COD_EMP AND P.COD_DIV = R.COD_FIL AND P.TITULO = R.TITULO"
        " AND P.TIPO = R.TIPO AND P.SERIE = R.SERIE AND P.PARCELA = R.PARCELA"
        " JOIN CR_TITULO T ON T.COD_EMP = R.COD_EMP AND T.COD_DIV = R.COD_FIL"
        " AND T.TITULO = R.TITULO AND T.TIPO = R.TIPO AND T.SERIE = R.SERIE"
        " WHERE R.TITULO = ? AND R.TIPO = ? AND R.COD_EMP = ? AND R.COD_FIL = ? AND R.SERIE = ?"
        " ORDER BY R.PARCELA LIMIT 1"_s,
        {numero, tipo, company, filial, serie});
    return q.next() && !q.value(0).isNull();
}

} // namespace

QString TextoTipoItem(const QString &tipo)
{
    static const QStringList textos{u"Entregar"_s, u"Receber"_s, u"Entregar/Receber"_s,
                                    u"Simples Remessa"_s};
    const QString t = tipo.trimmed();
    bool ok = false;
    const int i = t.toInt(&ok);
    return ok && t.size() == 1 && i >= 0 && i < textos.size() ? textos[i] : QString();
}

QList<DocumentoComposicao> ConsultaItensComposicao(db::Database &db, int company, int romId)
{
    // An order without a sale type is still one of the load's documents: the sale type is an
    // outer join.
    const QString sql =
        colunasItem +
        u"V.APELIDO AS TIPO_VDA, C.UF FROM LG_ROMANEIO_ITENS I JOIN PV_PEDIDO P ON"
        " P.COD_EMP = I.COD_EMP AND P.COD_PED = I.COD_PED AND P.COD_DIV = I.COD_FIL"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
        " LEFT JOIN VD_TIPOMOVTO V ON V.COD_EMP = P.COD_EMP AND V.COD_TIPO_OP = P.TIPO_MOVTO"
        " WHERE I.COD_EMP = ? AND I.ROMID = ? AND I.TIPO_DOCTO = 'PD'"
        " UNION ALL "_s +
        colunasItem +
        // CROSS JOIN keeps the load's documents first on SQLite, which on a database never
        // analysed would rather walk the company's invoices.
        u"V.APELIDO, C.UF FROM LG_ROMANEIO_ITENS I CROSS JOIN NF_LANC N"
        " LEFT JOIN NF_PEDIDO NP ON NP.COD_EMP = N.COD_EMP AND NP.COD_DIV = N.COD_DIV"
        " AND NP.COD_LANC = N.COD_LANC"
        " LEFT JOIN PV_PEDIDO P ON P.COD_EMP = NP.COD_EMP AND P.COD_PED = NP.COD_PED"
        " LEFT JOIN VD_TIPOMOVTO V ON V.COD_EMP = P.COD_EMP AND V.COD_TIPO_OP = P.TIPO_MOVTO"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = N.COD_EMP AND C.COD_CLI = N.COD_CLI"
        " WHERE N.COD_EMP = I.COD_EMP AND N.NF = I.COD_PED AND N.COD_DIV = I.COD_FIL"
        " AND N.SERIE = I.SERIE AND I.COD_EMP = ? AND I.ROMID = ? AND I.TIPO_DOCTO = 'NF'"
        " UNION ALL "_s +
        colunasItem +
        u"'', C.UF FROM LG_ROMANEIO_ITENS I JOIN CR_TITULO T ON T.COD_EMP = I.COD_EMP"
        " AND T.TITULO = I.COD_PED AND T.TIPO = I.TIPO_DOCTO AND T.COD_DIV = I.COD_FIL"
        " AND T.SERIE = I.SERIE"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = T.COD_EMP AND C.COD_CLI = T.COD_CLI"
        " WHERE I.COD_EMP = ? AND I.ROMID = ? AND I.TIPO_DOCTO NOT IN ('PD', 'NF')"
        " ORDER BY 5, 3"_s;
    QSqlQuery q = db.exec(sql, {company, romId, company, romId, company, romId});
    QList<DocumentoComposicao> out;
    while (q.next()) {
        DocumentoComposicao d;
        d.romId = q.value(0).toInt();
        d.codFil = q.value(1).toInt();
        d.codPed = q.value(2).toInt();
        d.tipoCodigo = q.value(3).toString().trimmed();
        d.tipo = TextoTipoItem(d.tipoCodigo);
        d.seq = q.value(4).toInt();
        d.obs = q.value(5).toString().trimmed();
        d.nomeFantasia = q.value(6).toString().trimmed();
        d.razaoSocial = q.value(7).toString().trimmed();
        d.tipoDocto = q.value(8).toString().trimmed();
        d.serie = q.value(9).toString().trimmed();
        d.tipoVda = q.value(10).toString().trimmed();
        d.uf = q.value(11).toString().trimmed();
        out.append(d);
    }
    return out;
}

QString ExcluiItemComposicao(db::Database &db, int company, int romId,
                             const DocumentoComposicao &doc)
{
    db::Transaction tx(db);
    const QString situacao = situacaoRomaneio(db, company, romId);
    if (situacao == u"1"_s || situacao == u"2"_s)
        return u"Não é permitido excluir ítens deste Romaneio.\rPorque o romaneio está em"
               " Andamento ou já foi Conferido"_s;
    db.exec(u"DELETE FROM LG_ROMANEIO_ITENS"_s + chaveItem, paramsChave(company, romId, doc));
    ReordenaSeq(db, company, romId);
    tx.commit();
    return {};
}

void ReordenaSeq(db::Database &db, int company, int romId)
{
    db::Transaction tx(db);
    QSqlQuery q = db::lockRows(db,
                               u"SELECT COD_FIL, COD_PED, TIPO_DOCTO, SERIE, SEQ FROM"
                               " LG_ROMANEIO_ITENS WHERE COD_EMP = ? AND ROMID = ?"
                               " ORDER BY SEQ, COD_PED"_s,
                               {company, romId});
    struct Linha {
        QVariantList chave;
        int seq;
    };
    QList<Linha> linhas;
    while (q.next())
        linhas.append(
            {{company, romId, q.value(0), q.value(1), q.value(2), q.value(3)}, q.value(4).toInt()});
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas[i].seq != i + 1)
            db.exec(u"UPDATE LG_ROMANEIO_ITENS SET SEQ = ?"_s + chaveItem,
                    QVariantList{i + 1} + linhas[i].chave);
    tx.commit();
}

void AjustaSeq(db::Database &db, int company, int romId, const DocumentoComposicao &doc,
               QChar direcao)
{
    db::Transaction tx(db);
    QSqlQuery q = db::lockRows(db,
                               u"SELECT COD_FIL, COD_PED, TIPO_DOCTO, SERIE, SEQ FROM"
                               " LG_ROMANEIO_ITENS WHERE COD_EMP = ? AND ROMID = ?"
                               " ORDER BY SEQ, COD_PED"_s,
                               {company, romId});
    QList<QVariantList> linhas;
    int atual = -1;
    while (q.next()) {
        if (q.value(0).toInt() == doc.codFil && q.value(1).toInt() == doc.codPed &&
            q.value(2).toString().trimmed() == doc.tipoDocto.trimmed() &&
            q.value(3).toString().trimmed() == doc.serie.trimmed())
            atual = int(linhas.size());
        linhas.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)});
    }
    const int outro = direcao == u'C' ? atual - 1 : atual + 1;
    if (atual < 0 || outro < 0 || outro >= linhas.size())
        return;
    const auto grava = [&](const QVariantList &linha, const QVariant &seq) {
        db.exec(u"UPDATE LG_ROMANEIO_ITENS SET SEQ = ?"_s + chaveItem,
                {seq, company, romId, linha[0], linha[1], linha[2], linha[3]});
    };
    grava(linhas[atual], linhas[outro][4]);
    grava(linhas[outro], linhas[atual][4]);
    tx.commit();
}

ConsultaItemComposicao ConsultaDocumentoComposicao(db::Database &db, int company, int romId,
                                                   const QString &tipoDocto, int numero, int filial,
                                                   const QString &serie)
{
    ConsultaItemComposicao c;
    c.tipoDocto = tipoDocto.trimmed();
    c.numero = numero;
    c.filial = filial;
    c.serie = serie.trimmed();
    if (c.tipoDocto == u"BO"_s)
        return c;
    if (tituloPagoEmRomaneio(db, company, c.tipoDocto, numero, filial, c.serie)) {
        c.mensagem = u"Titulo já  baixado no contas a receber"_s;
        return c;
    }
    if (c.tipoDocto == u"PD"_s) {
        NotaFiscalPedido nota;
        if (ObtemNotaFiscalPedido(db, company, numero, c.tipoDocto, nota)) {
            c.aviso = u"Pedido vinculado à Nf: "_s + QString::number(nota.nf);
            c.tipoDocto = u"NF"_s;
            c.numero = nota.nf;
            c.serie = nota.serie.trimmed();
            c.filial = nota.filial;
        }
    }
    if (c.tipoDocto != u"PD"_s && c.tipoDocto != u"CH"_s && c.tipoDocto != u"NF"_s)
        return c;
    const DocumentoRecRomaneio d =
        ConsultaDocumentoRecRomaneio(db, company, c.tipoDocto, c.numero, c.filial, c.serie);
    if (!d.encontrado) {
        c.mensagem = d.mensagem;
        return c;
    }
    c.encontrado = true;
    c.nomeFantasia = d.nomeFantasia;
    c.razaoSocial = d.razaoSocial;
    c.bairro = d.bairro;
    c.cidade = d.cidade;
    c.itinerario = d.itinerario;
    c.tipoVda = ObtemTipoVendaDocumento(db, company, c.numero, c.filial, c.tipoDocto);
    c.obs = db.scalar(u"SELECT OBS FROM LG_ROMANEIO_ITENS WHERE COD_EMP = ? AND ROMID = ?"
                      " AND COD_PED = ? AND SERIE = ?"_s,
                      {company, romId, c.numero, c.serie})
                .toString()
                .trimmed();
    return c;
}

QString IncluiDocumentoComposicao(db::Database &db, const ItemRecRomaneio &item,
                                  const QString &numeroDigitado)
{
    if (const QString m = ConfereItemRomaneio(item.tipoDocto, numeroDigitado, item.serie);
        !m.isEmpty())
        return m;
    const InclusaoItemRomaneio r = IncluiItemRomaneio(db, item);
    if (!r.recusa.isEmpty())
        return r.recusa;
    if (!r.seq)
        return u"Não é permitido duplicar o pedido"_s;
    return {};
}

void AlteraDocumentoComposicao(db::Database &db, int company, int romId,
                               const DocumentoComposicao &doc, const QString &tipo,
                               const QString &obs, const QString &tipoDocto, const QString &serie)
{
    const QString nota = obs.trimmed();
    db.exec(u"UPDATE LG_ROMANEIO_ITENS SET TIPO = ?, OBS = ?, TIPO_DOCTO = ?, SERIE = ?"_s +
                chaveItem,
            QVariantList{tipo, nota.isEmpty() ? QVariant() : QVariant(nota), tipoDocto.trimmed(),
                         serie.trimmed()} +
                paramsChave(company, romId, doc));
}

} // namespace tarvo::logistics
