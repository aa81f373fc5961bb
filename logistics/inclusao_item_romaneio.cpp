#include "logistics/inclusao_item_romaneio.h"

#include "framework/db/company_keys.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

QString ConfereItemRomaneio(const QString &tipoDocto, const QString &numero, const QString &serie)
{
    const QString tipo = tipoDocto.trimmed();
    if (tipo.isEmpty())
        return u"Informe o Tipo do Documento"_s;
    if (numero.trimmed().isEmpty()) {
        if (tipo == u"PD"_s)
            return u"Informe o número do Pedido"_s;
        if (tipo == u"NF"_s)
            return u"Informe o número da Nota Fiscal"_s;
        return u"Informe o número do Documento"_s;
    }
    if (serie.trimmed().isEmpty())
        return u"Informe a Série"_s;
    return {};
}

namespace {

// The refusal of a document another open load holds.
QString recusaOutroRomaneio(const QString &tipoDocto, int numero, const QString &serie,
                            int romId)
{
    if (tipoDocto == u"NF"_s)
        return u"A Nota Fiscal %1 série %2 já está no romaneio %3, ainda em aberto. Retire-a"
               " daquele romaneio antes de incluí-la neste."_s
            .arg(numero)
            .arg(serie)
            .arg(romId);
    return u"O Pedido %1 já está no romaneio %2, ainda em aberto. Retire-o daquele romaneio"
           " antes de incluí-lo neste."_s
        .arg(numero)
        .arg(romId);
}

// Another load, not yet received ("2") nor settled ("3"), that holds the document; 0 when none.
// A load whose header is missing counts as open. The loads that hold it, then their headers:
// one table a statement, as a join is planned, on a database never analysed, as the company's
// loads read for each one.
int outroRomaneioAberto(db::Database &db, const ItemRecRomaneio &item, const QString &tipoDocto,
                        const QString &serie)
{
    QSqlQuery q = db.exec(u"SELECT ROMID FROM LG_ROMANEIO_ITENS WHERE COD_EMP = ? AND COD_PED = ?"
                          " AND TIPO_DOCTO = ? AND SERIE = ? AND COD_FIL = ? AND ROMID <> ?"_s,
                          {item.codEmp, item.codPed, tipoDocto, serie, item.codFil, item.romId});
    QList<int> cargas;
    while (q.next())
        cargas << q.value(0).toInt();
    if (cargas.isEmpty())
        return 0;
    // Sorted here: in the key's order SQLite would walk every load of the company.
    std::sort(cargas.begin(), cargas.end());
    QSet<int> fora;
    db::forEachCompanyKeySlice(db, u"COD_EMP"_s, item.codEmp, u"ROMID"_s, cargas,
                               [&](const db::CompanyKeys &k) {
                                   QSqlQuery fechadas = db.exec(
                                       u"SELECT ROMID FROM LG_ROMANEIO WHERE "_s + k.condition +
                                           u" AND TRIM(SITUACAO) IN ('2', '3')"_s,
                                       k.values);
                                   while (fechadas.next())
                                       fora.insert(fechadas.value(0).toInt());
                               });
    for (const int romId : cargas)
        if (!fora.contains(romId))
            return romId;
    return 0;
}

// Locks the document's own row, the invoice's or the order's, for the rest of the transaction;
// a document typed by hand that has none takes a lock row of its own instead.
void travaDocumento(db::Database &db, const ItemRecRomaneio &item, const QString &tipoDocto,
                    const QString &serie)
{
    // A numbered invoice within the index of numbered invoices, led by the number, the company
    // as an expression: a reused plan cannot tell that NF = ? is positive, and never analysed
    // PostgreSQL walks the company's invoices through any shallower index led by the company.
    const bool numerada = item.codPed > 0;
    QSqlQuery q =
        tipoDocto == u"NF"_s
            ? db::lockRows(db,
                           u"SELECT COD_LANC FROM NF_LANC WHERE "_s +
                               (numerada ? db::columnLeadingNoIndex(db, u"COD_EMP"_s)
                                         : u"COD_EMP"_s) +
                               u" = ? AND COD_DIV = ? AND NF = ? AND SERIE = ?"_s +
                               (numerada ? u" AND NF > 0"_s : QString()),
                           {item.codEmp, item.codFil, item.codPed, serie})
            // The order by its number: never analysed, PostgreSQL may take the company's orders
            // through a shallower index led by the company.
            : db::lockRows(db,
                           u"SELECT COD_PED FROM PV_PEDIDO WHERE "_s +
                               db::columnLeadingNoIndex(db, u"COD_EMP"_s) +
                               u" = ? AND COD_PED = ?"_s,
                           {item.codEmp, item.codPed});
    if (q.next())
        return;
    q.finish();
    db::lockCounter(db, u"LG_ROMANEIO_DOCUMENTO"_s,
                    u"%1/%2/%3/%4/%5"_s.arg(item.codEmp)
                        .arg(tipoDocto)
                        .arg(item.codFil)
                        .arg(item.codPed)
                        .arg(serie));
}

} // namespace

