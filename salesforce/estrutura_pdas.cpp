/*
 * Keeps and reads the hierarchy of handhelds stored in PDAS_PDA, where each row names its superior
 * and holds its dotted path. AtualizaArvoreEstrutura derives the paths from the superiors, and
 * Organograma reads them back to order the nodes, so it reflects the paths as last written.
 * SuperiorFormaCiclo follows the superiors themselves and does not depend on the paths. Handhelds
 * are filtered by the current company, while the levels in AFVC_ESTRUTURA_EMPRESA are read without
 * a company filter.
 */
#include "salesforce/estrutura_pdas.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

constexpr int kCodTree = 100; // PDAS_PDA.COD_TREE

// Superior of every handheld of the current company.
QHash<QString, QString> superiores(db::Database &db)
{
    // A null superior becomes an empty text, which ends the walk in SuperiorFormaCiclo.
    QSqlQuery q = db.exec(u"SELECT ID_PDA, COD_SUPERIOR_ESTREMP FROM PDAS_PDA WHERE COD_EMP = ?"_s,
                          {db::currentCompany()});
    QHash<QString, QString> r;
    while (q.next())
        r.insert(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
    return r;
}

} // namespace

bool EstruturaCadastrada(db::Database &db)
{
    return db.scalar(u"SELECT COUNT(*) FROM AFVC_ESTRUTURA_EMPRESA"_s).toInt() > 0;
}

