/*
 * Reads, checks, stores and deletes the rows of PCP_PARAM. NovoParametroPcp builds an unsaved set
 * with code 0, and GravaParametroPcp takes that 0 as the sign to insert and any other code as an
 * update. Saving and deleting each keep the row change and its audit row in one transaction, and
 * read the audit images inside it. Dates are stored and compared as midnight timestamps made by
 * inicioDoDia, so both searches work on whole days.
 */
#include "production/parametros_pcp.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

const QString kTabela = u"PCP_PARAM"_s;

// Only an exact upper-case "S" is on; null, empty or "s" becomes "N". It is applied both when
// switches are copied and when they are stored.
QString sn(const QString &v)
{
    return v == u"S"_s ? u"S"_s : u"N"_s;
}

QDateTime inicioDoDia(const QDate &d)
{
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

// Shows the row as it stands at the moment of the call, so a save calls it once before and once
// after its statement.
ImagemLinha imagem(db::Database &db, int empresa, int codParam)
{
    return LeImagemLinha(db, u"SELECT * FROM PCP_PARAM WHERE COD_EMP = ? AND COD_PARAM = ?"_s,
                         {empresa, codParam});
}

// Without a chosen kind this gives a null integer, because a plain 0 would mean physical stock.
QVariant movEst(const ParametroPcp &p)
{
    return p.movEstFiscFisic ? QVariant(*p.movEstFiscFisic) : QVariant(QMetaType(QMetaType::Int));
}

} // namespace

QString RotinaParametrosPcp()
{
    return u"UF_frmPCPParam"_s;
}

ParametroPcp NovoParametroPcp(db::Database &db, int empresa, int filial)
{
    ParametroPcp p;
    p.empresa = empresa;
    p.filial = filial;
    // Both dates come from the server's clock, as do the checks at the save, so a wrong clock on
    // the workstation changes nothing.
    p.dtPlanoIni = p.dtPlanoFim = db::DataHoraServidor(db).date();
    const QString colunas = u"SELECT PED_VDA_N_FAT, PED_COMP_N_RECEB, CAR_ITENS_OP, HAB_MOV_EST,"
                            " QTD_INSUMOS, QTD_INSUMOS_IGUAL_OP, MOV_EST_FISCFISIC FROM PCP_PARAM"
                            " WHERE COD_EMP = ?"_s;
    // The highest COD_PARAM counts as the newest set; the company-wide query below runs only when
    // the branch has none.
    QSqlQuery q = db.exec(colunas + u" AND COD_DIV = ? ORDER BY COD_PARAM DESC LIMIT 1"_s,
                          {empresa, filial});
    if (!q.next()) {
        q = db.exec(colunas + u" ORDER BY COD_PARAM DESC LIMIT 1"_s, {empresa});
        if (!q.next()) {
            // This switch starts at "S" in the struct, so it has to be turned off here; the other
            // switches already start at "N".
            p.pedVdaNFat = u"N"_s;
            return p;
        }
    }
    // The positions 0 to 6 follow the column list in colunas, so a column added there in the
    // middle shifts each number after it.
    p.pedVdaNFat = sn(q.value(0).toString());
    p.pedCompNReceb = sn(q.value(1).toString());
    p.carItensOp = sn(q.value(2).toString());
    p.habMovEst = sn(q.value(3).toString());
    p.qtdInsumos = sn(q.value(4).toString());
    p.qtdInsumosIgualOp = sn(q.value(5).toString());
    // With movement off, or a null kind, the field stays unset; toInt on a null would give 0 and
    // so choose the physical stock.
    if (p.habMovEst == u"S"_s && !q.value(6).isNull())
        p.movEstFiscFisic = q.value(6).toInt();
    return p;
}

