#pragma once

// The cash events register (CX_CONTAS): code, description, debit or credit, group and standard
// history, per branch of the company.

#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

struct EventoCaixa {
    int codEmp = 0;
    int codFil = 1;
    QString codCta;
    QString descricao;
    QString debCred = QStringLiteral("D");
    QVariant codGrupo;
    QString historicoPadrao;
};

// The first refusal of the save, or empty: a text longer than its column, or a group that is
// not one of the event's company and branch.
QString RecusaEventoCaixa(db::Database &db, const EventoCaixa &evento);

// Inserts the event (`novo`) or changes the one of its key, writing the change to the audit
// trail by `usuario`. Throws tarvo::Error with the refusal.
void GravaEventoCaixa(db::Database &db, const EventoCaixa &evento, bool novo,
                      const QString &usuario);

// Deletes the event and writes the delete to the audit trail.
void ExcluiEventoCaixa(db::Database &db, int company, int codFil, const QString &codCta,
                       const QString &usuario);

} // namespace tarvo::treasury
