/*
 * Composes the five-part code of a cost centre, checks the centre, and writes or deletes it. A
 * save runs the plain field checks first, then works inside a transaction under a lock per
 * company: duplicates and parent levels, the code, the overlap with other active centres, and last
 * the write. The chain runs from branch to department, section and location, and a level of 0 or
 * less means not chosen.
 */
#include "purchasing/centro_custo_compras.h"

#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::purchasing {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// A level not chosen is stored as NULL, typed as an integer. `VerificaHierarquiaCentroCusto`
// relies on this, since it finds unused levels with IS NULL.
QVariant nulo(int valor)
{
    return valor > 0 ? QVariant(valor) : QVariant(QMetaType(QMetaType::Int));
}

// Table and column names cannot be bound as parameters, so they are placed in the text from the
// fixed names the callers pass; company and id are bound.
QString codigoNivel(db::Database &db, const char *coluna, const char *tabela, const char *chave,
                    int empresa, int id)
{
    if (id <= 0)
        return QString();
    return db
        .scalar(S("SELECT %1 FROM %2 WHERE COD_EMP = ? AND %3 = ?")
                    .arg(QLatin1String(coluna), QLatin1String(tabela), QLatin1String(chave)),
                {empresa, id})
        .toString();
}

QString descricaoNivel(db::Database &db, const char *tabela, const char *chave, int empresa, int id)
{
    return db
        .scalar(S("SELECT DESCRICAO FROM %1 WHERE COD_EMP = ? AND %2 = ?")
                    .arg(QLatin1String(tabela), QLatin1String(chave)),
                {empresa, id})
        .toString();
}

RecusaCentroCusto bloqueio(QSqlQuery &q, CampoCentroCusto campo = CampoCentroCusto::Nenhum)
{
    // Both values go into a single `arg` call, so a "%2" inside the first value is not taken for
    // the second marker.
    return {S("Cadastro bloqueado! Já existe o centro de custo:\nCód. Reduzido  : %1\n"
              "Centro de Custo: %2")
                .arg(q.value(0).toString(), q.value(1).toString()),
            campo};
}

} // namespace

QString GrupoCentroCusto(const QString &valor)
{
    const QString texto = valor.trimmed();
    if (texto.isEmpty())
        return S("000");
    // Makes each group exactly three characters: "7" becomes "007", and "1234" is cut to "123".
    return texto.left(3).rightJustified(3, QLatin1Char('0'));
}

QString ComporCodigoCentroCusto(int empresa, int filial, const QString &depto, const QString &secao,
                                const QString &local)
{
    const QString grupoEmpresa = GrupoCentroCusto(QString::number(empresa));
    // Without a branch the lower levels are ignored: company 1 gives "001.000.000.000.000".
    if (filial <= 0)
        return grupoEmpresa + S(".000.000.000.000");
    // Company 1, branch 2, department "15" and no section or location give "001.002.015.000.000".
    return QStringList{grupoEmpresa, GrupoCentroCusto(QString::number(filial)),
                       GrupoCentroCusto(depto), GrupoCentroCusto(secao.isEmpty() ? S("0") : secao),
                       GrupoCentroCusto(local.isEmpty() ? S("0") : local)}
        .join(QLatin1Char('.'));
}

void MontaCodigoCentroCusto(db::Database &db, CentroCusto &centro)
{
    const int e = centro.empresa;
    // The centre holds ids while the composed text uses the codes of the levels, so each code is
    // read from its table. A level that is unset or not found reads as empty and becomes "000".
    centro.codigo = ComporCodigoCentroCusto(
        e, centro.filial, codigoNivel(db, "COD_DEPTO", "CC_DEPTOS", "ID_DEPTO", e, centro.depto),
        codigoNivel(db, "COD_SECAO", "CC_SECAO", "ID_SECAO", e, centro.secao),
        codigoNivel(db, "COD_LOCAL", "CC_LOCAL", "ID_LOCAL", e, centro.local));
}

RecusaCentroCusto ValidaCentroCusto(const CentroCusto &centro)
{
    // `idInformado` tells a blank code from a typed 0, so each case gets its own message.
    if (!centro.idInformado)
        return {S("Informe o Código Reduzido!"), CampoCentroCusto::CodReduzido};
    if (centro.id == 0)
        return {S("Código Reduzido deve ser diferente de 0!"), CampoCentroCusto::CodReduzido};
    if (centro.filial <= 0)
        return {S("Informe a filial!"), CampoCentroCusto::Filial};
    return {};
}

