#pragma once

// The rules of the manual stock entry and exit windows: the search of their transactions, the
// save of a header with its items, the processing that posts every item through
// MovimentaEstoque, the delete, and the returnable containers ("vasilhames") of an entry, whose
// value becomes a receivable title crediting the customer.
//
// A save is one database transaction (header, items and, when nothing is processed, the
// container receivable); processing is a second one (movements, the processed mark and the
// container receivable), so a failed processing leaves the transaction saved and registered.
// The rights of the routine are checked again here, not only in the window.

#include "framework/core/errors.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::stock {

enum class TipoTransacaoAvulsa { Entrada, Saida };

// 'E' or 'S'.
QString CodigoTipoTransacao(TipoTransacaoAvulsa tipo);
// The routine's item in the rights catalogue (system "Estoques", menu 11): 1 entry, 2 exit.
int ItemMenuTransacao(TipoTransacaoAvulsa tipo);
QString SistemaTransacoes(); // "Estoques"
constexpr int MenuTransacoes = 11;

// Who works: the company and the user as the application context holds them, and whether his
// branch visibility (HABVISFIL 'S') limits the branches he sees.
struct UsuarioTransacao {
    int company = 0;
    int userCode = 0;
    QString apelido; // APELIDO
    QString nome;    // NOME
    bool visibilidadeFilial = false;
};
// From the application context and the user's record.
UsuarioTransacao UsuarioAtualTransacao(db::Database &db);

// --- Search. Opens `header` on the kind's transactions the user may see. With a criterion, the
// number (porCodigo) or the branch equal to the text, or containing it (semelhanca), of the
// current company, ordered by number or branch; without one, every transaction of the current
// company.
struct CriterioTransacao {
    bool porCodigo = true;
    bool semelhanca = false;
    QString texto;
};
void PesquisaTransacoes(db::Dataset &header, TipoTransacaoAvulsa tipo,
                        const UsuarioTransacao &usuario, const CriterioTransacao *criterio);

// Opens `items` on the items of one transaction of the company, in item order.
void CarregaItens(db::Dataset &items, int company, int codLanc);

// --- Records.
struct ItemTransacaoAvulsa {
    int item = 0;
    int codProd = 0;
    QString descricao;
    double qtd = 0;
    QString unid;
    QString unidFator;
    double fator = 0;
    QString unidPe;
    double fatorPe = 0;
    QString ean;
    QString geraCrVasilhame; // 'S' when the item creates the container receivable
};

struct TransacaoAvulsa {
    int company = 0;
    int branch = 0;
    int codLanc = 0; // 0: not saved yet
    TipoTransacaoAvulsa tipo = TipoTransacaoAvulsa::Entrada;
    QDateTime data;  // movement date
    QDateTime dtDoc; // document date
    QString observacao;
    QString tipoEstoque = QStringLiteral("2");
    QString status = QStringLiteral("0");
    QString responsavel;
    QDateTime dtProcesso;
    QString usuCriacao;
    QDateTime dataCriacao;
    QString usuAlteracao;
    QDateTime dataAlteracao;
    QList<ItemTransacaoAvulsa> itens;

    bool processada() const { return status == QLatin1String("1"); }
};

// The header and items of the company's transaction; throws Error when there is none.
TransacaoAvulsa CarregaTransacao(db::Database &db, int company, int codLanc);
// The item rows of an open item dataset, in their order; throws Error naming a column the
// dataset does not hold.
QList<ItemTransacaoAvulsa> ItensDoDataset(db::Dataset &items);

// --- Containers.
struct ParametrosVasilhame {
    QString tipoDoc;     // VASILHAME_CR_TIPO_DOC
    QString tipoCalculo; // VASILHAME_CR_TIPO_CALCULO: 'A' purchase price, else sale price
    int codPagto = 0;    // VASILHAME_CR_COD_PAGTO
    int codVendedor = 0; // VASILHAME_CR_COD_VENDEDOR
};
ParametrosVasilhame LeParametrosVasilhame(db::Database &db);

// Amounts in ten-thousandths, as currency arithmetic keeps them.
struct ObjGeraCrVasilhame {
    int codProd = 0;
    qint64 qtd = 0;
    qint64 valorUnitario = 0;
};