InclusaoItemRomaneio IncluiItemRomaneio(db::Database &db, const ItemRecRomaneio &item)
{
    const QString serie = item.serie.trimmed();
    const QString tipoDocto = item.tipoDocto.trimmed();
    const QString obs = item.obs.trimmed();
    // An invoice or an order is delivered by one open load at a time.
    const bool umaCargaPorVez = tipoDocto == u"NF"_s || tipoDocto == u"PD"_s;
    InclusaoItemRomaneio r;
    db::runWithRetries(db, [&] {
        r = {};
        db::Transaction tx(db);
        // The load's own row first, as its receipt and its automatic settlement take it: a load
        // settled meanwhile takes no more documents. By its number's unique index: never
        // analysed, an index led by the company alone would walk all the company's loads.
        QSqlQuery carga = db::lockRows(
            db,
            u"SELECT SITUACAO FROM LG_ROMANEIO WHERE "_s +
                db::columnLeadingNoIndex(db, u"COD_EMP"_s) + u" = ? AND ROMID = ?"_s,
            {item.codEmp, item.romId});
        if (carga.next() && carga.value(0).toString().trimmed() == u"3"_s) {
            r.recusa = u"Romaneio baixado pelo processo automático"_s;
            return;
        }
        carga.finish();
        // Serialises the load's writers: the highest SEQ read by the insert below is then final.
        db::lockCounter(db, u"LG_ROMANEIO_ITENS"_s, u"%1/%2"_s.arg(item.codEmp).arg(item.romId));
        if (umaCargaPorVez) {
            // Serialises the document's writers across loads.
            travaDocumento(db, item, tipoDocto, serie);
            r.outroRomaneio = outroRomaneioAberto(db, item, tipoDocto, serie);
            if (r.outroRomaneio != 0) {
                r.recusa = recusaOutroRomaneio(tipoDocto, item.codPed, serie, r.outroRomaneio);
                return;
            }
        }
        const int escritos = db.write(
            u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE, COD_FIL,"
            " TIPO, OBS, SEQ)"
            " SELECT ?, ?, ?, ?, ?, ?, ?, ?, M.PROXIMO FROM"
            " (SELECT COALESCE(MAX(SEQ), 0) + 1 AS PROXIMO FROM LG_ROMANEIO_ITENS"
            "  WHERE COD_EMP = ? AND ROMID = ?) M"
            " WHERE NOT EXISTS (SELECT 1 FROM LG_ROMANEIO_ITENS D WHERE D.COD_EMP = ? AND"
            "  D.ROMID = ? AND D.COD_PED = ? AND D.TIPO_DOCTO = ? AND D.SERIE = ?)"_s,
            {item.codEmp, item.romId, item.codPed, tipoDocto, serie, item.codFil, item.tipo,
             obs.isEmpty() ? QVariant() : QVariant(obs), item.codEmp, item.romId, item.codEmp,
             item.romId, item.codPed, tipoDocto, serie});
        if (escritos == 0)
            return;
        r.seq = db.scalar(u"SELECT SEQ FROM LG_ROMANEIO_ITENS WHERE COD_EMP = ? AND ROMID = ?"
                          " AND COD_PED = ? AND TIPO_DOCTO = ? AND SERIE = ?"_s,
                          {item.codEmp, item.romId, item.codPed, tipoDocto, serie})
                    .toInt();
        tx.commit();
    });
    return r;
}

DocumentoRecRomaneio ConsultaDocumentoRecRomaneio(db::Database &db, int company,
                                                  const QString &tipoDocto, int numero, int branch,
                                                  const QString &serie)
{
    const QString tipo = tipoDocto.trimmed();
    // The customer columns every kind of document shows.
    const QString cliente =
        u"SELECT C.NOME_FANTASIA, C.BAIRRO, D.DESCRICAO, I.ITNDES, C.RAZAO_SOCIAL FROM %1"
        " JOIN TCLIENTES C ON C.COD_EMP = X.COD_EMP AND C.COD_CLI = X.COD_CLI"
        " LEFT JOIN TCIDADES D ON D.COD_EMP = C.COD_EMP AND D.COD_CID = C.CIDADE"
        " LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = C.COD_EMP AND I.ITNCOD = C.ITNCOD"
        " WHERE %4 = ? AND %2 = ? AND %3 = ? AND X.SERIE = ?"_s;
    QString sql;
    QString naoEncontrado = u"Número do pedido não cadastrado"_s;
    if (tipo == u"PD"_s) {
        // The order by its number, the company as an expression (see travaDocumento).
        sql = cliente.arg(u"PV_PEDIDO X"_s, u"X.COD_PED"_s, u"X.COD_DIV"_s,
                          db::columnLeadingNoIndex(db, u"X.COD_EMP"_s));
    } else if (tipo == u"CH"_s) {
        // A title is named by its type too.
        sql = cliente.arg(u"CR_TITULO X"_s, u"X.TITULO"_s, u"X.COD_DIV"_s, u"X.COD_EMP"_s) +
              u" AND X.TIPO = 'CH'"_s;
    } else if (tipo == u"NF"_s) {
        // A numbered invoice by the numbered invoices' index, as travaDocumento locks it.
        const bool numerada = numero > 0;
        sql = cliente.arg(u"NF_LANC X"_s, u"X.NF"_s, u"X.COD_DIV"_s,
                          numerada ? db::columnLeadingNoIndex(db, u"X.COD_EMP"_s)
                                   : u"X.COD_EMP"_s) +
              (numerada ? u" AND X.NF > 0"_s : QString());
        naoEncontrado = u"Nota Fiscal não cadastrada"_s;
    } else {
        return {};
    }
    DocumentoRecRomaneio d;
    QSqlQuery q = db.exec(sql, {company, numero, branch, serie.trimmed()});
    if (!q.next()) {
        d.mensagem = naoEncontrado;
        return d;
    }
    d.encontrado = true;
    d.nomeFantasia = q.value(0).toString().trimmed();
    d.bairro = q.value(1).toString().trimmed();
    d.cidade = q.value(2).toString().trimmed();
    d.itinerario = q.value(3).toString().trimmed();
    d.razaoSocial = q.value(4).toString().trimmed();
    return d;
}

} // namespace tarvo::logistics