void AtualizaArvoreEstrutura(db::Database &db)
{
    db::Transaction tx(db);
    const int empresa = db::currentCompany();
    // Starts with the stored paths of all the company's handhelds, including those without a
    // level, which the joined query below does not return. A superior of that kind still
    // contributes the path it already has.
    QHash<QString, QString> caminhos;
    {
        QSqlQuery q = db.exec(u"SELECT ID_PDA, COD_TREE FROM PDAS_PDA WHERE COD_EMP = ?"_s, {empresa});
        while (q.next())
            caminhos.insert(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
    }
    // Top-down, so a superior's new path is known before its subordinates'.
    QSqlQuery q = db.exec(u"SELECT P.ID_PDA, P.COD_SUPERIOR_ESTREMP FROM PDAS_PDA P INNER JOIN"
                          " AFVC_ESTRUTURA_EMPRESA E ON E.ID_ESTRUTURA = P.ID_ESTRUTURA"
                          " WHERE P.COD_EMP = ? ORDER BY E.SEQ, P.ID_PDA"_s,
                          {empresa});
    while (q.next()) {
        const QString id = q.value(0).toString().trimmed();
        const QString superior = q.value(1).toString().trimmed();
        const QString acima = caminhos.value(superior);
        // With 10 at the top, 20 under 10 and 30 under 20, the paths become "10", "10.20" and
        // "10.20.30". A superior with no known path stands in by its own code.
        const QString caminho =
            superior.isEmpty() ? id : (acima.isEmpty() ? superior : acima) + u"."_s + id;
        // The limit counts the dots too: ten codes of 9 characters make 99 and fit, eleven make
        // 109 and do not. The error leaves before the commit.
        if (caminho.size() > kCodTree)
            throw Error(u"O caminho do organograma do PDA %1 passa de %2 caracteres."_s.arg(id).arg(
                kCodTree));
        caminhos.insert(id, caminho);
        db.write(u"UPDATE PDAS_PDA SET COD_TREE = ? WHERE COD_EMP = ? AND ID_PDA = ?"_s,
                 {caminho, empresa, id});
    }
    tx.commit();
}

bool SuperiorFormaCiclo(db::Database &db, const QString &idPda, const QString &superior)
{
    const QString id = idPda.trimmed();
    QString atual = superior.trimmed();
    if (id.isEmpty() || atual.isEmpty())
        return false;
    const QHash<QString, QString> acima = superiores(db);
    QSet<QString> vistos;
    // The walk goes upward from the proposed superior. If 30 is under 20 and 20 under 10, placing
    // 10 under 30 visits 30, 20, 10 and returns true. The visited set ends the walk when the
    // stored superiors already loop without passing through this handheld.
    while (!atual.isEmpty() && !vistos.contains(atual)) {
        if (atual == id)
            return true;
        vistos.insert(atual);
        atual = acima.value(atual);
    }
    return false;
}

QList<PdaSuperior> SuperioresDoNivel(db::Database &db, int idEstrutura)
{
    // The level above is the one whose SEQ is exactly one less, so a gap in the numbering gives an
    // empty list.
    QSqlQuery q = db.exec(u"SELECT P.ID_PDA, P.MODELO FROM PDAS_PDA P INNER JOIN"
                          " AFVC_ESTRUTURA_EMPRESA E ON E.ID_ESTRUTURA = P.ID_ESTRUTURA"
                          " WHERE P.COD_EMP = ? AND E.SEQ = (SELECT S.SEQ - 1 FROM"
                          " AFVC_ESTRUTURA_EMPRESA S WHERE S.ID_ESTRUTURA = ?) ORDER BY P.ID_PDA"_s,
                          {db::currentCompany(), idEstrutura});
    QList<PdaSuperior> r;
    while (q.next())
        r.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    return r;
}

QString NoOrganograma::chave() const
{
    return ID_PDA + u" - "_s + MODELO;
}

// Has to be built just like chave(), because the text is matched against the parent's key;
// NOME_SUPERIOR holds the superior's MODELO.
QString NoOrganograma::chaveSuperior() const
{
    return COD_TREE == ID_PDA || COD_SUPERIOR_ESTREMP.isEmpty()
               ? QString()
               : COD_SUPERIOR_ESTREMP + u" - "_s + NOME_SUPERIOR;
}

QList<NoOrganograma> Organograma(db::Database &db)
{
    QSqlQuery q = db.exec(u"SELECT P.COD_TREE, E.SEQ, E.NOME, P.ID_PDA, P.MODELO, P.ID_ESTRUTURA,"
                          " P.COD_SUPERIOR_ESTREMP, S.MODELO FROM PDAS_PDA P INNER JOIN"
                          " AFVC_ESTRUTURA_EMPRESA E ON E.ID_ESTRUTURA = P.ID_ESTRUTURA"
                          " LEFT JOIN PDAS_PDA S ON S.COD_EMP = P.COD_EMP AND"
                          " S.ID_PDA = P.COD_SUPERIOR_ESTREMP WHERE P.COD_EMP = ?"_s,
                          {db::currentCompany()});
    QList<NoOrganograma> r;
    while (q.next()) {
        NoOrganograma n;
        n.COD_TREE = q.value(0).toString().trimmed();
        n.SEQ = q.value(1).toInt();
        n.NOME = q.value(2).toString().trimmed();
        n.ID_PDA = q.value(3).toString().trimmed();
        n.MODELO = q.value(4).toString().trimmed();
        n.ID_ESTRUTURA = q.value(5).toInt();
        n.COD_SUPERIOR_ESTREMP = q.value(6).toString().trimmed();
        n.NOME_SUPERIOR = q.value(7).toString().trimmed();
        r.append(n);
    }
    // By the superior's part of the path, so every parent comes before its children.
    auto anterior = [](const NoOrganograma &n) {
        const qsizetype ponto = n.COD_TREE.lastIndexOf(u'.');
        // "10.20.30" gives "10.20". The comparison with ID_PDA comes first so that a root whose
        // own code contains a dot is not split.
        return n.COD_TREE == n.ID_PDA || ponto < 0 ? QString() : n.COD_TREE.left(ponto);
    };
    // A parent's prefix is shorter than its child's and begins it, so it sorts first; roots have
    // the empty prefix and lead the list. Siblings follow by ID_PDA.
    std::stable_sort(r.begin(), r.end(), [&](const NoOrganograma &a, const NoOrganograma &b) {
        return std::pair(anterior(a), a.ID_PDA) < std::pair(anterior(b), b.ID_PDA);
    });
    return r;
}

} // namespace tarvo::salesforce