bool CodigoReduzidoEmUso(db::Database &db, int empresa, int id)
{
    return !db.scalar(S("SELECT 1 FROM CC_CENTRO_CUSTO WHERE COD_EMP = ? AND ID_CENTRO_CUSTO = ?"),
                      {empresa, id})
                .isNull();
}

RecusaCentroCusto VerificaDuplicidadeCentroCusto(db::Database &db, const CentroCusto &c,
                                                 bool inserindo)
{
    const int e = c.empresa;
    if (inserindo && CodigoReduzidoEmUso(db, e, c.id))
        return {S("Código reduzido já está em uso!"), CampoCentroCusto::CodReduzido};
    if (c.secao > 0) {
        const int deptoSecao =
            db.scalar(S("SELECT ID_DEPTO FROM CC_SECAO WHERE COD_EMP = ? AND ID_SECAO = ?"),
                      {e, c.secao})
                .toInt();
        if (deptoSecao != c.depto)
            return {S("Informe uma seção do departamento:\n") +
                        descricaoNivel(db, "CC_DEPTOS", "ID_DEPTO", e, c.depto),
                    CampoCentroCusto::Secao};
    }
    if (c.local > 0) {
        if (c.secao <= 0)
            return {S("Para vincular um local, informe a seção!"), CampoCentroCusto::Secao};
        const int secaoLocal =
            db.scalar(S("SELECT ID_SECAO FROM CC_LOCAL WHERE COD_EMP = ? AND ID_LOCAL = ?"),
                      {e, c.local})
                .toInt();
        // A location that is not on file reads as 0, which cannot equal the section, above 0 at
        // this point, so it is refused as well.
        if (secaoLocal != c.secao)
            return {S("Informe um local da seção:\n") +
                        descricaoNivel(db, "CC_SECAO", "ID_SECAO", e, c.secao),
                    CampoCentroCusto::Local};
    }
    // COALESCE reads NULL levels as 0 and `qMax` brings unset ones to 0, so two centres with only
    // a department compare as equal. The test on the id keeps a centre from finding itself on an
    // alteration. Inactive centres count too, unlike in the overlap check.
    QSqlQuery q = db.exec(
        S("SELECT ID_CENTRO_CUSTO, CENTRO_CUSTO FROM CC_CENTRO_CUSTO WHERE COD_EMP = ? AND "
          "COD_DIV = ? AND ID_CENTRO_CUSTO <> ? AND COALESCE(ID_DEPTO, 0) = ? AND "
          "COALESCE(ID_SECAO, 0) = ? AND COALESCE(ID_LOCAL, 0) = ? ORDER BY ID_CENTRO_CUSTO"),
        {e, c.filial, c.id, qMax(c.depto, 0), qMax(c.secao, 0), qMax(c.local, 0)});
    if (q.next())
        return bloqueio(q);
    return {};
}

RecusaCentroCusto VerificaHierarquiaCentroCusto(db::Database &db, const CentroCusto &c)
{
    // An inactive centre may overlap others. Making it active again through `GravaCentroCusto`
    // runs this check.
    if (!c.ativo || c.depto <= 0)
        return {};
    // Which other active centres cover part of the same chain: the department-only centre
    // above, the section-only centre above, or any centre below.
    const QString deptoSo = S("(ID_DEPTO = ? AND ID_SECAO IS NULL AND ID_LOCAL IS NULL)");
    const QString secaoSo = S("(ID_DEPTO = ? AND ID_SECAO = ? AND ID_LOCAL IS NULL)");
    QString conflito;
    QVariantList valores{c.empresa, c.filial, c.id};
    // A centre on department 5 alone covers all that is under it, so an active one on department
    // 5, section 12 conflicts.
    if (c.secao <= 0) {
        conflito = S("ID_DEPTO = ?");
        valores << c.depto;
    } else if (c.local <= 0) {
        // For department 5, section 12, the conflicts are department 5 alone and whatever lies in
        // section 12, with or without a location. A centre on section 13 is no conflict.
        conflito = deptoSo + S(" OR ID_SECAO = ?");
        valores << c.depto << c.secao;
    } else {
        conflito = deptoSo + S(" OR ") + secaoSo +
                   S(" OR (ID_DEPTO = ? AND ID_SECAO = ? AND "
                     "ID_LOCAL = ?)");
        // The values follow the placeholders from left to right: department, then department and
        // section, then the full chain. Changing the order of the conditions means changing this
        // line too.
        valores << c.depto << c.depto << c.secao << c.depto << c.secao << c.local;
    }
    // The brackets around the conditions matter: AND binds tighter than OR, so without them the
    // later alternatives would escape the filters on company, branch and active state.
    QSqlQuery q = db.exec(S("SELECT ID_CENTRO_CUSTO, CENTRO_CUSTO FROM CC_CENTRO_CUSTO WHERE "
                            "COD_EMP = ? AND COD_DIV = ? AND ATIVO = 'S' AND ID_CENTRO_CUSTO <> ? "
                            "AND (") +
                              conflito + S(") ORDER BY ID_CENTRO_CUSTO"),
                          valores);
    if (q.next())
        return bloqueio(q);
    return {};
}

