#pragma once

// Inputs of a production order taken by label or bar code. A label is found through its record
// by code within the company (never by cutting the code), and its balance moves by a guarded
// update.

#include "production/ordem_producao.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

struct EtiquetaPcp {
    QString codigo;
    int produto = 0;
    double qtd = 0;
    QDate validade; // a storage-unit label keeps the day and month in 2099
    QString situacao;
    int codForn = 0;
};
std::optional<EtiquetaPcp> LeEtiquetaPcp(db::Database &db, int empresa, const QString &codigo);

// The bar codes of an input product.
struct CodigosInsumo {
    QString procodbar, procodbarpe;
};
QHash<int, CodigosInsumo> CodigosDosInsumos(db::Database &db, int empresa,
                                            const QList<int> &produtos);
// The input of the product made that a product bar code names: a 12/13-character scale code
// starting with "2" by characters 2–5, else the unit code, else the package code; 0 for none.
int InsumoPorCodigoBarras(const OrdemProducao &op, int elaborado, const QString &codigo,
                          const QHash<int, CodigosInsumo> &codigos);

// An input posted with a supplier or a used quantity above 0 while no code is being read: it gets
// a label row under its own unit bar code when it has none, and that row follows the input when
// it is the input's last one.
void LinhaManualInsumo(OrdemProducao &op, qsizetype insumo, const QString &procodbar);

// What the order's other products made leave of the label's balance.
double SaldoDisponivelEtiqueta(const OrdemProducao &op, int elaborado, const EtiquetaPcp &e);

// Takes the label for the product made's input of its product: refusals with the reading's
// texts, the standard row replaced by the first label, the used quantity grown and the label
// row appended. `qtdDigitada` under balance control, nullopt for the label's whole quantity.
RecusaPcp TomaEtiquetaInsumo(db::Database &db, int empresa, OrdemProducao &op, int elaborado,
                             const QString &codigo, std::optional<double> qtdDigitada,
                             bool controleSaldo, const QDate &hoje);

struct PRC_ERP_LGCODEBAR_ETIQVALID_MOVIM_OPPCP_Args {
    int PCOD_EMP = 0;
    QString PCOD_ETIQUETA;
    int PCOD_PROD = 0;
    QString PTIPO_MOVIM = QStringLiteral("S");
    double PQTD_MOVIM = 0;
};
struct PRC_ERP_LGCODEBAR_ETIQVALID_MOVIM_OPPCP_Result {
    int TIPO_RET = 0; // 0 or less: valid
    QString MSG;
};
// A code that is no label of the company is valid (a hand entry: nothing to move); a label of
// another product, cancelled or invoiced, or without the balance for an exit is not.
PRC_ERP_LGCODEBAR_ETIQVALID_MOVIM_OPPCP_Result
PRC_ERP_LGCODEBAR_ETIQVALID_MOVIM_OPPCP(db::Database &db,
                                        const PRC_ERP_LGCODEBAR_ETIQVALID_MOVIM_OPPCP_Args &a);

struct PRC_ERP_LGCODEBARETIQUETA_MOVIM_OP_PCP_Args {
    int PCOD_EMP = 0;
    QString PCOD_ETIQUETA;
    int PCOD_PROD = 0;
    QString PTIPO_MOVIM = QStringLiteral("S");
    double PQTD_MOVIM = 0;
    int PCOD_OP = 0;
    QString PCODBARRAS_MOVIM;
    int PCOD_USU_MOVIM = 0;
    QString PUSUARIO_MOVIM;
};
// Takes the quantity from the label's balance (`QTD >= ?`) and marks it 'T'; an exit the
// balance no longer holds throws. A code that is no label moves nothing.
void PRC_ERP_LGCODEBARETIQUETA_MOVIM_OP_PCP(db::Database &db,
                                            const PRC_ERP_LGCODEBARETIQUETA_MOVIM_OP_PCP_Args &a);

// Validates and moves every label row of the order, in products made, inputs, rows order,
// inside the caller's transaction; the first refusal's message (kind "I").
RecusaPcp MovimentaSaldosEtiquetasOp(db::Database &db, const OrdemProducao &op,
                                     const UsuarioPcp &quem);

} // namespace tarvo::production
