/*
 * Keeps a company's warehouse addresses and moves storage labels between them. GravaEnderecoWms
 * creates or alters a row of WMS_WAREHOUSE, while PRC_ERP_GRAVA_ENDERECO_WMS points a label at a
 * registered address and updates the OCUPADO flag of the address entered and of the one left. Both
 * trim the address first and write inside a transaction committed as the last step. On saving, a
 * blank or duplicate address comes back as a message in the result; the other refusals are
 * exceptions.
 */
#include "catalogue/enderecos_wms.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::catalogue {

namespace {

// The size counts QString's UTF-16 units, and a text of exactly the limit passes: with 100, the
// first refused size is 101.
void cabe(const QString &texto, int tamanho, const QString &campo)
{
    if (texto.size() > tamanho)
        throw Error(QStringLiteral("O campo %1 aceita até %2 caracteres.").arg(campo).arg(tamanho));
}

} // namespace

ResultadoEnderecoWms GravaEnderecoWms(db::Database &db, const GravacaoEnderecoWms &g)
{
    const QString endereco = g.endereco.trimmed();
    if (endereco.isEmpty())
        return {QStringLiteral("Informe o Endereço."), 0};
    cabe(endereco, 100, QStringLiteral("Endereço"));
    cabe(g.obs, 200, QStringLiteral("Observação"));
    // The presence of a code, not its value, picks the right to ask for, so a code of 0 still
    // counts as an alteration.
    app::exigeDireito(db, g.empresa, g.usuario, QStringLiteral("ZodeZev"), 6, 1,
                      g.codInt ? app::Direito::Alterar : app::Direito::Incluir);
    db::Transaction tx(db);
    // The key (COD_EMP, ENDERECO) is the guard between workstations; this gives its message.
    const QVariant outro = db.scalar(QStringLiteral("SELECT COD_INT FROM WMS_WAREHOUSE WHERE"
                                                    " COD_EMP = ? AND ENDERECO = ?"),
                                     {g.empresa, endereco});
    // An address may be saved again under its own code: when altering code 7, a found COD_INT of 7
    // passes and 8 is refused. A new address has no code, so any match refuses it.
    if (!outro.isNull() && (!g.codInt || outro.toInt() != *g.codInt))
        return {QStringLiteral("Endereço já cadastrado!"), 0};
    const QDateTime agora = db::DataHoraServidor(db);
    int codInt = 0;
    if (!g.codInt) {
        // The highest code is taken across all companies, in line with a counter whose name
        // carries no company.
        const qint64 maior =
            db.scalar(QStringLiteral("SELECT COALESCE(MAX(COD_INT), 0) FROM WMS_WAREHOUSE"))
                .toLongLong();
        codInt = int(
            db::nextCounterValue(db, QStringLiteral("WMS_WAREHOUSE.COD_INT"), QString(), maior));
        db.exec(
            QStringLiteral("INSERT INTO WMS_WAREHOUSE (COD_EMP, COD_INT, ENDERECO, OBS,"
                           " OCUPADO, USUARIO_CAD, DATA_HR_CAD) VALUES (?, ?, ?, ?, 'N', ?, ?)"),
            {g.empresa, codInt, endereco, g.obs, g.apelidoUsuario, agora});
    } else {
        // OCUPADO is not among the updated columns, so renaming an address leaves its occupation
        // as it was.
        codInt = *g.codInt;
        db.exec(QStringLiteral("UPDATE WMS_WAREHOUSE SET ENDERECO = ?, OBS = ?, USUARIO_ALT = ?,"
                               " DATA_HR_ALT = ? WHERE COD_EMP = ? AND COD_INT = ?"),
                {endereco, g.obs, g.apelidoUsuario, agora, g.empresa, codInt});
    }
    tx.commit();
    return {QString(), codInt};
}

// The text is compared as given, without the trim that saving applies, so surrounding blanks reach
// the query too.
bool EnderecoWmsExiste(db::Database &db, int empresa, const QString &endereco)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM WMS_WAREHOUSE WHERE COD_EMP = ? AND"
                                    " ENDERECO = ?"),
                     {empresa, endereco})
               .toInt() > 0;
}

void PRC_ERP_GRAVA_ENDERECO_WMS(db::Database &db, const PRC_ERP_GRAVA_ENDERECO_WMS_Args &a)
{
    const QString endereco = a.PENDERECO.trimmed();
    db::Transaction tx(db);
    // The label is locked before its address is read, so another move of the same label cannot
    // change the address being left before this one ends.
    QSqlQuery etiqueta = db::lockRows(db,
                                      QStringLiteral("SELECT ENDERECO FROM LG_CODEBAR_ETIQUETA"
                                                     " WHERE COD_EMP = ? AND COD_ETIQUETA = ?"),
                                      {a.PCOD_EMP, a.PCOD_ETIQUETA});
    if (!etiqueta.next())
        throw Error(QStringLiteral("Etiqueta %1 não encontrada.").arg(a.PCOD_ETIQUETA));
    const QString anterior = etiqueta.value(0).toString().trimmed();
    // Both addresses in one statement, in address order: desks never wait on each other in a
    // circle.
    QSqlQuery enderecos = db::lockRows(db,
                                       QStringLiteral("SELECT ENDERECO FROM WMS_WAREHOUSE WHERE"
                                                      " COD_EMP = ? AND ENDERECO IN (?, ?)"
                                                      " ORDER BY ENDERECO"),
                                       {a.PCOD_EMP, endereco, anterior});
    // The query may return just the address being left, so finding a row is not enough: one of
    // them must equal the new address.
    bool registrado = false;
    while (enderecos.next())
        registrado = registrado || enderecos.value(0).toString() == endereco;
    if (endereco.isEmpty() || !registrado)
        throw Error(QStringLiteral("Endereço não cadastrado"));
    db.exec(QStringLiteral("UPDATE LG_CODEBAR_ETIQUETA SET ENDERECO = ? WHERE COD_EMP = ? AND"
                           " COD_ETIQUETA = ?"),
            {endereco, a.PCOD_EMP, a.PCOD_ETIQUETA});
    db.exec(QStringLiteral("UPDATE WMS_WAREHOUSE SET OCUPADO = 'S' WHERE COD_EMP = ? AND"
                           " ENDERECO = ?"),
            {a.PCOD_EMP, endereco});
    // This runs after the label's update because NOT EXISTS looks at the labels: the moved one
    // would otherwise still hold the old address and keep it occupied. With two labels at A,
    // moving one to B leaves A at 'S'; when the second leaves, A turns 'N'. A move to the same
    // address skips this step.
    if (!anterior.isEmpty() && anterior != endereco)
        db.exec(QStringLiteral("UPDATE WMS_WAREHOUSE SET OCUPADO = 'N' WHERE COD_EMP = ? AND"
                               " ENDERECO = ? AND NOT EXISTS (SELECT 1 FROM LG_CODEBAR_ETIQUETA E"
                               " WHERE E.COD_EMP = WMS_WAREHOUSE.COD_EMP AND E.ENDERECO ="
                               " WMS_WAREHOUSE.ENDERECO)"),
                {a.PCOD_EMP, anterior});
    tx.commit();
}

} // namespace tarvo::catalogue