class ListaVasilhames {
public:
    // Replaces the product's entry.
    void Adiciona(int codProd, double qtd, double valorUnitario);
    void Remove(int codProd);
    bool isEmpty() const { return entradas_.isEmpty(); }
    const QList<ObjGeraCrVasilhame> &entradas() const { return entradas_; }
    // The sum of quantity × unit value, negative (it credits the customer), rounded to cents.
    double Valor() const;

private:
    QList<ObjGeraCrVasilhame> entradas_;
};

// The container's unit value: VR_COMPRA of the product when the calculation kind is 'A', else
// the first VR_VENDA of its price-list rows (0 without one).
double ValorUnitarioVasilhame(db::Database &db, int company, int codProd,
                              const ParametrosVasilhame &params);
// Every item flagged GERA_CR_VASILHAME 'S' enters the list with its unit value.
ListaVasilhames ListaVasilhamesDosItens(db::Database &db, int company,
                                        const QList<ItemTransacaoAvulsa> &itens,
                                        const ParametrosVasilhame &params);

// The container receivable of a transaction: whether its title exists, whether it is no
// longer open (SITUACAO other than 'A'), and its customer.
struct SituacaoCRVasilhame {
    bool existe = false;
    bool baixado = false;
    int codCli = 0;
};
SituacaoCRVasilhame CarregaSituacaoCRVasilhame(db::Database &db, int company, int branch,
                                               int codLanc, const ParametrosVasilhame &params);

// Product of the company as the item boxes show it; found false when there is none. The
// container flag is read from its unit (CE_UNIDADES.VASILHAME) for an entry only.
struct ProdutoTransacao {
    bool found = false;
    int codProd = 0;
    QString descricao;
    QString unid;
    QString unidFator;
    double fator = 0;
    QString unidPe;
    double fatorPe = 0;
    QString ean;
    bool vasilhame = false;
};
ProdutoTransacao PesquisaProduto(db::Database &db, int company, int codProd,
                                 TipoTransacaoAvulsa tipo);
// The trade name (trimmed) of the company's customer; empty when there is none.
QString NomeCliente(db::Database &db, int company, int codCli);

// --- Save and processing.
struct OpcoesSalvar {
    bool processar = false;
    // Entry only: the containers that make the receivable, and its customer.
    const ListaVasilhames *vasilhames = nullptr;
    bool crExiste = false;
    int codCli = 0;
};

// What failed, so the window knows what is left: a failed save stored nothing; a failed
// processing left the transaction saved and registered.
class TransacaoAvulsaError : public Error {
public:
    TransacaoAvulsaError(QString message, bool salva) : Error(std::move(message)), salva_(salva) {}
    bool transacaoSalva() const { return salva_; }

private:
    bool salva_;
};

// Saves the header and its items (the item rows are replaced, numbered from 1); a new header
// gets its company, number, creator and creation time, a changed one its changer and change
// time. With processar, then posts every item through MovimentaEstoque on the transaction's
// stock kind and marks it processed by the user's name. The container receivable (entries)
// is written in the last of the two transactions. Returns the number. Throws
// TransacaoAvulsaError with the step's message; a date in a month whose average-cost closing
// of the branch is closed is refused before anything is written (MensagemPeriodoFechado).
// "<apelido>, período do lançamento com status FECHADO!\r" and "Processamento não permitido."
// when processing, else "Inserção não permitida.".
QString MensagemPeriodoFechado(const QString &apelido, bool processar);
int SalvaTransacao(db::Database &db, TransacaoAvulsa &transacao, const UsuarioTransacao &usuario,
                   const OpcoesSalvar &opcoes);

// Deletes a registered transaction with its items; refuses a processed one.
void ExcluiTransacao(db::Database &db, int company, int codLanc, TipoTransacaoAvulsa tipo,
                     const UsuarioTransacao &usuario);

// Messages of the refusals (the user's nickname first).
QString MensagemAlteracaoProcessada(const QString &apelido);
QString MensagemExclusaoProcessada(const QString &apelido);

} // namespace tarvo::stock
