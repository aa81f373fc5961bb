#include "stock/side_registers.h"

#include "framework/app/ry_db_statements.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "stock/tdm_est.h"

#include <QSqlQuery>

namespace tarvo::stock {

namespace {

QString text(const char16_t *s)
{
    return QString::fromUtf16(s);
}

const QList<SideRegisterInfo> &registers()
{
    static const QList<SideRegisterInfo> all = {
        {SideRegister::Tipos, text(u"CE_TIPOS"), text(u"COD_TIPO"), text(u"Tipos"),
         text(u"TF_tipos"), text(u"F_tipos"), text(u":: Tipos ::"), text(u"UF_Tipos"),
         text(u"Tipo já cadastrado!"), text(u"Deseja realmente excluir este registro?"), true},
        {SideRegister::Embalagem, text(u"CE_EMBALAGEM"), text(u"COD_EMB"), text(u"Embalagem"),
         text(u"TF_Embalagem"), text(u"F_Embalagem"), text(u":: Embalagem ::"),
         text(u"UF_Embalagem"), text(u"Embalagem já cadastrada !"),
         text(u"Deseja realmente excluir este registro?"), true},
        {SideRegister::Local, text(u"CE_LOCAL"), text(u"COD_LOCAL"), text(u"Setor Balança"),
         text(u"TF_local"), text(u"F_local"), text(u":: Setor Balança ::"), text(u"UF_Local"),
         text(u"Local já cadastrado!"), text(u"Deseja realmente excluir registro?"), true},
        {SideRegister::SetorEstoque, text(u"CE_SETORESTOQUE"), text(u"COD_SET"),
         text(u"Setor Estoque"), text(u"TF_SetorEstoque"), text(u"F_SetorEstoque"),
         text(u":: Setor de Estoque ::"), text(u"UF_SetorEstoque"),
         text(u"Setor Estoque já cadastrado!"), text(u"Deseja realmente excluir registro?"), false},
    };
    return all;
}

} // namespace

const SideRegisterInfo &sideRegisterInfo(SideRegister kind)
{
    return registers().at(int(kind));
}

QList<SideRegister> sideRegisters()
{
    return {SideRegister::Tipos, SideRegister::Embalagem, SideRegister::Local,
            SideRegister::SetorEstoque};
}

QString sideRegisterSystem()
{
    return QStringLiteral("Estoques");
}

db::Dataset &sideRegisterDataset(Tdm_est &est, SideRegister kind)
{
    switch (kind) {
    case SideRegister::Tipos:
        return est.tbTipos;
    case SideRegister::Embalagem:
        return est.tbEmbalagem;
    case SideRegister::Local:
        return est.tbLocal;
    case SideRegister::SetorEstoque:
        break;
    }
    return est.tbSetorEstoque;
}

QString sideRegisterListSql(SideRegister kind)
{
    return QStringLiteral("SELECT * FROM %1 WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY DESCRICAO")
        .arg(sideRegisterInfo(kind).table);
}

int proximoCodigoRegistroAuxiliar(db::Database &db, SideRegister kind, int company)
{
    const SideRegisterInfo &info = sideRegisterInfo(kind);
    return app::ProximoCodigoEmpresa(db, info.codeColumn, info.table, company);
}

bool descricaoRegistroAuxiliarExiste(db::Database &db, SideRegister kind, int company,
                                     const QString &description)
{
    const SideRegisterInfo &info = sideRegisterInfo(kind);
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT 1 FROM %1 WHERE COD_EMP = ? AND TRIM(DESCRICAO) = ?")
                    .arg(info.table),
                {company, description.trimmed()});
    return q.next();
}

SaveOutcome SalvaRegistroAuxiliar(db::Dataset &rows, SideRegister kind, int company, int user)
{
    const SideRegisterInfo &info = sideRegisterInfo(kind);
    const bool inserting = rows.State() == db::DatasetState::Insert;
    if (!inserting && rows.State() != db::DatasetState::Edit)
        throw Error(QStringLiteral("Nenhum registro em inclusão ou alteração."));
    db::Field &description = rows.FieldByName(QStringLiteral("DESCRICAO"));
    const QString typed = description.AsString().trimmed();
    if (typed.isEmpty())
        return SaveOutcome::EmptyDescription;

    db::Database &db = *rows.database();
    app::exigeDireitoRotina(db, company, user, sideRegisterSystem(), info.routine,
                            inserting ? app::Direito::Incluir : app::Direito::Alterar);
    db::Transaction tx(db);
    if (inserting) {
        if (descricaoRegistroAuxiliarExiste(db, kind, company, typed))
            return SaveOutcome::Duplicate;
        rows.FieldByName(QStringLiteral("COD_EMP")).SetValue(company);
        rows.FieldByName(info.codeColumn)
            .SetValue(proximoCodigoRegistroAuxiliar(db, kind, company));
    }
    description.SetValue(typed);
    rows.Post();
    tx.commit();
    return SaveOutcome::Saved;
}

void ExcluiRegistroAuxiliar(db::Dataset &rows, SideRegister kind, int company, int user)
{
    db::Database &db = *rows.database();
    app::exigeDireitoRotina(db, company, user, sideRegisterSystem(), sideRegisterInfo(kind).routine,
                            app::Direito::Excluir);
    db::Transaction tx(db);
    rows.Delete();
    tx.commit();
}

QList<QPair<int, QString>> filiaisRegistroAuxiliar(db::Database &db, int company)
{
    QList<QPair<int, QString>> branches;
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO "
                                         "WHERE COD_EMP = ? ORDER BY COD_DIV"),
                          {company});
    while (q.next())
        branches.append({q.value(0).toInt(), QStringLiteral("00%1-%2").arg(q.value(0).toString(),
                                                                           q.value(1).toString())});
    return branches;
}

} // namespace tarvo::stock
