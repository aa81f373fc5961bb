#pragma once

// The SPED K270/K275 correction of a production record: the later bookkeeping month and the
// corrected quantities of the record's products and of their inputs. A record has at most one
// correction, saved whole in one transaction and deleted with its items and inputs.

#include "production/apontamento_producao.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

struct ItemCorrecao {
    int produto = 0;
    double qtdCorrigida = 0;
};

struct InsumoCorrecao {
    int codApontProd = 0; // the corrected product it belongs to
    int produto = 0;
    double qtdCorrigida = 0;
};

struct CorrecaoApontamento {
    int codCorrecao = 0; // 0: not saved yet
    int filial = 0;
    int codApont = 0;
    // As typed: "4" is month 04.
    QString mes;
    QString ano;
    QList<ItemCorrecao> itens;
    QList<InsumoCorrecao> insumos;
    QString usuarioCad;
    QDateTime datahoraCad;
    QString usuarioAlt;
    QDateTime datahoraAlt;
    bool existia() const { return codCorrecao > 0; }
};

// The record's correction, or a new one for it.
CorrecaoApontamento AbreCorrecaoApontamento(db::Database &db, int empresa, int filial,
                                            int codApont);

// A product of the record, appended with quantity 0 (once); refused when the record has no such
// item.
RecusaPcp AdicionaItemCorrecao(const ApontamentoProducao &ap, CorrecaoApontamento &c, int produto);
// An input of the corrected item `codApontProd` in the record, appended with quantity 0.
RecusaPcp AdicionaInsumoCorrecao(const ApontamentoProducao &ap, CorrecaoApontamento &c,
                                 int codApontProd, int insumo);

// The period after the record's month (`dataApontamento`), up to the server's year plus one,
// every row with a quantity and at least one item.
RecusaPcp ValidaCorrecao(const CorrecaoApontamento &c, const QDate &dataApontamento,
                         const QDate &hoje);

// Checks, then writes the correction, its items and inputs in one transaction; a new one takes
// its number from a counter. A second correction of one record is refused.
RecusaPcp GravaCorrecao(db::Database &db, CorrecaoApontamento &c, const UsuarioPcp &quem);
// Deletes the correction with its items and inputs.
void ExcluiCorrecao(db::Database &db, const CorrecaoApontamento &c, const UsuarioPcp &quem);

} // namespace tarvo::production
