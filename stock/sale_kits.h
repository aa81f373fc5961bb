#pragma once

// Sale kits: a kit is a product of the register sold as a fixed set of other products, kept as
// its component rows in CE_ARVOREPRODUTOS (no header row). These are the rules of the kit
// window: the component's sale value and the kit totals, the readjustment back-computed from a
// wanted sale value, the branch check, the kit search, and the save and deletion.
//
// The save is one transaction: the send-to-POS flag on every row, the held component changes
// and one call of SP_ERP_ALT_FINCESTAPROD for the kit, which sets the kit product's sale price
// to the sum of its components' totals. A failure leaves the database and the held changes as
// they were, so the user may save again.

#include "framework/core/errors.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::stock {

// The routine's place in the rights catalogue: "Estoques", menu 1, item 16.
QString SistemaKits();
constexpr int MenuKits = 1;
constexpr int ItemKits = 16;

// --- Values of one component row and of the kit.

// The component's unit sale value: the cost raised by the readjustment percent (null counts as
// 0), rounded to cents.
double ValorVendaComponente(double vrCompra, const QVariant &reajuste);

struct ComponenteKit {
    int codComponente = 0;
    double qtd = 0;
    double vrCompra = 0;
    QVariant reajuste;
};

struct TotaisKit {
    double custo = 0; // Σ quantity × cost
    double venda = 0; // Σ quantity × unit sale value
    // (sale / cost − 1) × 100; 0 when the cost is 0 (no components, or none with a cost).
    double margem = 0;
};
TotaisKit CalculaTotaisKit(const QList<ComponenteKit> &componentes);

// The rows of an open component dataset as shown, including changes not yet saved and the row
// being edited; the cursor does not move.
QList<ComponenteKit> ComponentesDoDataset(db::Dataset &componentes);

// Fixed-point text with 2 decimals and a decimal comma, no grouping: 1234.5 → "1234,50".
QString TextoTotalKit(double valor);

// The readjustment that makes the component's sale value the typed value over the product's
// registered cost: ArredondaValor((valor / custo − 1) × 100, 2). Throws Error with
// MensagemCustoZeroKit() when the registered cost is 0 or less.
double ReajustePorValorVenda(double valorVenda, double custoCadastro);
QString MensagemCustoZeroKit();

// --- Products and parameters.

// A product of the company as the kit window reads it; found false when there is none.
struct ProdutoKit {
    bool found = false;
    QString descricao;
    QString unid;
    double lucro = 0;    // LUCRO, the registered margin
    double vrCompra = 0; // VR_COMPRA, the registered cost
};
ProdutoKit LeProdutoKit(db::Database &db, int company, int product);

// NF_PARAMETROS.SEGREGA_PED_FILIAL of the company is 'S'.
bool SegregaPedidosPorFilial(db::Database &db, int company);
// The update-cost button shows only when CE_PARAMETRO.ATUALIZA_KIT_PRECIFICACAO is 'N'.
bool ExibeAtualizarCustoKit(db::Database &db);

// --- Branch check: the kit's branch is the branch of its product's stock sector (0 without a
// sector); a component without a sector passes only when that branch is 0, one with a sector
// only when its sector's branch is the kit's. Returns the position of the first failing
// component in `componentes`, -1 when all pass.
int FilialProdutoKit(db::Database &db, int company, int product);
int ComponenteForaDaFilialKit(db::Database &db, int company, int kit,
                              const QList<int> &componentes);
QString MensagemFilialComponentes();

// --- Lists. The kit list: the company's distinct kit codes with the kit's description
// (MESTRE_DESCRICAO) and ENVIA_PDV; with a criterion, restricted on the code or on the
// description (equal, or containing it with semelhanca; case and accents ignored).
struct CriterioKit {
    bool porCodigo = false;
    bool semelhanca = false;
    QString texto;
};
void PesquisaKits(db::Dataset &mestre, int company, const CriterioKit *criterio);
// Opens the components of one kit of the company (held changes: cached updates).
void AbreComponentesKit(db::Dataset &componentes, int company, int kit);

// Writes the flag into ENVIA_PDV of every row (edit and post each), then goes to the first.
void AplicaEnviaPDV(db::Dataset &componentes, const QString &flag);

// --- Save and deletion.

// A refusal of the save that the window shows as information (nothing was written).
class KitRecusado : public Error {
public:
    enum class Motivo { SemComponentes, Filial };
    KitRecusado(Motivo motivo, QString message) : Error(std::move(message)), motivo_(motivo) {}
    Motivo motivo() const { return motivo_; }

private:
    Motivo motivo_;
};

// Saves the held component changes of the kit: refuses a kit without components and, when the
// branch parameter is on, one whose components fail the branch check (KitRecusado). Then, in
// one transaction, stamps the company and kit code on every row, writes the send flag, applies
// the held changes and runs SP_ERP_ALT_FINCESTAPROD once for the kit. On a database failure the
// transaction rolls back, the held changes are put back and Error is thrown with the step's
// message.
void SalvaKit(db::Database &db, db::Dataset &componentes, int company, int kit,
              const QString &enviaPdv);

// Deletes every row of the kit in one statement.
void ExcluiKit(db::Database &db, int company, int kit);

struct SP_ERP_ALT_FINCESTAPROD_Result {
    int returnValue = 0;
};

// The company's kit product's sale price becomes the sum of its components' totals (quantity ×
// the cost raised by the readjustment); a kit without rows is left alone. Returns 0.
SP_ERP_ALT_FINCESTAPROD_Result SP_ERP_ALT_FINCESTAPROD(db::Database &db, int PCOD_EMP,
                                                       int PCOD_PROD);

} // namespace tarvo::stock