RecusaPcp GravaParametroPcp(db::Database &db, ParametroPcp &p, const UsuarioPcp &quem)
{
    // Changes the caller's own set, even when the save is then refused. The emptiness and length
    // checks below see the trimmed text.
    p.descricao = p.descricao.trimmed().toUpper();
    if (p.descricao.isEmpty())
        return {u"Informe a descrição!"_s, u"DESCRICAO"_s};
    // An end date equal to today passes: on 10 March a plan ending on the 10th is accepted and one
    // ending on the 9th is refused. This also holds for updates, so a set already ended can be
    // saved only with a later end date.
    const QDate hoje = db::DataHoraServidor(db).date();
    if (!p.dtPlanoFim.isValid() || p.dtPlanoFim < hoje)
        return {u"A data final do plano não pode ser menor que a data de hoje!"_s,
                u"DT_PLANO_FIM"_s};
    if (!p.dtPlanoIni.isValid() || p.dtPlanoFim < p.dtPlanoIni)
        return {u"Data inicial maior que data final."_s, u"DT_PLANO_INI"_s};
    ExigeTamanho(u"DESCRICAO"_s, p.descricao, 40);
    ExigeTamanho(u"USUARIO_CAD"_s, quem.nome, 60);
    if (p.habMovEst == u"S"_s && !p.movEstFiscFisic)
        p.movEstFiscFisic = 0;
    // Fixed before the retries start, because the insert fills p.codParam and a second attempt
    // that tested the field would take the update branch.
    const bool novo = p.codParam == 0;
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), 1, 1,
                      novo ? app::Direito::Incluir : app::Direito::Alterar);
    // The company is the clerk's, whatever the set carried, so the row is written where the right
    // was checked.
    p.empresa = quem.empresa;
    const int codOriginal = p.codParam;
    db::runWithRetries(db, [&] {
        // A failed attempt may have left a code whose insert was rolled back; each attempt starts
        // again from the code the caller gave.
        p.codParam = codOriginal;
        db::Transaction tx(db);
        const QDateTime agora = db::DataHoraServidor(db);
        // One list serves both statements, so its order must match the INSERT columns and the
        // UPDATE assignments. The last two values, user and time, go to USUARIO_CAD and DT_HR_CAD
        // on an insert and to USUARIO_ALT and DT_HR_ALT on an update. The two key values are
        // appended last in both.
        const QVariantList valores{p.filial, p.descricao, inicioDoDia(p.dtPlanoIni),
                                   inicioDoDia(p.dtPlanoFim), sn(p.pedVdaNFat),
                                   sn(p.pedCompNReceb), sn(p.habMovEst), movEst(p),
                                   sn(p.carItensOp), sn(p.qtdInsumos), sn(p.qtdInsumosIgualOp),
                                   quem.nome, agora};
        ImagemLinha antes;
        if (novo) {
            p.codParam = ProximoCodigoPcp(db, kTabela, u"COD_PARAM"_s, p.empresa);
            db.exec(u"INSERT INTO PCP_PARAM (COD_DIV, DESCRICAO, DT_PLANO_INI, DT_PLANO_FIM,"
                    " PED_VDA_N_FAT, PED_COMP_N_RECEB, HAB_MOV_EST, MOV_EST_FISCFISIC,"
                    " CAR_ITENS_OP, QTD_INSUMOS, QTD_INSUMOS_IGUAL_OP, USUARIO_CAD, DT_HR_CAD,"
                    " COD_EMP, COD_PARAM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    valores + QVariantList{p.empresa, p.codParam});
        } else {
            antes = imagem(db, p.empresa, p.codParam);
            // An update of a missing row would change nothing and raise no error, so the empty
            // image is what reveals it.
            if (antes.isEmpty())
                throw Error(u"Parâmetro de produção %1 não encontrado."_s.arg(p.codParam));
            db.exec(u"UPDATE PCP_PARAM SET COD_DIV = ?, DESCRICAO = ?, DT_PLANO_INI = ?,"
                    " DT_PLANO_FIM = ?, PED_VDA_N_FAT = ?, PED_COMP_N_RECEB = ?, HAB_MOV_EST = ?,"
                    " MOV_EST_FISCFISIC = ?, CAR_ITENS_OP = ?, QTD_INSUMOS = ?,"
                    " QTD_INSUMOS_IGUAL_OP = ?, USUARIO_ALT = ?, DT_HR_ALT = ?"
                    " WHERE COD_EMP = ? AND COD_PARAM = ?"_s,
                    valores + QVariantList{p.empresa, p.codParam});
        }
        // Read back from the table, so the audit shows what was stored. For a new set antes is
        // empty and the previous image is therefore empty too.
        const ImagemLinha depois = imagem(db, p.empresa, p.codParam);
        GravaAuditoriaPcp(db, RotinaParametrosPcp(), kTabela, quem.nome, u"SALVAR"_s,
                          ImagemAnterior(antes, depois), ImagemAtual(depois));
        tx.commit();
    });
    return {};
}

void ExcluiParametroPcp(db::Database &db, int codParam, const UsuarioPcp &quem)
{
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaPcp(), 1, 1, app::Direito::Excluir);
    db::Transaction tx(db);
    // Must be read before the DELETE, as afterwards there is no row left to describe.
    const ImagemLinha linha = imagem(db, quem.empresa, codParam);
    db.exec(u"DELETE FROM PCP_PARAM WHERE COD_EMP = ? AND COD_PARAM = ?"_s,
            {quem.empresa, codParam});
    GravaAuditoriaPcp(db, RotinaParametrosPcp(), kTabela, quem.nome, u"EXCLUIR"_s, QString(),
                      ImagemAtual(linha));
    tx.commit();
}

db::RowSet PesquisaParametrosPcp(db::Database &db, int empresa,
                                 std::optional<std::pair<QDate, QDate>> periodo)
{
    QString sql = u"SELECT * FROM PCP_PARAM WHERE COD_EMP = ?"_s;
    QVariantList params{empresa};
    if (periodo) {
        // Whole days: a final date with a time still falls on its day.
        sql += u" AND DT_PLANO_FIM >= ? AND DT_PLANO_FIM < ?"_s;
        // A period of 1 to 31 March becomes from 1 March 00:00 up to, but not including, 1 April
        // 00:00.
        params << inicioDoDia(periodo->first) << inicioDoDia(periodo->second.addDays(1));
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY COD_PARAM"_s, params);
    return db::RowSet::fromQuery(q);
}

db::RowSet ParametrosPcpVigentes(db::Database &db, int empresa, int filial)
{
    // The bound is today's midnight, so a set ending today, stored at 00:00, is still listed.
    QSqlQuery q = db.exec(u"SELECT COD_PARAM, DESCRICAO, DT_PLANO_INI, DT_PLANO_FIM FROM"
                          " PCP_PARAM WHERE COD_EMP = ? AND COD_DIV = ? AND DT_PLANO_FIM >= ?"
                          " ORDER BY DESCRICAO"_s,
                          {empresa, filial, inicioDoDia(db::DataHoraServidor(db).date())});
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::production
