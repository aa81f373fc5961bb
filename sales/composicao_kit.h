#pragma once

// A kit composition as the kit wizard shapes it: its products and quantities per kit, its name,
// the number of kits and the price of one kit. A kit price other than the list value is spread
// over the items (each price scaled, rounded to cents, the cents left over placed from the
// highest price on, at most 16 passes) so that the order items add up to the kit price; a kit
// price below what the price list allows needs the customer's off-list release. Before the kit
// enters the order its packing multiples and the stock of all kits of the order are checked.

#include <QList>
#include <QString>

#include <functional>
#include <map>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// One row of the composition (cdsComposicao).
struct ItemComposicaoKit {
    int COD_PROD = 0;
    QString DESCRICAO;
    QString UNID;
    double QTD = 0;            // per kit
    double VR_VENDA = 0;       // list price
    double VR_TOTAL = 0;       // QTD x VR_VENDA
    double VR_VENDA_ATUAL = 0; // spread price
    double VR_TOTAL_ATUAL = 0;
    double PESO_BRUTO = 0;
    double PESO_TOTAL = 0;
    double SALDO_ESTOQUE = 0;
    int CONS = -1; // 5: short of stock for the kits
    double FATOR = 0;
    QString FATORUN;
    double PE_QTD = 0;
    QString PE_UNID;
    QString FAT_OBRGMULTUNDSAUX;
    double PERC_TOLERANCIA_FC = 0;
    QString EMB = QStringLiteral("N");
};

// The composition's header (cdsDadosComposicao) and its rows.
struct ComposicaoKit {
    int NUM_COMP = 0;
    QString DESCRICAO_COMP;
    int QTD_COMP = 1;
    double VR_COMP_ORIG = 0;
    double VR_COMP_ATUAL = 0;    // list value of one kit
    double VR_COMP_INSERIDO = 0; // price of one kit
    double DIF_VR_ORIG_ATUAL = 0;
    double DIF_VR_ATUAL_INSERIDO = 0;
    double PESO_COMP = 0;
    double VR_TOTAL = 0;
    double PESO_TOTAL = 0;
    int QTD_ITENS = 0;
    QList<ItemComposicaoKit> itens;
};

// After any item change: the spread is undone and the header follows the list value.
void RecalculaComposicao(ComposicaoKit &c);

// Leaving the number of kits: totals, and CONS 5 on the rows whose stock is short.
void AtualizaTotaisComposicao(ComposicaoKit &c);

// The kit price from a percentage of the list value ("-": below it), 4 decimals.
double ValorKitPorPercentual(const ComposicaoKit &c, double percentual, bool reduz);

// Whether a kit price may stand: called with the factor price ÷ list value when it is below 1.
using ConfereDescontoKit = std::function<bool(double fator)>;

// Spreads the kit price c.VR_COMP_INSERIDO over the rows. A factor below 1 that the check
// refuses sets the kit price back to the list value (false). The kit price becomes the sum the
// rows reached.
bool AplicaValorKit(ComposicaoKit &c, const ConfereDescontoKit &confere);

// Adds the residual to the rows' spread prices, a cent at a time from the highest price, at
// most 16 passes; what is left stays unplaced.
void DistribuiResiduoKit(ComposicaoKit &c, double residuo);

// The packing-multiples rule of a row: with FAT_OBRGMULTUNDSAUX 'S' and a user who may not
// sell outside multiples, the quantity must be whole in FATOR (or in PE_QTD when FATOR is 0).
bool MultiploEmbalagemValido(const ItemComposicaoKit &item, bool vendeForaMultiplos);

// The stock of all kits of the order: per product, this composition's need (QTD_COMP x QTD)
// plus the other compositions' against the product's stock. Returns the short products and
// marks their rows of this composition CONS 5.
QList<int> ConfereEstoqueKits(ComposicaoKit &c, const std::map<int, double> &outrasComposicoes,
                              const std::function<double(int product)> &estoque);

// The discount check of a below-list kit price, as the wizard asks it.
struct ConferenciaDescontoKit {
    int company = 0;
    int customer = 0;
    QString priceList;
    int reservation = 0; // in/out: the release reservation the wizard holds
    bool permiteDescForaLista = false;
    bool descontoListaLiberado = false; // out: the price stands on a release
    // "… Inserir a senha?" answered Yes and the token granted: the below-list dialog.
    std::function<bool(const QString &releasePriceList)> pedeSenha;
    std::function<bool(const QString &question)> confirma;
};

// Accepts when the list's PERCDESCONTOMAXIMO covers the discount; otherwise needs the
// customer's pending release, the token and a release percentage that covers the rest, and
// then reserves the release (a failed reservation refuses the price). Every refusal after the
// question cancels the reservation.
bool ConfereDescontoKitLista(db::Database &db, ConferenciaDescontoKit &conferencia, double fator);

} // namespace tarvo::sales
