#pragma once

// Keying an internal movement: goods leaving stock at cost for a pseudo-customer (a register
// that generates no sale). The rules the entry window runs on its header and items: which
// customers the routine takes, the authorisation and due date the pseudo-customer's register
// gives, the product by its code within the company, its cost, the quantity in the base unit,
// the discount per unit and the running totals.

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

inline constexpr char kMsgClienteRotinaOrcamentos[] =
    "Cliente não pode ser utilizado nesta rotina, utilize janela de orçamentos";

// False only when the customer generates both a sale and a receivable (CliGerVda and CliGerCR
// "S"): such customers are keyed in the order windows. A code missing from the register passes.
bool ValidarTipoCliente(db::Database &db, int company, int customer);

// AUTORIZACAO of a movement: "SEMTITCR" without receivable, then "SEMGERVDA" without sale (the
// second wins); nothing when the customer generates both.
std::optional<QString> AutorizacaoMovimento(const QString &cliGerCR, const QString &cliGerVda);

// DATA plus the INTERVALO of the first instalment of the payment term; nothing when the company
// has no such term.
std::optional<QDate> VencimentoMovimento(db::Database &db, int company, int term,
                                         const QDate &data);

// The product keyed by its CODBARRAS within the company; with PROD_ATI_INA_PED_VEN "N" only an
// active one (INC_ICM "S").
struct ProdutoMovimento {
    int COD_PROD = 0;
    QString CODBARRAS;
    QString DESCRICAO;
    QString UNID, FATORUN, PE_UNID;
    double FATOR = 0, PE_QTD = 0;
    double VR_COMPRA = 0, VR_VENDA = 0;
    QString DESCONTARAV, DESCONTARAP;
    double DESC1AV = 0, DESC2AV = 0, DESC1AP = 0, DESC2AP = 0;
};
std::optional<ProdutoMovimento> ProcuraProdutoMovimento(db::Database &db, int company,
                                                        const QString &codigo,
                                                        const QString &prodAtiInaPedVen);

// The item's cost: the branch purchase price (RetornaCustoFilial) unless HAB_CUSTOPORFILIAL is
// "N", then the product's VR_COMPRA.
double CustoItemMovimento(db::Database &db, int company, int branch,
                          const ProdutoMovimento &produto, const QString &habCustoPorFilial);

// The quantity in the product's base unit: a quantity in its FATORUN times FATOR, then one in
// its PE_UNID times PE_QTD; the unit becomes the base one.
void ConverteUnidadeBaseMovimento(QString &unid, double &qtd, const ProdutoMovimento &produto);

// The discount per unit of an item for a pseudo-customer with a discount percentage: on term
// (DT_VECTO other than DATA) the product's DESCONTARAP/DESC1AP/DESC2AP, in cash the AV ones.
// Without "S" the percentage of VR_VENDA; with "S" that percentage while it is below DESC1 and at
// least 1, else DESC2 per unit; the code "0" takes the percentage of the item's VR_UNIT. Nothing
// without a percentage or a customer (the item keeps its discount).
std::optional<double> DescontoItemMovimento(double percentual, int customer, bool aPrazo,
                                            const ProdutoMovimento &produto, const QString &codProd,
                                            double vrUnit);

// The movement's running totals, each product rounded to the cent before it is added.
struct TotaisMovimento {
    double VR_PEDIDO = 0; // sum of VR_TOTAL − DESCONTO × QTD
    double VR_DESC = 0;
    double VR_CUSTO = 0;

    struct Item {
        double QTD = 0, VR_TOTAL = 0, DESCONTO = 0, VR_CUSTO = 0;
    };
    void adiciona(const Item &item);
    void retira(const Item &item);
    double bruto() const; // VR_PEDIDO + VR_DESC, "Total bruto"
};

// The item confirm's checks in their order; the message (kind "I") of the first that fails,
// empty when the item may be confirmed.
enum class CampoItemMovimento { Nenhum, Produto, FilialEstoque, Unidade, Quantidade };
struct VerificacaoItemMovimento {
    QString mensagem;
    CampoItemMovimento campo = CampoItemMovimento::Nenhum;
};
VerificacaoItemMovimento ValidaItemMovimento(const QString &codProd, bool filialEstoqueVisivel,
                                             int filialEstoque, const QString &unid, double qtd);

} // namespace tarvo::sales
