#pragma once

// The unit labels (UF) of a receiving lot's finished items (LG_CODEBAR_ETIQUETA): the save
// rules, the numbering within the item, the code rebuilt on an edit with the same sequence, the
// check against what the item received, and the standard issue of N equal labels. The label
// issue window, the storage-unit labels and production call these. Nothing here shows a
// message: refusals come back as texts (kind "I"), failures are thrown.

#include "framework/db/row_set.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

struct PRC_ERP_CODEBAR_INSERE_ETIQUETA_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PCOD_LOTE;
    int PITEM = 0;
    int PSEQ = 0;
    int PCOD_PROD = 0;
    QString PUNID;
    QString PCOD_ETIQUETA;
    double PQTD = 0;
    double PPESO = 0;
    QString PSITUACAO = QStringLiteral("A");
    QDate PDT_FABRIC;
    QDate PDT_VALIDADE;
    QString PUSUARIO_CAD;
    QDateTime PDT_HR_CAD;
    QString PIMPRESSA = QStringLiteral("N");
    QString PTIPO_ETIQ = QStringLiteral("UF");
    QString PLOTE_FORN;
    QString PCLASSIF_PROD;
    double PTARA_EMBALAGEM = 0;
    double PTARA_EMBALAGEM_INT = 0;
};
// Writes one label row (QTD_ORIGINAL = QTD). A text longer than its column is refused naming
// the field.
void PRC_ERP_CODEBAR_INSERE_ETIQUETA(db::Database &db, const PRC_ERP_CODEBAR_INSERE_ETIQUETA_Args &args);

// A receiving item of a lot, as the labels take it.
struct ItemRecebimento {
    int empresa = 0;
    int filial = 0;
    QString lote;
    int item = 0;
    int codProd = 0;
    QString unid;
    double qtdAcum = 0;
    double pesoAcum = 0;
};

// The company's item of the lot; nothing when it has none.
std::optional<ItemRecebimento> LeItemRecebimento(db::Database &db, int empresa, int filial,
                                                 const QString &lote, int item);

// What the clerk types for a label.
struct EtiquetaDigitada {
    double qtd = 0;  // net weight in kg for weighed products
    double peso = 0; // gross weight
    QDate fabricacao;
    QDate validade;
    QString loteForn;
    QString classif;
    double taraEmb = 0;
    double taraEmbInt = 0;
};

// The expiry a shelf life proposes: fabrication + TMP_VIDA days; none when the life is not
// positive or the date is missing.
QDate ValidadePorTempoVida(const QDate &fabricacao, int tmpVida);

// The checks of the quantity and the dates, in order; empty when none refuses. Validity equal
// to fabrication is accepted; fabrication after `hoje` is refused.
QString RecusaDadosEtiqueta(const EtiquetaDigitada &e, const QDate &hoje);

struct ResultadoEtiqueta {
    QString codigo;
    int seq = 0;
    QString recusa;
};

// A new label of the item: the checks above, then (with the item's row locked) the check
// against the item's received quantity and weight, the next sequence of the item and its code.
// `impressao`: the window is in print mode (it decides whether a production lot's labels are
// checked). Runs in its own transaction, again from its start on a lost race.
ResultadoEtiqueta GravaEtiquetaRecebimento(db::Database &db, const ItemRecebimento &item,
                                           const EtiquetaDigitada &e, const QString &apelido,
                                           bool impressao = true);

// An unprinted label changed: the same checks (without its own quantity), the code rebuilt with
// its sequence and the new quantity and expiry, its storage-unit link carried to the new code.
// A printed or cancelled label is refused.
ResultadoEtiqueta AlteraEtiquetaRecebimento(db::Database &db, int empresa, const QString &codigo,
                                            const EtiquetaDigitada &e, bool impressao = true);

// Removes an unprinted label and its storage-unit links; a printed one is refused (the text).
QString ExcluiEtiquetaRecebimento(db::Database &db, int empresa, const QString &codigo);

// N equal labels of an item at once ("Emissão Padrão"). `limite`: the quantity the caller
// allows (the item's QTD_ACUM, or the storage unit's quantity); `codEtiquetaUa`: the storage
// unit the new labels go under (empty: none).
struct EmissaoPadrao {
    ItemRecebimento item;
    QString codEtiquetaUa;
    int quantidadeEtiquetas = 0;
    double qtd = 0;
    double peso = 0;
    QDate fabricacao;
    QDate validade;
    QString loteForn;
    QString classif;
    double limite = 0;
};

struct ResultadoEmissaoPadrao {
    QStringList codigos;
    QString recusa;
};

// The product's packing standard the standard issue proposes when the branch's
// ETIP_PADR_PADR_ENCX is 'S': PE_QTD as the quantity (when above 0) and PE_QTD × PESO_BRUTO, at
// three decimals, as the weight (when the gross weight is above 0). None otherwise.
struct PadraoEmbalagem {
    std::optional<double> qtd;
    std::optional<double> peso;
};
PadraoEmbalagem PadraoEmbalagemEtiqueta(db::Database &db, int empresa, int filial, int produto);

// The checks of the standard issue, then every label and its storage-unit link in one
// transaction (a failure leaves none); numbered from the item's next sequence.
ResultadoEmissaoPadrao EmiteEtiquetasPadrao(db::Database &db, const EmissaoPadrao &e,
                                            const QString &apelido);

// The lot's finished items that labels are issued for (not cancelled): ITEM, COD_PROD,
// DESCRICAO, UNID, QTD_ACUM, PESO_ACUM, PESO_EMB, TEMPO_VIDA, PESO_BRUTO and ETIQ_IMP ("printed /
// all", cancelled labels left out).
db::RowSet ItensParaEtiquetas(db::Database &db, int empresa, int filial, const QString &lote);

// The item's labels not cancelled, not printed yet or (`reimpressao`) printed: COD_ETIQUETA,
// SEQ, QTD, PESO, DT_FABRIC, DT_VALIDADE, LOTE_FORN, CLASSIF_PROD, RG_ETIQ ("lot item label").
db::RowSet EtiquetasDoItem(db::Database &db, int empresa, int filial, const QString &lote, int item,
                           bool reimpressao);

} // namespace tarvo::barcode