RecusaCentroCusto GravaCentroCusto(db::Database &db, CentroCusto &c, bool inserindo)
{
    if (RecusaCentroCusto r = ValidaCentroCusto(c))
        return r;
    db::Transaction tx(db);
    // The overlap checks read the other centres of the company: one writer at a time.
    db::lockCounter(db, S("CC_CENTRO_CUSTO"), QString::number(c.empresa));
    if (RecusaCentroCusto r = VerificaDuplicidadeCentroCusto(db, c, inserindo))
        return r;
    // Composed after the parent levels are checked and before the overlap check, so `c.codigo` is
    // already rewritten if that check refuses the save.
    MontaCodigoCentroCusto(db, c);
    if (RecusaCentroCusto r = VerificaHierarquiaCentroCusto(db, c))
        return r;
    c.abrev = c.abrev.toUpper();
    // Shared by both statements and bound by position, with company and id last because they form
    // the WHERE of the UPDATE.
    const QVariantList valores{c.codigo,      c.ativo ? S("S") : S("N"),
                               c.filial,      nulo(c.depto),
                               nulo(c.secao), nulo(c.local),
                               c.abrev,       c.empresa,
                               c.id};
    if (inserindo)
        db.exec(S("INSERT INTO CC_CENTRO_CUSTO (CENTRO_CUSTO, ATIVO, COD_DIV, ID_DEPTO, ID_SECAO, "
                  "ID_LOCAL, ABREV, COD_EMP, ID_CENTRO_CUSTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                valores);
    else
        db.exec(S("UPDATE CC_CENTRO_CUSTO SET CENTRO_CUSTO = ?, ATIVO = ?, COD_DIV = ?, "
                  "ID_DEPTO = ?, ID_SECAO = ?, ID_LOCAL = ?, ABREV = ? WHERE COD_EMP = ? AND "
                  "ID_CENTRO_CUSTO = ?"),
                valores);
    tx.commit();
    return {};
}

QString ExcluiCentroCusto(db::Database &db, int empresa, int id)
{
    db::Transaction tx(db);
    // Requisition saves lock the centres their lines use, so no line slips in between the check
    // and the delete.
    db::lockRows(db,
                 S("SELECT ID_CENTRO_CUSTO FROM CC_CENTRO_CUSTO WHERE COD_EMP = ? AND "
                   "ID_CENTRO_CUSTO = ?"),
                 {empresa, id});
    // One requisition line is enough to refuse, so the search stops at the first. The text
    // returned is the reason for the refusal, and an empty one means the delete was carried out.
    const QVariant uso =
        db.scalar(S("SELECT 1 FROM CC_REQ_ITEM WHERE COD_EMP = ? AND ID_CENTRO_CUSTO = ? LIMIT 1"),
                  {empresa, id});
    if (!uso.isNull())
        return S("Centro de custo utilizado em requisições de compra!\nExclusão não permitida!");
    db.exec(S("DELETE FROM CC_CENTRO_CUSTO WHERE COD_EMP = ? AND ID_CENTRO_CUSTO = ?"),
            {empresa, id});
    tx.commit();
    return QString();
}

} // namespace tarvo::purchasing
