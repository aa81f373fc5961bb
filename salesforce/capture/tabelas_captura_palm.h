#pragma once

// The two capture tables as a Palm handheld sends them: the order headers ("PED_SYNC.pdb") and
// their items ("PED_SYNC_ITEM.PDB"), creator "RyS1". Each table has the fields of the Palm
// record, in the record's order, and further fields that only the loading of a Windows
// handheld's order document fills; read from a Palm file those stay empty (null).

#include "salesforce/distribution/palm_database.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace tarvo::salesforce {

struct TabelaCapturaPalm {
    QString arquivo;    // the file's name as the handheld writes it
    QString nomeBanco;  // the database name in the header
    QByteArray tipo;    // database type
    QByteArray criador; // creator id
    QList<PalmField> camposPalm;
    QList<PalmField> camposExtras;
};

const TabelaCapturaPalm &tabelaPedidosCaptura();
const TabelaCapturaPalm &tabelaItensPedidoCaptura();

// One row of a capture table. Fields are named without regard to case; a name the table does
// not have is refused naming it.
class LinhaCaptura {
public:
    explicit LinhaCaptura(const TabelaCapturaPalm &tabela);

    const TabelaCapturaPalm &tabela() const { return *tabela_; }
    QVariant valor(const QString &campo) const;
    void define(const QString &campo, const QVariant &valor);
    // The values of the Palm record's fields, in its order.
    QVariantList valoresPalm() const;

private:
    qsizetype posicao(const QString &campo) const;

    const TabelaCapturaPalm *tabela_;
    QVariantList valores_;
};

// The table's file in `pasta`, its name matched without regard to case ("PED_SYNC.pdb" beside
// "PED_SYNC_ITEM.PDB"); refused when the folder has none.
QString arquivoTabelaCaptura(const TabelaCapturaPalm &tabela, const QString &pasta);

// The rows of the table's file in `pasta`. Refuses a file of another type or creator and a
// record that does not hold the table's fields, naming the file and the record.
QList<LinhaCaptura> leTabelaCapturaPalm(const TabelaCapturaPalm &tabela, const QString &pasta,
                                        const PalmReadLimits &limites = {});
// The same from a file's bytes; `origem` names it in the refusals.
QList<LinhaCaptura> leTabelaCapturaPalm(const TabelaCapturaPalm &tabela, const QByteArray &bytes,
                                        const QString &origem, const PalmReadLimits &limites = {});

// Writes the rows' Palm fields as the handheld would, into `pasta` under the table's file name.
void gravaTabelaCapturaPalm(const TabelaCapturaPalm &tabela, const QList<LinhaCaptura> &linhas,
                            const QString &pasta);
PalmDatabase bancoTabelaCapturaPalm(const TabelaCapturaPalm &tabela,
                                    const QList<LinhaCaptura> &linhas);

} // namespace tarvo::salesforce
