#pragma once

// A write that fails in the database itself: while alive, every insert, update or delete of the
// table's rows (the ones asked for) is refused by the engine with `message`, as a full disk or a
// lost constraint would refuse it. Tests of a step's failure use it in place of a stand-in
// routine: the rule under test runs its real code up to the refused statement.
//
//     FalhaAoGravar falha(db, u"CE_PRODUTO_ESTOQUE"_s, u"disco cheio"_s);
//
// `condicao`, when given, limits the refusal to the rows it holds for, an expression over NEW
// (OLD for a delete) that both engines read alike: u"NEW.COD_PROD = 11"_s.

#include "framework/db/database.h"

#include <QString>
#include <QStringList>

namespace tarvo::testing {

class FalhaAoGravar {
public:
    enum Operacao { Insere = 1, Altera = 2, Exclui = 4, Todas = 7 };
    FalhaAoGravar(db::Database &db, const QString &tabela, const QString &mensagem,
                  int operacoes = Todas, const QString &condicao = QString());
    ~FalhaAoGravar();
    FalhaAoGravar(const FalhaAoGravar &) = delete;
    FalhaAoGravar &operator=(const FalhaAoGravar &) = delete;

    // Lets the writes through again before the end of the scope.
    void encerra();

private:
    db::Database &db_;
    QString tabela_;
    QStringList gatilhos_;
    QString funcao_;
};

} // namespace tarvo::testing
