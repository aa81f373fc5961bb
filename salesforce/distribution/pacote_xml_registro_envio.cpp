/*
 * Keeps one row in PDA_REGISTRO_ENVIO per company, handheld, kind (PRODUTOS, CLIENTES or LISTA)
 * and key, overwritten at each new send. The three recording functions build the key and the
 * moment, and all go through registra, which checks the company and handheld and does the upsert.
 * RegistraEnvioPda runs them in a single transaction, taking the price lists and their counts from
 * a query over the current tables. Called one by one, the recording functions open no transaction
 * themselves.
 */
#include "salesforce/distribution/pacote_xml_registro_envio.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "salesforce/distribution/pacote_xml_fontes.h"

#include <QDateTime>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

void exigeChaves(int empresa, const QString &idPda)
{
    // Zero is refused as well as negatives, so an argument struct left at its default company of 0
    // throws here instead of writing a row.
    if (empresa <= 0)
        throw Error(u"Informe a empresa."_s);
    if (idPda.trimmed().isEmpty())
        throw Error(u"Informe o PDA."_s);
}

void registra(db::Database &db, int empresa, const QString &idPda, const QString &tipo,
              const QString &chave, const QDateTime &quando, const QVariant &quantidade)
{
    exigeChaves(empresa, idPda);
    // A repeated send hits the conflict clause and replaces the date and quantity, so the table
    // holds the last send and no history. The clause needs a unique key over exactly these four
    // columns. The handheld's id is trimmed so that stray blanks don't make a second row for it.
    db.exec(u"INSERT INTO PDA_REGISTRO_ENVIO (COD_EMP, ID_PDA, TIPO, CHAVE, DT_ENVIO, QTD)"
            " VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (COD_EMP, ID_PDA, TIPO, CHAVE) DO UPDATE SET"
            " DT_ENVIO = excluded.DT_ENVIO, QTD = excluded.QTD"_s,
            {empresa, idPda.trimmed(), tipo, chave, quando, quantidade});
}

// Blanks and case are ignored, so " s " is yes; an empty flag is no.
bool sim(const QString &flag) { return flag.trimmed().compare(u"S"_s, Qt::CaseInsensitive) == 0; }

} // namespace

void SP_ERP_MOVTOPDA_PRODUTOS(db::Database &db, const SP_ERP_MOVTOPDA_PRODUTOS_Args &args)
{
    // The key tells a van-sales branch's product list from the general one: flag "S" with branch 3
    // gives "3", any other flag gives "0" whatever the branch.
    const QString filial = sim(args.PHAB_PRONTAENTREGA) ? QString::number(args.PCOD_FIL) : u"0"_s;
    // PDATA has no time of day, so midnight is stored; the customers' record carries the server's
    // full date and time instead.
    registra(db, args.PCOD_EMP, args.PID_PDA, u"PRODUTOS"_s, filial,
             QDateTime(args.PDATA, QTime(0, 0)), QVariant());
}

void SP_ERP_SINCPDA_CLIENTE(db::Database &db, int PCOD_EMP, const QString &PID_PDA)
{
    registra(db, PCOD_EMP, PID_PDA, u"CLIENTES"_s, u"0"_s, db::DataHoraServidor(db), QVariant());
}

db::RowSet SP_ERP_TOTPDA_LSTPRCPROD(db::Database &db, int PCOD_EMP, int PCOD_FIL,
                                    const QString &PHAB_PRONTAENTREGA)
{
    // A null ATIVO counts as active, but HAB_LST_PDA must be 'S'. The inner joins and the grouping
    // mean that a list with no item left gives no row, not a row with 0.
    QString sql = u"SELECT I.COD_LSTPRC AS COD_LISTA, COUNT(*) AS QTD FROM VD_LISTAPRECO_ITEM I"
                  " JOIN VD_LISTAPRECO L ON L.COD_EMP = I.COD_EMP AND L.COD_LSTPRC = I.COD_LSTPRC"
                  " JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND P.COD_PROD = I.COD_PROD"
                  " WHERE I.COD_EMP = ? AND L.HAB_LST_PDA = 'S' AND (I.ATIVO IS NULL OR"
                  " I.ATIVO <> 'N') AND (L.ATIVO IS NULL OR L.ATIVO <> 'N') AND"
                  " P.DT_DESATIVACAO IS NULL"_s;
    QVariantList valores{PCOD_EMP};
    if (sim(PHAB_PRONTAENTREGA)) {
        // The condition and its value are added together, after the company's, because the
        // placeholders are bound by position. It must also come before GROUP BY, which is joined
        // on below.
        sql += u" AND (L.COD_FIL_PDR IS NULL OR L.COD_FIL_PDR = 0 OR L.COD_FIL_PDR = ?)"_s;
        valores << PCOD_FIL;
    }
    QSqlQuery q = db.exec(sql + u" GROUP BY I.COD_LSTPRC ORDER BY I.COD_LSTPRC"_s, valores);
    return db::RowSet::fromQuery(q);
}

void SP_ERP_SINCPDA_LSTPRCPROD(db::Database &db, const SP_ERP_SINCPDA_LSTPRCPROD_Args &args)
{
    if (args.PLISTA.trimmed().isEmpty())
        throw Error(u"Informe a lista de preço."_s);
    registra(db, args.PCOD_EMP, args.PID_PDA, u"LISTA"_s, args.PLISTA.trimmed(),
             QDateTime(args.PDATA, QTime(0, 0)), args.PQTD_PRODUTOS);
}

void RegistraEnvioPda(db::Database &db, const EnvioPda &envio)
{
    // Checked before the transaction is opened; registra checks the same keys again for callers
    // that use the recording functions directly.
    exigeChaves(envio.empresa, envio.idPda);
    // Any exception below leaves the function before commit, so no step may be moved after it.
    db::Transaction tx(db);
    SP_ERP_MOVTOPDA_PRODUTOS(db, {.PCOD_EMP = envio.empresa,
                                  .PID_PDA = envio.idPda,
                                  .PDATA = envio.data,
                                  .PCOD_FIL = envio.filialProntaEntrega,
                                  .PHAB_PRONTAENTREGA = envio.habProntaEntrega});
    SP_ERP_SINCPDA_CLIENTE(db, envio.empresa, envio.idPda);
    const db::RowSet listas = SP_ERP_TOTPDA_LSTPRCPROD(db, envio.empresa,
                                                       envio.filialProntaEntrega,
                                                       envio.habProntaEntrega);
    // One LISTA row per list found, each with its own count. A list that the query doesn't return
    // keeps whatever record it had from an earlier send.
    for (qsizetype i = 0; i < listas.size(); ++i)
        SP_ERP_SINCPDA_LSTPRCPROD(db, {.PCOD_EMP = envio.empresa,
                                       .PID_PDA = envio.idPda,
                                       .PLISTA = listas.value(i, u"COD_LISTA"_s).toString(),
                                       .PQTD_PRODUTOS = listas.value(i, u"QTD"_s).toInt(),
                                       .PDATA = envio.data});
    for (int cliente : envio.preClientesEnviados)
        SP_PDA_ATUALIZA_PRE_CLIENTES(db, envio.empresa, cliente);
    tx.commit();
}

} // namespace tarvo::salesforce
