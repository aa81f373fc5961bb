#pragma once

// The payable that books the interest charged or the discount granted on a receivable when it
// is settled (GeraTituloJurosDesconto): a title of the expense supplier (TPARAMETROS
// DESPESAS_EXTRAS) numbered as the receivable, of the kind "JC" (interest charged) or "DC"
// (discount granted), against the result account of the receivables parameters, with one
// instalment due on the settlement date. It writes through PRC_ERP_INSERE_CP_TITULOS and
// PRC_ERP_INSERE_CP_PARCELAS inside the caller's transaction (a settlement is one transaction),
// and raises its failures to it.

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

struct TituloJurosDesconto {
    int company = 0;
    int branch = 0;
    int fornecedor = 0;    // DESPESAS_EXTRAS
    int titulo = 0;        // the receivable's title number
    bool negativo = false; // the amount is booked negative
    double valor = 0;
    QDate data;
    QString tipo;      // "JC", "DC" ("JP", "DO" for payables)
    QString serie;     // the receivable's
    QString tipoDocto; // the receivable's title type
    int contaResultado = 0;
    QString usuario;
};

// The remark of the kind: "REF. A JUROS COBRADOS AO TIT.: " or "REF. A DESCONTO CONCEDIDO AO
// TIT.: " followed by the title, its type and series.
QString ObservacaoJurosDesconto(const TituloJurosDesconto &t);

// Books the payable. A second entry of the same kind for the same receivable title (another of
// its instalments) becomes the next instalment of that payable, its total growing by the amount.
void GeraTituloJurosDesconto(db::Database &db, const TituloJurosDesconto &t);

// Gives back what GeraTituloJurosDesconto booked for one settled instalment when its settlement
// is cancelled: the last instalment of that amount leaves the payable, whose total shrinks by it;
// a payable left without instalments is deleted. Uses company, branch, fornecedor, titulo,
// negativo, valor and tipo of `t`; joins the caller's transaction. Returns false when there was
// no such payable (nothing to give back).
bool EstornaTituloJurosDesconto(db::Database &db, const TituloJurosDesconto &t);

} // namespace tarvo::payables
